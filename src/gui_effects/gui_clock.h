#pragma once
// The clock a screen's motions count: scaled game time, or real time on a canvas that asks
// for it (screens that freeze the game still animate).
#include "platform/scene/scene.h"

namespace bs {

class GUIClock {
public:
    /// True when `c` sits below a GUICanvas whose unscaledTime is set.
    static bool Unscaled(const Component& c);
    /// This frame's seconds for `c`.
    static float DeltaTime(const Component& c);
    /// Waits `seconds` of scaled time, or of real time when `unscaled`; resumes on a later
    /// frame, as WaitForSeconds does.
    static Routine Wait(bool unscaled, float seconds);
};

}  // namespace bs
