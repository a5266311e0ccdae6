#pragma once
// The input backend: gathers window, scripted and injected events at the start of each frame.
#include <array>
#include <functional>
#include <vector>

#include "platform/base/math.h"
#include "platform/input/input_event.h"
#include "platform/input/input_script.h"
#include "platform/scene/engine.h"

namespace bs {

/// A rumble asked of the player's devices.
struct RumbleRequest {
    /// Strength of a pad's low- and high-frequency motors, 0 .. 1.
    float low = 0, high = 0;
    /// How long, milliseconds.
    int milliseconds = 0;
};

/// Holds the pointer, touch and keyboard state that Input reads. Add it to the engine before
/// the modules that read input (the UI), so its BeginFrame runs first.
class InputModule : public EngineModule {
public:
    /// Mouse buttons tracked (left, right, middle).
    static constexpr int kButtonCount = 3;

    /// Starts with nothing held, multi-touch on, a 540 × 960 logical screen.
    InputModule();
    ~InputModule() override;

    /// Frame step 2: clears the went-down / went-up flags, then applies in order the window's
    /// events (only while SDL's video subsystem runs), this frame's scripted events and the
    /// injected ones.
    void BeginFrame() override;
    /// A further game step of the same drawn frame: the went-down / went-up flags clear, held
    /// state and the pointer stay; no event is read.
    void BeginExtraStep() override;

    /// Applies one event to the state at once. Every source ends here (window events after
    /// translation, scripts, injection); tests may call it between frames.
    void Apply(const InputEvent& event);
    /// Queues an event for the next BeginFrame, after that frame's window and scripted events.
    void Inject(const InputEvent& event);
    /// Replaces the scripted events; entries of frames already run apply at the next frame.
    void setScript(InputScript script);

    /// Where the window's events come from: called at the start of every frame to Apply them
    /// (the app sets the window backend's; none by default, so only scripts and injection count).
    void setEventSource(std::function<void(InputModule&)> source) { eventSource_ = std::move(source); }

    /// Maps normalised window coordinates (0..1, origin top-left) to logical pixels with the
    /// origin at the top-left, letterboxing included. The app wires it to the renderer; the
    /// default stretches over the logical size.
    void setWindowToLogical(std::function<Vector2(float, float)> mapping);
    /// Normalised window coordinates to logical pixels, origin top-left (before the y flip).
    Vector2 WindowToLogical(float normX, float normY) const;
    /// Logical screen size in pixels (540 × 960 by default); its height flips y to bottom-left.
    void setLogicalSize(int width, int height);
    /// Logical screen width, pixels.
    int logicalWidth() const { return logicalWidth_; }
    /// Logical screen height, pixels.
    int logicalHeight() const { return logicalHeight_; }

    /// When off, only the first finger counts; fingers touching while it is down are ignored
    /// until they lift. On by default.
    bool multiTouchEnabled() const { return multiTouch_; }
    /// Takes effect for fingers touching from now on.
    void setMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

