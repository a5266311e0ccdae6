#pragma once
// The balls: dynamic bodies the ball stepper moves instead of Box2D (PhysicsWorld::Classify
// decides which bodies are balls).
#include <vector>

#include "platform/box2d/body_home.h"
#include "platform/sweep/ball_stepper.h"

namespace bs::sweep {
class ObstacleGrid;
}

namespace bs::box2d {

/// The ball stepper as a home of bodies. A ball's state is its stepper slot: the circle's
/// centre (the centre of mass, as Box2D would place it), velocity and turn; its parameters come
/// from its record and its one collider's shape.
class StepperHome final : public BodyHome {
public:
    void Take(BodyRecord& body, const Motion& motion) override;
    Motion Release(BodyRecord& body) override;
    Vector2 Velocity(const BodyRecord& body) const override;
    void SetVelocity(BodyRecord& body, Vector2 v) override;
    float AngularVelocity(const BodyRecord& body) const override;
    void SetAngularVelocity(BodyRecord& body, float w) override;
    Pose PoseOf(const BodyRecord& body) const override;
    void Place(BodyRecord& body, const Placement& placement, float angle) override;
    void AddForce(BodyRecord& body, Vector2 force) override;
    /// Fields, mass and shape reach a ball when it is classified again (Refit).
    void ApplyFields(BodyRecord&) override {}
    void ApplyMass(BodyRecord&) override {}
    void Reshape(ColliderRecord&) override {}
    void Unshape(ColliderRecord&) override {}

    /// Reads a ball's radius, mass, damping, restitution and layers again from its record.
    void Refit(const BodyRecord& body);
    /// Moves every ball through `dt` seconds among `obstacles`; their contacts go to `out` in
    /// the stepper's order.
    void Step(float dt, Vector2 gravity, const sweep::ObstacleGrid& obstacles, std::vector<sweep::SweptContact>& out);

    int size() const { return static_cast<int>(stepper_.size()); }
    void setThreads(int threads) { stepper_.setThreads(threads); }
    int threads() const { return stepper_.threads(); }

private:
    void Fill(const BodyRecord& body, sweep::SweptBall& ball) const;

    sweep::BallStepper stepper_;
};

}  // namespace bs::box2d
