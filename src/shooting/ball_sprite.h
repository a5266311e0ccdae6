#pragma once
// Marks the visual child of a ball, the one that wears the skin.
#include "platform/scene/scene.h"

namespace bs {

class BallSprite : public Component {
    BS_COMPONENT(BallSprite, Component)
public:
    static void Describe(TypeBuilder<BallSprite>&) {}
};

}  // namespace bs
