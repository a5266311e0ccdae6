#pragma once
// The handle a Rigidbody2D holds on its body while it exists.
#include "platform/base/math.h"

namespace bs {

/// A backend's record of one enabled Rigidbody2D (PhysicsBackend::AddBody). The component reads
/// and writes its body's state through it, whichever part of the backend moves the body.
class PhysicsBody {
public:
    /// Linear velocity of the centre of mass, world units/s.
    virtual Vector2 velocity() const = 0;
    /// Ignored by static bodies.
    virtual void setVelocity(Vector2 v) = 0;
    /// Radians/s counter-clockwise.
    virtual float angularVelocity() const = 0;
    /// Radians/s counter-clockwise; ignored by static bodies.
    virtual void setAngularVelocity(float w) = 0;
    /// World position of the body's origin (its object's), units.
    virtual Vector2 position() const = 0;
    /// World rotation, radians counter-clockwise.
    virtual float angle() const = 0;

protected:
    ~PhysicsBody() = default;
};

}  // namespace bs
