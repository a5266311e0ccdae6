#pragma once
// Notices a ball caught bouncing between the walls and calls for a rescue at its height (the
// board places a bounce pickup there).
#include "platform/scene/scene.h"
#include "platform/scene/signal.h"

namespace bs {

class StuckFixer : public Component, public Singleton<StuckFixer> {
    BS_COMPONENT(StuckFixer, Component)
public:
    /// Wall-only contacts in a row that call for a rescue.
    int maxOnlyBoundHits = 15;
    /// A ball is stuck at world height `y`: a bounce pickup is wanted at x 0 there.
    Signal<float> ballStuck;

    /// Says ballStuck at `y`; every ball's wall count starts again.
    void CreateBouncerAtCenterScreen(float y);

    static void Describe(TypeBuilder<StuckFixer>& t);
};

}  // namespace bs
