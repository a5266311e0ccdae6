#pragma once
// What the physics world keeps for one enabled Rigidbody2D.
#include <cstddef>
#include <cstdint>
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
    /// The parent object's world placement when the chain was captured (valid while the chain
    /// is unchanged): a pulled position becomes local without walking up the parents.
    Placement parent;
    bool hasParent = false;
    /// Captures the chain and the parent's placement; returns the object's placement.
    Placement CaptureChain(const GameObject& object);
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
    /// The ball stepper's slot while the stepper moves the body (its b2Body is disabled then
    /// and its state lives in the slot); kNoSlot while Box2D does.
    static constexpr size_t kNoSlot = SIZE_MAX;
    size_t slot = kNoSlot;
    /// The circle's centre in the body's frame, while swept.
    Vector2 localCenter;
    bool swept() const { return slot != kNoSlot; }
    /// Waiting for PhysicsWorld::Classify to look at it again.
    bool classifyQueued = false;
    /// Counted among the dynamic bodies Box2D moves.
    bool movedByBox2D = false;
    /// The layers of its fixtures as counted by Classify (dynamic bodies only).
    std::vector<uint8_t> countedLayers;
};

}  // namespace bs::box2d
