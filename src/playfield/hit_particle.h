#pragma once
// The burst left by a destroyed brick; lives `time` seconds in the effects container.
#include "platform/scene/scene.h"

namespace bs {

class HitParticle : public Component {
    BS_COMPONENT(HitParticle, Component)
public:
    /// Seconds of game time before the effect removes itself.
    float time = 0;

    static void Describe(TypeBuilder<HitParticle>& t);

    void Start() override;
};

}  // namespace bs
