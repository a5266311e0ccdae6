#include "platform/sdl/input_sdl_events.h"

#include <algorithm>
#include <optional>

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/input/input_module.h"

namespace bs::sdl {

namespace {

Key TranslateKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::None;
    }
}

std::optional<int> TranslateButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

std::optional<PadButton> TranslatePadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
        default: return std::nullopt;
    }
}

// SDL already reports mouse coordinates in logical pixels when the renderer has a logical
// size; only the y axis needs turning to a bottom-left origin.
Vector2 FromLogicalTopLeft(const InputModule& input, float x, float y) {
    return {x, static_cast<float>(input.logicalHeight()) - y};
}

std::optional<InputEvent> Translate(const InputModule& input, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return InputEvent::Quit();
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return std::nullopt;
            Key key = TranslateKey(e.key.keysym.sym);
            if (key == Key::None) return std::nullopt;
            return e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
        }
        case SDL_MOUSEMOTION:
            // Mouse events SDL makes up from touches would count a finger twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::MouseMove(
                FromLogicalTopLeft(input, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            std::optional<int> button = TranslateButton(e.button.button);
            if (!button) return std::nullopt;
            Vector2 p = FromLogicalTopLeft(input, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, *button) : InputEvent::MouseUp(p, *button);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Likewise touches SDL makes up from the mouse.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            Vector2 logical = input.WindowToLogical(e.tfinger.x, e.tfinger.y);
            auto kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::PointerDown
                        : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                   : InputEvent::Kind::PointerMove;
            return InputEvent::Finger(kind, static_cast<long long>(e.tfinger.fingerId),
                                      FromLogicalTopLeft(input, logical.x, logical.y));
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            std::optional<PadButton> button = TranslatePadButton(e.cbutton.button);
            if (!button) return std::nullopt;
            return InputEvent::Pad(*button, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.which);
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
            // SDL's range is -32768 .. 32767.
            float value = static_cast<float>(e.caxis.value) / (e.caxis.value < 0 ? 32768.0f : 32767.0f);
            return InputEvent::PadAxisAt(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? PadAxis::LeftX : PadAxis::LeftY,
                                         value, e.caxis.which);
        }
        default: return std::nullopt;
    }
}

}  // namespace

SdlEventSource::~SdlEventSource() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    if (startedControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlEventSource::Open(int deviceIndex, InputModule& input) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("a game controller was plugged in but cannot be opened: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);  // SDL counts opens; the first one stays
        return;
    }
    controllers_[id] = controller;
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("game controller plugged in: ") + (name ? name : "(no name)"));
    input.Apply(InputEvent::PadPlugged(true, id));
}

void SdlEventSource::Rumble(const RumbleRequest& request) {
    const auto motor = [](float strength) { return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF); };
    for (auto& [id, controller] : controllers_)
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE)
            SDL_GameControllerRumble(controller, motor(request.low), motor(request.high),
                                     static_cast<Uint32>(std::max(request.milliseconds, 0)));
}

void SdlEventSource::Poll(InputModule& input) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (!triedControllers_) {
        triedControllers_ = true;
        // Controllers already plugged in arrive as "added" events, like those plugged in later.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) startedControllers_ = true;
            else Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            Open(e.cdevice.which, input);
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            auto it = controllers_.find(e.cdevice.which);
            if (it == controllers_.end()) continue;
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
            Log::Info("game controller pulled out");
            input.Apply(InputEvent::PadPlugged(false, e.cdevice.which));
            continue;
        }
        if (std::optional<InputEvent> translated = Translate(input, e)) input.Apply(*translated);
    }
}

}  // namespace bs::sdl
