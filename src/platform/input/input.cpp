#include "platform/input/input.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <type_traits>

namespace bs {

namespace {
InputModule* Module() {
    Engine* engine = Engine::current();
    return engine ? engine->module<InputModule>() : nullptr;
}

std::string Lower(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
}  // namespace

template <class E>
std::optional<E> ParseInputName(std::string_view name) {
    // The names are all lower-case.
    const int value = EnumNamesOf(E{}).Find(Lower(name));
    if (value < 0) return std::nullopt;
    const auto member = static_cast<E>(value);
    if constexpr (std::is_same_v<E, Key>) {
        if (member == Key::None) return std::nullopt;
    }
    return member;
}
template std::optional<Key> ParseInputName<Key>(std::string_view name);
template std::optional<PadButton> ParseInputName<PadButton>(std::string_view name);
template std::optional<PadAxis> ParseInputName<PadAxis>(std::string_view name);

bool Input::GetMouseButtonDown(int button) {
    InputModule* m = Module();
    return m && m->buttonDown(button);
}

bool Input::GetMouseButton(int button) {
    InputModule* m = Module();
    return m && m->buttonHeld(button);
}

bool Input::GetMouseButtonUp(int button) {
    InputModule* m = Module();
    return m && m->buttonUp(button);
}

Vector2 Input::mousePosition() {
    InputModule* m = Module();
    return m ? m->pointerPosition() : Vector2{};
}

bool Input::multiTouchEnabled() {
    InputModule* m = Module();
    return m && m->multiTouchEnabled();
}

void Input::setMultiTouchEnabled(bool enabled) {
    if (InputModule* m = Module()) m->setMultiTouchEnabled(enabled);
}

int Input::touchCount() {
    InputModule* m = Module();
    return m ? m->touchCount() : 0;
}

bool Input::GetKeyDown(Key key) {
    InputModule* m = Module();
    return m && m->keyDown(key);
}

bool Input::GetKey(Key key) {
    InputModule* m = Module();
    return m && m->keyHeld(key);
}

bool Input::GetKeyUp(Key key) {
    InputModule* m = Module();
    return m && m->keyUp(key);
}

bool Input::GetPadButtonDown(PadButton button) {
    InputModule* m = Module();
    return m && m->padDown(button);
}

bool Input::GetPadButton(PadButton button) {
    InputModule* m = Module();
    return m && m->padHeld(button);
}

bool Input::GetPadButtonUp(PadButton button) {
    InputModule* m = Module();
    return m && m->padUp(button);
}

float Input::GetPadAxis(PadAxis axis) {
    InputModule* m = Module();
    return m ? m->padAxis(axis) : 0.0f;
}

int Input::padCount() {
    InputModule* m = Module();
    return m ? m->padCount() : 0;
}

void Input::Rumble(const RumbleRequest& request) {
    if (InputModule* m = Module()) m->Rumble(request);
}

}  // namespace bs
