#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace bs {

namespace {
InputModule* Module() {
    Engine* engine = Engine::current();
    return engine ? engine->module<InputModule>() : nullptr;
}

constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "none",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "escape", "return", "tab", "backspace", "delete",
    "left", "right", "up", "down",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
};
// The table above must follow the enum; a key added to one and not the other fails here.
static_assert(kKeyNames.back() == "right alt");
}  // namespace

namespace {
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadNames = {
    "a", "b", "x", "y", "back", "start", "left shoulder", "right shoulder",
    "dpad up", "dpad down", "dpad left", "dpad right",
};
static_assert(kPadNames.back() == "dpad right");
constexpr std::array<std::string_view, static_cast<size_t>(PadAxis::Count)> kAxisNames = {"leftx", "lefty"};

std::string Lower(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
}  // namespace

std::string_view PadButtonName(PadButton button) {
    auto i = static_cast<size_t>(button);
    return i < kPadNames.size() ? kPadNames[i] : std::string_view("none");
}

std::optional<PadButton> ParsePadButton(std::string_view name) {
    std::string lower = Lower(name);
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (kPadNames[i] == lower) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::string_view PadAxisName(PadAxis axis) {
    auto i = static_cast<size_t>(axis);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view("none");
}

std::optional<PadAxis> ParsePadAxis(std::string_view name) {
    std::string lower = Lower(name);
    for (size_t i = 0; i < kAxisNames.size(); ++i)
        if (kAxisNames[i] == lower) return static_cast<PadAxis>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("none");
}

std::optional<Key> ParseKey(std::string_view name) {
    std::string lower = Lower(name);
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == lower) return static_cast<Key>(i);
    return std::nullopt;
}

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

}  // namespace bs
