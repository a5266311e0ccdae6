#pragma once
// What the physics world keeps for one enabled Rigidbody2D.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/box2d/body_home.h"
#include "platform/box2d/placement_chain.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_body.h"

class b2Body;

namespace bs::box2d {

struct ColliderRecord;

/// One Rigidbody2D, the home that moves it, and the state last given to it. Its state is asked
/// of its home, whichever that is.
struct BodyRecord final : PhysicsBody {
    Rigidbody2D* rigidbody = nullptr;
    /// Box2D, the ball stepper, or the waiting room of bodies made since the last step.
    BodyHome* home = nullptr;

    // ---- what Box2D and the stepper keep here, beside `home`: every step reads them together
    /// Box2D's body, while Box2D holds it.
    b2Body* body = nullptr;
    /// The ball stepper's slot, and the circle's centre in the body's frame, while a ball.
    static constexpr size_t kNoSlot = SIZE_MAX;
    size_t slot = kNoSlot;
    Vector2 localCenter;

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
    /// The mass the body is given: `mass`, or 1 kg (with an error logged) when it is not positive.
    float UsableMass() const;
    /// Mass must be set again (fixtures or mass changed) before the next step.
    bool massDirty = true;
    /// MovePosition gave the body a velocity for one step; this one comes back after it.
    bool moving = false;
    Vector2 velocityBeforeMove;
    /// Colliders whose shapes are this body's.
    std::vector<ColliderRecord*> colliders;
    /// Waiting for PhysicsWorld::Classify to look at it again.
    bool classifyQueued = false;
    /// Counted among the dynamic bodies Box2D moves.
    bool movedByBox2D = false;
    /// The layers of its shapes as counted by Classify (dynamic bodies only).
    std::vector<uint8_t> countedLayers;
    /// The motion of a body waiting for its first step (WaitingHome).
    BodyHome::Motion waiting;

    // ---- PhysicsBody: asked of the home
    Vector2 velocity() const override { return home->Velocity(*this); }
    void setVelocity(Vector2 v) override { home->SetVelocity(*this, v); }
    float angularVelocity() const override { return home->AngularVelocity(*this); }
    void setAngularVelocity(float w) override { home->SetAngularVelocity(*this, w); }
    Vector2 position() const override { return home->PoseOf(*this).position; }
    float angle() const override { return home->PoseOf(*this).angle; }
};

}  // namespace bs::box2d
