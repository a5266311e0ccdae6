#pragma once
// What one collider's Box2D fixture is made of, in its body's frame.
#include <cstdint>

#include "platform/base/math.h"

class b2Body;
class b2Fixture;

namespace bs::box2d {

struct ColliderRecord;
struct Placement;

/// The fixture a collider asks for: shape and placement in the body's frame (lossy scale baked
/// in), material and filter. Compared with the one already built so that a fixture is only
/// remade (losing its contacts) when something really changed.
struct FixtureShape {
    bool circle = false;
    /// Shape centre in the body's frame, units.
    Vector2 center;
    /// Box rotation in the body's frame, radians.
    float angle = 0;
    /// Box half width and half height, units.
    Vector2 halfSize;
    /// Circle radius, units.
    float radius = 0;
    bool sensor = false;
    float friction = 0;
    float restitution = 0;
    uint16_t category = 1;
    uint16_t mask = 0xFFFF;

    /// The fixture for a collider at world placement `collider` on a body at `body` (null: the
    /// collider's own static body, placed at the collider's object).
    static FixtureShape For(const ColliderRecord& record, const Placement& collider, const Placement* body,
                            uint16_t layerMask);
    /// Too thin for Box2D (under b2_linearSlop across): no fixture is made.
    bool Degenerate() const;
    /// Equal up to float noise of the placement arithmetic.
    bool SameAs(const FixtureShape& other) const;
    /// Adds the fixture to `body`; its user data points at `record`.
    b2Fixture* Create(b2Body& body, ColliderRecord& record) const;
};

}  // namespace bs::box2d
