#pragma once
// What game code reads of the player's input this frame: pointer buttons, position, touches, keys.
#include "platform/base/math.h"
#include "platform/input/input_event.h"
#include "platform/input/input_module.h"
#include "platform/input/input_script.h"

namespace bs {

/// The input state of the current frame, as InputModule gathered it at the frame's start.
/// Without an engine or an input module everything reads false and positions read (0, 0).
///
/// Scripted input (--input FILE, read by InputScript) has exactly the effect of window events:
///     [{"frame": 10, "type": "down", "x": 270, "y": 300},
///      {"frame": 12, "type": "move", "x": 260, "y": 200},
///      {"frame": 20, "type": "up", "x": 260, "y": 200},
///      {"frame": 30, "type": "key", "key": "k"}]
/// `frame` is Engine::frameCount() (the first frame is 1); x, y are logical pixels with the
/// origin at the BOTTOM-left, like mousePosition(); types down, move, up (the primary
/// pointer), key (down and up within the frame), keydown, keyup; key names as Key declares
/// them (EnumName gives them); pad, paddown, padup ({"button": "a"}, PadButton's names) and
/// axis ({"axis": "leftx", "value": -1 .. 1}) for a gamepad.
class Input {
public:
    /// True in the frame the button went down. Button 0 is the primary pointer: the left mouse
    /// button or the first finger; 1 is the right and 2 the middle mouse button.
    static bool GetMouseButtonDown(int button);
    /// True while the button is held (after this frame's events).
    static bool GetMouseButton(int button);
    /// True in the frame the button went up. A press and release within one frame reads both
    /// GetMouseButtonDown and GetMouseButtonUp in that frame, and not held.
    static bool GetMouseButtonUp(int button);
    /// Pointer position in logical pixels (540 × 960 by default), origin at the BOTTOM-left.
    static Vector2 mousePosition();
    /// When off, only the first finger is tracked; others are ignored until they lift.
    static bool multiTouchEnabled();
    /// Fingers already down stay tracked. Does nothing without an input module.
    static void setMultiTouchEnabled(bool enabled);
    /// Fingers currently down and tracked.
    static int touchCount();
    /// True in the frame the key went down (repeats of a held key do not count).
    static bool GetKeyDown(Key key);
    /// True while the key is held.
    static bool GetKey(Key key);
    /// True in the frame the key went up.
    static bool GetKeyUp(Key key);
    /// True in the frame a gamepad button went down (any pad; SDL's game controller layout).
    static bool GetPadButtonDown(PadButton button);
    /// True while a gamepad button is held.
    static bool GetPadButton(PadButton button);
    /// True in the frame a gamepad button went up.
    static bool GetPadButtonUp(PadButton button);
    /// A stick axis, -1 .. 1 (y down), as last reported; 0 without a pad. No dead zone applied.
    static float GetPadAxis(PadAxis axis);
    /// Gamepads plugged in now; one plugged in during play counts from its first event on.
    static int padCount();
    /// Asks the devices that can for a rumble (InputModule::Rumble); nothing without an input module.
    static void Rumble(const RumbleRequest& request);
};

}  // namespace bs
