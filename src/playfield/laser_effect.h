#pragma once
// The beam flash of a laser pickup: grows along its x axis, then hides.
#include "platform/scene/scene.h"

namespace bs {

class SpriteRenderer;

class LaserEffect : public Component {
    BS_COMPONENT(LaserEffect, Component)
public:
    /// The beam picture, a child of the pickup.
    Ref<SpriteRenderer> laserSprite;
    /// Seconds for the beam to reach full length.
    float enlargementTime = 0.07f;
    /// The beam's local scale from the template, taken when created.
    Vector2 originalScale;

    static void Describe(TypeBuilder<LaserEffect>& t);

    /// Restarts the flash from zero length.
    void TriggerLaserEffect();
    Routine Flash();

    void Awake() override;

private:
    RoutineHandle flash_;
};

}  // namespace bs
