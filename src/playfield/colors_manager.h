#pragma once
// The two reference colours of the brick colour scale.
#include "platform/scene/scene.h"

namespace bs {

class ColorsManager : public Component, public Singleton<ColorsManager> {
    BS_COMPONENT(ColorsManager, Component)
public:
    /// Colour of new bricks, the top of the scale.
    Color brickColorOnMaxLife;
    /// Colour of a brick with one life left, the bottom of the scale.
    Color brickColorOnMinLife;

    static void Describe(TypeBuilder<ColorsManager>& t);

};

}  // namespace bs
