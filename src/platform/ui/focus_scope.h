#pragma once
// How the keyboard and pad focus acts on one screen: set on the screen's root object, read by
// the FocusNavigator when the screen comes in front. A screen without one takes the defaults.
#include "platform/scene/component_type.h"

namespace bs {

class FocusScope : public Component {
    BS_COMPONENT(FocusScope, Component)
public:
    /// Whether left and right move the focus; off where the screen keeps them (a carousel).
    bool horizontal = true;
    /// Whether the screen's first button takes the focus when the screen comes in front. Off:
    /// no button is chosen until a direction picks one, so Enter, Space or the pad's A alone
    /// press nothing (a key held over from play cannot accept what the screen offers).
    bool preselect = true;
    /// Seconds of real time after the screen comes in front in which it takes no key or pad
    /// press at all (0 to 10): presses meant for the screen before it are not taken as its own.
    float quietSeconds = 0;

    static void Describe(TypeBuilder<FocusScope>& t);
};

}  // namespace bs
