#pragma once
// One input event in the engine's own terms, whatever produced it: the window, a script or code.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/math.h"

namespace bs {

/// Keyboard keys by their label (layout-mapped, like the key caps read).
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Escape, Return, Tab, Backspace, Delete,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count  ///< number of keys, not a key
};

/// The lower-case name scripts use for a key: "a", "0", "space", "escape", "return", "left",
/// "f1", "left shift" ...; "none" for Key::None.
std::string_view KeyName(Key key);
/// The key of a name as KeyName gives it, case-insensitive; nullopt for an unknown name.
std::optional<Key> ParseKey(std::string_view name);

/// Buttons of a gamepad, by their place on a standard layout (A is the bottom face button).
enum class PadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
    Count  ///< number of buttons, not a button
};

/// Sticks of a gamepad, each axis -1 .. 1 (x right, y DOWN as the pads report it).
enum class PadAxis { LeftX, LeftY, Count };

/// The lower-case name scripts use for a pad button: "a", "b", "start", "dpad left" ...
std::string_view PadButtonName(PadButton button);
/// The button of a name as PadButtonName gives it, case-insensitive; nullopt for an unknown one.
std::optional<PadButton> ParsePadButton(std::string_view name);
/// "leftx" or "lefty".
std::string_view PadAxisName(PadAxis axis);
/// The axis of a name as PadAxisName gives it; nullopt for an unknown one.
std::optional<PadAxis> ParsePadAxis(std::string_view name);

/// What produced a pointer event.
enum class PointerSource {
    Mouse,  ///< a mouse button; `id` is the button (0 left, 1 right, 2 middle)
    Touch,  ///< a finger; `id` is the finger's id, stable from down to up
};

/// One event, already in the engine's coordinates: logical screen pixels (540 × 960 by
/// default) with the origin at the bottom-left corner and y growing upwards.
struct InputEvent {
    /// Pointer down / move / up, key down / up, the window closing, a gamepad button down /
    /// up, a stick moving, a gamepad plugged in or pulled out.
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Quit, PadDown, PadUp, PadAxisMove, PadAdded, PadRemoved };

    /// What happened.
    Kind kind = Kind::PointerMove;
    /// Mouse or finger, for pointer events.
    PointerSource source = PointerSource::Mouse;
    /// Mouse button or finger id (see PointerSource); unused for keys and quit.
    long long id = 0;
    /// Logical pixels, origin bottom-left; unused for keys and quit.
    Vector2 position;
    /// The key of KeyDown / KeyUp.
    Key key = Key::None;
    /// The button of PadDown / PadUp.
    PadButton padButton = PadButton::A;
    /// The stick axis of PadAxisMove and its value, -1 .. 1.
    PadAxis padAxis = PadAxis::LeftX;
    float axisValue = 0;

    /// A mouse button (0 left) going down at `position`.
    static InputEvent MouseDown(Vector2 position, int button = 0) {
        return {Kind::PointerDown, PointerSource::Mouse, button, position, Key::None};
    }
    /// The mouse moving to `position`.
    static InputEvent MouseMove(Vector2 position) {
        return {Kind::PointerMove, PointerSource::Mouse, 0, position, Key::None};
    }
    /// A mouse button (0 left) going up at `position`.
    static InputEvent MouseUp(Vector2 position, int button = 0) {
        return {Kind::PointerUp, PointerSource::Mouse, button, position, Key::None};
    }
    /// A finger touching down, moving or lifting.
    static InputEvent Finger(Kind kind, long long fingerId, Vector2 position) {
        return {kind, PointerSource::Touch, fingerId, position, Key::None};
    }
    /// A key going down (repeats of a held key are not events).
    static InputEvent KeyDown(Key key) { return {Kind::KeyDown, PointerSource::Mouse, 0, {}, key}; }
    /// A key going up.
    static InputEvent KeyUp(Key key) { return {Kind::KeyUp, PointerSource::Mouse, 0, {}, key}; }
    /// The window was closed.
    static InputEvent Quit() { return {Kind::Quit, PointerSource::Mouse, 0, {}, Key::None}; }
    /// A gamepad button going down (`down`) or up; `pad` tells pads apart.
    static InputEvent Pad(PadButton button, bool down, long long pad = 0) {
        InputEvent e{down ? Kind::PadDown : Kind::PadUp, PointerSource::Mouse, pad, {}, Key::None};
        e.padButton = button;
        return e;
    }
    /// A stick axis of a gamepad at `value` (-1 .. 1).
    static InputEvent PadAxisAt(PadAxis axis, float value, long long pad = 0) {
        InputEvent e{Kind::PadAxisMove, PointerSource::Mouse, pad, {}, Key::None};
        e.padAxis = axis;
        e.axisValue = value;
        return e;
    }
    /// A gamepad plugged in (`added`) or pulled out.
    static InputEvent PadPlugged(bool added, long long pad = 0) {
        return {added ? Kind::PadAdded : Kind::PadRemoved, PointerSource::Mouse, pad, {}, Key::None};
    }
};

}  // namespace bs
