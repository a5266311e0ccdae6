#include "platform/input/input_module.h"

#include <algorithm>
#include <utility>


namespace bs {

InputModule::InputModule() = default;
InputModule::~InputModule() = default;

void InputModule::BeginExtraStep() {
    for (Flags& f : buttons_) f.down = f.up = false;
    for (Flags& f : keys_) f.down = f.up = false;
    for (Flags& f : pads_) f.down = f.up = false;
}

void InputModule::BeginFrame() {
    BeginExtraStep();

    if (eventSource_) eventSource_(*this);

    unsigned long long frame = Engine::current() ? Engine::current()->frameCount() : 0;
    const auto& entries = script_.entries();
    while (scriptCursor_ < entries.size() && entries[scriptCursor_].frame <= frame)
        Apply(entries[scriptCursor_++].event);

    std::vector<InputEvent> queued;
    queued.swap(injected_);
    for (const InputEvent& e : queued) Apply(e);
}

void InputModule::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::PointerUp:
            if (event.source == PointerSource::Touch) ApplyFinger(event);
            else ApplyMouse(event);
            break;
        case InputEvent::Kind::KeyDown: ApplyKey(event.key, true); break;
        case InputEvent::Kind::KeyUp: ApplyKey(event.key, false); break;
        case InputEvent::Kind::Quit:
            if (Engine* engine = Engine::current()) engine->quitRequested = true;
            break;
        case InputEvent::Kind::PadDown:
        case InputEvent::Kind::PadUp:
        case InputEvent::Kind::PadAxisMove:
        case InputEvent::Kind::PadAdded:
        case InputEvent::Kind::PadRemoved: ApplyPad(event); break;
    }
}

void InputModule::Inject(const InputEvent& event) { injected_.push_back(event); }

void InputModule::Rumble(const RumbleRequest& request) {
    ++rumbleCount_;
    lastRumble_ = request;
    if (rumbleSink_) rumbleSink_(request);
}

void InputModule::setScript(InputScript script) {
    script_ = std::move(script);
    scriptCursor_ = 0;
}

void InputModule::setWindowToLogical(std::function<Vector2(float, float)> mapping) {
    windowToLogical_ = std::move(mapping);
}

Vector2 InputModule::WindowToLogical(float normX, float normY) const {
    if (windowToLogical_) return windowToLogical_(normX, normY);
    return {normX * static_cast<float>(logicalWidth_), normY * static_cast<float>(logicalHeight_)};
}

void InputModule::setLogicalSize(int width, int height) {
    logicalWidth_ = width;
    logicalHeight_ = height;
}

void InputModule::ApplyMouse(const InputEvent& e) {
    pointer_ = e.position;
    if (e.kind == InputEvent::Kind::PointerMove || !Valid(static_cast<int>(e.id))) return;
    int button = static_cast<int>(e.id);
    mouseHeld_[Index(button)] = e.kind == InputEvent::Kind::PointerDown;
    UpdateButton(button);
}

void InputModule::ApplyFinger(const InputEvent& e) {
    auto ignored = std::find(ignoredFingers_.begin(), ignoredFingers_.end(), e.id);
    if (ignored != ignoredFingers_.end()) {
        if (e.kind == InputEvent::Kind::PointerUp) ignoredFingers_.erase(ignored);
        return;
    }
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.id; });
    if (e.kind == InputEvent::Kind::PointerDown && it == fingers_.end()) {
        if (!multiTouch_ && !fingers_.empty()) {
            ignoredFingers_.push_back(e.id);
            return;
        }
        bool primary = !primaryFingerHeld_;
        fingers_.push_back({e.id, primary});
        if (primary) {
            pointer_ = e.position;
            primaryFingerHeld_ = true;
            UpdateButton(0);
        }
        return;
    }
    // Moves and lifts of a finger we never saw go down (it touched before we started) are dropped.
    if (it == fingers_.end()) return;
    bool primary = it->primary;
    if (primary) pointer_ = e.position;
    if (e.kind == InputEvent::Kind::PointerUp) {
        fingers_.erase(it);
        if (primary) {
            primaryFingerHeld_ = false;
            UpdateButton(0);
        }
    }
}

void InputModule::ApplyKey(Key key, bool pressed) {
    if (!ValidKey(key)) return;
    Flags& f = keys_[KeyIndex(key)];
    if (pressed && !f.held) f.down = true;
    if (!pressed && f.held) f.up = true;
    f.held = pressed;
}

void InputModule::ApplyPad(const InputEvent& e) {
    auto known = std::find(padIds_.begin(), padIds_.end(), e.id);
    switch (e.kind) {
        case InputEvent::Kind::PadAdded:
            if (known == padIds_.end()) padIds_.push_back(e.id);
            return;
        case InputEvent::Kind::PadRemoved:
            if (known != padIds_.end()) padIds_.erase(known);
            // The last pad gone: nothing it held stays held, no stick stays pushed.
            if (padIds_.empty()) {
                for (Flags& f : pads_) {
                    if (f.held) f.up = true;
                    f.held = false;
                }
                axes_ = {};
            }
            return;
        case InputEvent::Kind::PadAxisMove:
            if (static_cast<size_t>(e.padAxis) < axes_.size()) axes_[static_cast<size_t>(e.padAxis)] = std::clamp(e.axisValue, -1.0f, 1.0f);
            return;
        default: break;
    }
    if (!ValidPad(e.padButton)) return;
    Flags& f = pads_[PadIndex(e.padButton)];
    bool pressed = e.kind == InputEvent::Kind::PadDown;
    if (pressed && !f.held) f.down = true;
    if (!pressed && f.held) f.up = true;
    f.held = pressed;
}

void InputModule::UpdateButton(int button) {
    Flags& f = buttons_[Index(button)];
    bool held = mouseHeld_[Index(button)] || (button == 0 && primaryFingerHeld_);
    if (held && !f.held) f.down = true;
    if (!held && f.held) f.up = true;
    f.held = held;
}

}  // namespace bs
