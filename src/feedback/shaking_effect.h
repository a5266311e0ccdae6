#pragma once
// Makes a UI element jitter around its place, a random jump every period.
#include "platform/base/random.h"
#include "platform/scene/scene.h"

namespace bs {

class RectTransform;

class ShakingEffect : public Component {
    BS_COMPONENT(ShakingEffect, Component)
public:
    /// The element's rectangle, taken each time it is switched on.
    Ref<RectTransform> rectTransform;
    /// The centre of the jitter: the anchored position when switched on.
    Vector3 originalPosition;
    /// Largest offset, anchored-position units.
    float shakingPower = 0;
    /// Seconds between two jumps.
    float shakingVelocity = 0;

    static void Describe(TypeBuilder<ShakingEffect>& t);

    Routine StartEffect();

    void Awake() override;
    void OnEnable() override;

private:
    // Its own stream, seeded from the run's seed without drawing from the shared one, so the
    // rows of a seeded game never depend on how long a jittering screen stayed up.
    Random random_;
};

}  // namespace bs
