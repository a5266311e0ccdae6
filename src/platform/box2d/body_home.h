#pragma once
// Where a body's motion lives: Box2D, the ball stepper, or (for a body made since the last
// step) its own record until the step decides which of the two moves it.
#include "platform/base/math.h"

namespace bs::box2d {

struct BodyRecord;
struct ColliderRecord;
struct Placement;

/// One place that moves bodies. Each answers for the bodies it holds (a record's `home`): their
/// velocity, position and forces, and what their fields and shapes become there. A body goes
/// from one home to another with its Motion. Velocities in units/s and radians/s, angles in
/// radians.
class BodyHome {
public:
    /// What a body carries from one home to the next.
    struct Motion {
        /// World position of the body's origin, units.
        Vector2 position;
        float angle = 0;
        /// Of the centre of mass.
        Vector2 velocity;
        float angularVelocity = 0;
    };

    /// Where a body stands: its origin's world position, units, and its rotation.
    struct Pose {
        Vector2 position;
        float angle = 0;
    };

    /// Takes a body in (its record's home already points here).
    virtual void Take(BodyRecord& body, const Motion& motion) = 0;
    /// Lets a body go, for another home or for good.
    virtual Motion Release(BodyRecord& body) = 0;

    /// Of the centre of mass, units/s.
    virtual Vector2 Velocity(const BodyRecord& body) const = 0;
    virtual void SetVelocity(BodyRecord& body, Vector2 v) = 0;
    /// Radians/s counter-clockwise.
    virtual float AngularVelocity(const BodyRecord& body) const = 0;
    virtual void SetAngularVelocity(BodyRecord& body, float w) = 0;
    /// The origin's position and the rotation, as of the last step or placement.
    virtual Pose PoseOf(const BodyRecord& body) const = 0;
    /// The body's transform was moved by code to `placement` (`angle` its rotation in radians).
    virtual void Place(BodyRecord& body, const Placement& placement, float angle) = 0;
    /// A force for the coming step only, newtons, at the centre of mass.
    virtual void AddForce(BodyRecord& body, Vector2 force) = 0;
    /// The record's fields (type, damping, gravity scale, rotation lock, bullet) changed.
    virtual void ApplyFields(BodyRecord& body) = 0;
    /// The body's mass or fixtures changed: its mass is set again before the step.
    virtual void ApplyMass(BodyRecord& body) = 0;
    /// A collider of the body has a new shape (its record holds it) or lost it.
    virtual void Reshape(ColliderRecord& collider) = 0;
    virtual void Unshape(ColliderRecord& collider) = 0;

protected:
    ~BodyHome() = default;
};

}  // namespace bs::box2d
