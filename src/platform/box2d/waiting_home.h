#pragma once
// Dynamic bodies made since the last step, before it decides whether each is a ball.
#include "platform/box2d/body_home.h"

namespace bs::box2d {

/// Where a dynamic body waits from AddBody to the next step's classification: its colliders'
/// shapes are only built in that step's sync, and they decide whether the ball stepper or Box2D
/// moves it. Its motion waits in its record (BodyRecord::waiting); nothing moves it meanwhile.
class WaitingHome final : public BodyHome {
public:
    void Take(BodyRecord& body, const Motion& motion) override;
    Motion Release(BodyRecord& body) override;
    Vector2 Velocity(const BodyRecord& body) const override;
    void SetVelocity(BodyRecord& body, Vector2 v) override;
    float AngularVelocity(const BodyRecord& body) const override;
    void SetAngularVelocity(BodyRecord& body, float w) override;
    Pose PoseOf(const BodyRecord& body) const override;
    void Place(BodyRecord& body, const Placement& placement, float angle) override;
    /// Never called: every waiting body has its home before the step hands forces over.
    void AddForce(BodyRecord&, Vector2) override {}
    /// Read by the home the body goes to.
    void ApplyFields(BodyRecord&) override {}
    void ApplyMass(BodyRecord&) override {}
    void Reshape(ColliderRecord&) override {}
    void Unshape(ColliderRecord&) override {}
};

}  // namespace bs::box2d
