#pragma once
// The bodies Box2D moves: every Rigidbody2D's that is not a ball, each a b2Body with a fixture
// per collider.
#include "platform/box2d/body_home.h"

class b2World;

namespace bs::box2d {

struct WorldChanges;

/// Box2D as a home of bodies. A body taken in becomes a b2Body made from the record's fields,
/// with a fixture for each shaped collider and its mass set; a body let go loses them. Also
/// makes the fixtures of colliders with a static body of their own (Reshape).
class Box2DHome final : public BodyHome {
public:
    /// Notes in `changes` what its bodies' changes mean for the rest of the step.
    Box2DHome(b2World& world, WorldChanges& changes) : world_(world), changes_(changes) {}

    void Take(BodyRecord& body, const Motion& motion) override;
    Motion Release(BodyRecord& body) override;
    Vector2 Velocity(const BodyRecord& body) const override;
    void SetVelocity(BodyRecord& body, Vector2 v) override;
    float AngularVelocity(const BodyRecord& body) const override;
    void SetAngularVelocity(BodyRecord& body, float w) override;
    Pose PoseOf(const BodyRecord& body) const override;
    void Place(BodyRecord& body, const Placement& placement, float angle) override;
    void AddForce(BodyRecord& body, Vector2 force) override;
    void ApplyFields(BodyRecord& body) override;
    /// Box2D's area-weighted centre and inertia, scaled to the record's mass (dynamic bodies).
    void ApplyMass(BodyRecord& body) override;
    /// Remakes the collider's fixture on its Box2D body (attached, or its own).
    void Reshape(ColliderRecord& collider) override;
    void Unshape(ColliderRecord& collider) override;

private:
    b2World& world_;
    WorldChanges& changes_;
};

}  // namespace bs::box2d
