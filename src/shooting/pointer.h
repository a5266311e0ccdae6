#pragma once
// The launcher: turns with the finger while aiming and slides to the first returned ball.
#include "platform/scene/scene.h"

namespace bs {

class Ball;

class Pointer : public Component, public Singleton<Pointer> {
    BS_COMPONENT(Pointer, Component)
public:
    /// Degrees of turn per pixel of horizontal finger movement.
    float rotationSensibility = 0.3f;
    /// Upper bound on sin(a/2) of a candidate angle a.
    float rotationLimit = 0.65f;
    /// The rotation after the last frame of dragging; the volley's direction.
    Quaternion lastRotation;
    /// World units per second of the slide to the first returned ball.
    float moveToPointerVelocity = 10;

    /// Slides the launcher sideways to `ball`, then shows the launcher ball and removes `ball`.
    Routine MoveToBall(Ball* ball);

    static void Describe(TypeBuilder<Pointer>& t);
    void Update() override;
};

}  // namespace bs
