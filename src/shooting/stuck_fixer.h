#pragma once
// Rescues a ball caught bouncing between the walls with a bounce pickup at its height.
#include "platform/scene/scene.h"

namespace bs {

class StuckFixer : public Component, public Singleton<StuckFixer> {
    BS_COMPONENT(StuckFixer, Component)
public:
    /// Wall-only contacts in a row that call for a rescue.
    int maxOnlyBoundHits = 15;

    /// A bounce pickup at world x 0 and height `y`; every ball's wall count starts again.
    void CreateBouncerAtCenterScreen(float y);

    static void Describe(TypeBuilder<StuckFixer>& t);
};

}  // namespace bs
