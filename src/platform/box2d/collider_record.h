#pragma once
// What the physics world keeps for one enabled collider.
#include <cstddef>
#include <cstdint>

#include "platform/box2d/fixture_shape.h"
#include "platform/box2d/placement_chain.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_collider.h"
#include "platform/sweep/obstacle.h"

class b2Body;
class b2Fixture;

namespace bs::box2d {

struct BodyRecord;

/// One collider, its shape and the inputs that shape was built from. The shape is a fixture
/// while its body is Box2D's (or the collider has a static body of its own).
struct ColliderRecord final : PhysicsCollider {
    /// The serialised fields that shape a fixture, copied to notice changes made by code.
    struct Fields {
        bool isTrigger = false;
        float offsetX = 0, offsetY = 0, friction = 0, bounciness = 0, sizeX = 0, sizeY = 0, radius = 0;
        int layer = 0;
        bool operator==(const Fields&) const = default;
    };

    Collider2D* collider = nullptr;
    /// Exactly one of these is set: the collider seen as its concrete shape.
    const BoxCollider2D* box = nullptr;
    const CircleCollider2D* circle = nullptr;
    /// Never reused, so pairs remembered across steps cannot mistake a new collider for an old one.
    uint32_t id = 0;
    /// Position in PhysicsWorld's list (swap-removal).
    size_t index = 0;
    /// The body whose shape it is; null when the collider has its own static body.
    BodyRecord* attached = nullptr;
    b2Body* ownBody = nullptr;
    /// Its fixture, while Box2D holds the body (and the shape is not degenerate).
    b2Fixture* fixture = nullptr;
    /// The chain from the collider's object up to the body's object (or to the root).
    PlacementChain chain;
    /// The attached body's scaleVersion the fixture was built for.
    unsigned bodyScaleVersion = 0;
    /// The nearest body must be looked up again (a body above it came or went).
    bool needsResolve = true;
    /// `shape` describes the collider's shape as it is now (or its absence when degenerate).
    bool built = false;
    FixtureShape shape;
    /// Built and thick enough to count: a shape of its body, whichever home moves the body.
    bool shaped() const { return built && !shape.Degenerate(); }
    Fields fields;
    /// A fixture on a static or kinematic body: what swept balls meet, placed in `obstacle`.
    bool isObstacle = false;
    sweep::Obstacle obstacle;

    /// The collider's fields as they are now.
    Fields ReadFields() const;
    /// The Box2D body the fixture goes on; null while the attached body is not Box2D's.
    b2Body* Body() const;
};

}  // namespace bs::box2d
