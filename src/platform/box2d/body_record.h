#pragma once
// What the physics world keeps for one enabled Rigidbody2D.
#include <cstddef>
#include <vector>

#include "platform/box2d/placement_chain.h"
#include "platform/physics/physics2d.h"

class b2Body;

namespace bs::box2d {

struct ColliderRecord;

/// One Rigidbody2D and its Box2D body, with the state last given to Box2D.
struct BodyRecord {
    Rigidbody2D* rigidbody = nullptr;
    b2Body* body = nullptr;
    /// Position in PhysicsWorld's list (swap-removal).
    size_t index = 0;
    /// The object's chain up to the root when its placement was last pushed or pulled.
    PlacementChain chain;
    /// Lossy scale of the object; colliders below rebuild when `scaleVersion` moves on.
    Vector2 scale{1, 1};
    unsigned scaleVersion = 0;
    /// Body position and angle (radians) the transform was last matched with.
    Vector2 lastPosition;
    float lastAngle = 0;
    /// Fields as last applied.
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float mass = 1, gravityScale = 1, linearDrag = 0, angularDrag = 0;
    bool freezeRotation = false, continuous = true;
    /// Mass must be set again (fixtures or mass changed) before the next step.
    bool massDirty = true;
    /// MovePosition gave the body a velocity for one step; this one comes back after it.
    bool moving = false;
    Vector2 velocityBeforeMove;
    /// Colliders whose fixtures are on this body.
    std::vector<ColliderRecord*> colliders;
};

}  // namespace bs::box2d