    /// Went down in this frame. Button 0 is the left mouse button or the primary finger;
    /// 1 right, 2 middle; others read false.
    bool buttonDown(int button) const { return Valid(button) && buttons_[Index(button)].down; }
    /// Held after this frame's events.
    bool buttonHeld(int button) const { return Valid(button) && buttons_[Index(button)].held; }
    /// Went up in this frame.
    bool buttonUp(int button) const { return Valid(button) && buttons_[Index(button)].up; }
    /// Last pointer position, logical pixels, origin bottom-left.
    Vector2 pointerPosition() const { return pointer_; }
    /// Fingers down and tracked.
    int touchCount() const { return static_cast<int>(fingers_.size()); }
    /// Went down in this frame.
    bool keyDown(Key key) const { return ValidKey(key) && keys_[KeyIndex(key)].down; }
    /// Held after this frame's events.
    bool keyHeld(Key key) const { return ValidKey(key) && keys_[KeyIndex(key)].held; }
    /// Went up in this frame.
    bool keyUp(Key key) const { return ValidKey(key) && keys_[KeyIndex(key)].up; }
    /// A gamepad button went down in this frame (any pad).
    bool padDown(PadButton b) const { return ValidPad(b) && pads_[PadIndex(b)].down; }
    /// Held after this frame's events.
    bool padHeld(PadButton b) const { return ValidPad(b) && pads_[PadIndex(b)].held; }
    /// Went up in this frame.
    bool padUp(PadButton b) const { return ValidPad(b) && pads_[PadIndex(b)].up; }
    /// The stick axis as last reported, -1 .. 1; 0 without a pad.
    float padAxis(PadAxis a) const { return static_cast<size_t>(a) < axes_.size() ? axes_[static_cast<size_t>(a)] : 0.0f; }
    /// Takes this frame's press of a key or pad button away: it reads as not gone down for the
    /// rest of the frame (held stays). For a press something already acted on, such as the UI's
    /// focus pressing a button, so the game does not act on it too.
    void ConsumeKey(Key key) {
        if (ValidKey(key)) keys_[KeyIndex(key)].down = false;
    }
    void ConsumePad(PadButton b) {
        if (ValidPad(b)) pads_[PadIndex(b)].down = false;
    }
    /// Gamepads plugged in now.
    int padCount() const { return static_cast<int>(padIds_.size()); }

    /// Asks every device that can for a rumble: the sink set by the app (open pads with rumble,
    /// the page's vibration). Counted and kept, sink or none, so headless tests see what was asked.
    void Rumble(const RumbleRequest& request);
    /// Where rumbles go (the app sets the window's pads and the page's vibration; none by default).
    void setRumbleSink(std::function<void(const RumbleRequest&)> sink) { rumbleSink_ = std::move(sink); }
    /// Rumbles asked since the module was made.
    int rumbleCount() const { return rumbleCount_; }
    /// The last rumble asked; all zero before the first.
    const RumbleRequest& lastRumble() const { return lastRumble_; }

private:
    struct Flags {
        bool down = false, held = false, up = false;
    };
    struct Finger {
        long long id;
        bool primary;
    };
    static bool Valid(int button) { return button >= 0 && button < kButtonCount; }
    static size_t Index(int button) { return static_cast<size_t>(button); }
    static bool ValidKey(Key key) { return key > Key::None && KeyIndex(key) < EnumCount(Key{}); }
    static size_t KeyIndex(Key key) { return static_cast<size_t>(key); }
    static bool ValidPad(PadButton b) { return b >= PadButton::A && PadIndex(b) < EnumCount(PadButton{}); }
    static size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
    void ApplyPad(const InputEvent& e);
    void ApplyMouse(const InputEvent& e);
    void ApplyFinger(const InputEvent& e);
    void ApplyKey(Key key, bool pressed);
    void UpdateButton(int button);

    int logicalWidth_ = 540, logicalHeight_ = 960;
    std::function<Vector2(float, float)> windowToLogical_;
    std::function<void(InputModule&)> eventSource_;
    std::function<void(const RumbleRequest&)> rumbleSink_;
    int rumbleCount_ = 0;
    RumbleRequest lastRumble_;
    bool multiTouch_ = true;

    std::array<Flags, kButtonCount> buttons_{};
    std::array<bool, kButtonCount> mouseHeld_{};
    bool primaryFingerHeld_ = false;
    std::vector<Finger> fingers_;
    std::vector<long long> ignoredFingers_;
    Vector2 pointer_;
    std::array<Flags, EnumCount(Key{})> keys_{};
    std::array<Flags, EnumCount(PadButton{})> pads_{};
    std::array<float, EnumCount(PadAxis{})> axes_{};
    std::vector<long long> padIds_;

    InputScript script_;
    size_t scriptCursor_ = 0;
    std::vector<InputEvent> injected_;
};

}  // namespace bs
