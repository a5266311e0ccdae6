#pragma once
// One input event in the engine's own terms, whatever produced it: the window, a script or code.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/data/enum_names.h"

namespace bs {

/// Keyboard keys by their label (layout-mapped, like the key caps read), each with the
/// lower-case name scripts use for it (EnumName gives it); Key::None is no key.
BS_ENUM_NAMED(Key,
    (None, "none"),
    (A, "a"), (B, "b"), (C, "c"), (D, "d"), (E, "e"), (F, "f"), (G, "g"), (H, "h"), (I, "i"),
    (J, "j"), (K, "k"), (L, "l"), (M, "m"), (N, "n"), (O, "o"), (P, "p"), (Q, "q"), (R, "r"),
    (S, "s"), (T, "t"), (U, "u"), (V, "v"), (W, "w"), (X, "x"), (Y, "y"), (Z, "z"),
    (Digit0, "0"), (Digit1, "1"), (Digit2, "2"), (Digit3, "3"), (Digit4, "4"),
    (Digit5, "5"), (Digit6, "6"), (Digit7, "7"), (Digit8, "8"), (Digit9, "9"),
    (Space, "space"), (Escape, "escape"), (Return, "return"), (Tab, "tab"),
    (Backspace, "backspace"), (Delete, "delete"),
    (Left, "left"), (Right, "right"), (Up, "up"), (Down, "down"),
    (F1, "f1"), (F2, "f2"), (F3, "f3"), (F4, "f4"), (F5, "f5"), (F6, "f6"),
    (F7, "f7"), (F8, "f8"), (F9, "f9"), (F10, "f10"), (F11, "f11"), (F12, "f12"),
    (LeftShift, "left shift"), (RightShift, "right shift"), (LeftControl, "left ctrl"),
    (RightControl, "right ctrl"), (LeftAlt, "left alt"), (RightAlt, "right alt"))

/// Buttons of a gamepad, by their place on a standard layout (A is the bottom face button),
/// with the names scripts use for them.
BS_ENUM_NAMED(PadButton,
    (A, "a"), (B, "b"), (X, "x"), (Y, "y"), (Back, "back"), (Start, "start"),
    (LeftShoulder, "left shoulder"), (RightShoulder, "right shoulder"),
    (DPadUp, "dpad up"), (DPadDown, "dpad down"), (DPadLeft, "dpad left"), (DPadRight, "dpad right"))

/// Sticks of a gamepad, each axis -1 .. 1 (x right, y DOWN as the pads report it).
BS_ENUM_NAMED(PadAxis, (LeftX, "leftx"), (LeftY, "lefty"))

/// The member of Key, PadButton or PadAxis an input script names, by the names above in any
/// case; nullopt for a name no member has, and for "none" (Key::None is no key to press).
template <class E>
std::optional<E> ParseInputName(std::string_view name);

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
