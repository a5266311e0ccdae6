#pragma once
// What Physics2D and the physics components ask of the backend that moves the bodies.
#include <optional>

#include "platform/base/math.h"
#include "platform/physics/physics2d.h"

namespace bs {

class PhysicsBody;
class PhysicsCollider;

/// The backend behind Physics2D, one per module (the build's is Box2D with the ball stepper,
/// made by Physics2D's constructor). It keeps a record per enabled Rigidbody2D and collider and
/// links the component to it; only a backend reads or writes the components' links and their
/// pending force and move target, through the helpers below.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;

    /// One step of `dt` seconds (> 0): push, move, pull, deliver (Physics2D::PhysicsStep).
    virtual void Step(float dt) = 0;

    /// Makes the body of a Rigidbody2D that became enabled, at its transform's world placement
    /// and moving at `velocity` (units/s) and `angularVelocity` (radians/s); links it.
    virtual void AddBody(Rigidbody2D& rigidbody, Vector2 velocity, float angularVelocity) = 0;
    /// Removes its body and cuts the link; its colliders move to the next body up (or their
    /// own) before the next step.
    virtual void RemoveBody(Rigidbody2D& rigidbody) = 0;
    /// Registers an enabled collider and links it; throws DataError when its object's layer is
    /// out of range.
    virtual void AddCollider(Collider2D& collider) = 0;
    /// Removes its shape, forgets its pending contacts and cuts the link.
    virtual void RemoveCollider(Collider2D& collider) = 0;

    // Physics2D's queries and settings, each as documented there.
    /// World gravity, units/s².
    virtual Vector2 gravity() const = 0;
    /// For the following steps, units/s².
    virtual void setGravity(Vector2 g) = 0;
    /// True when colliders on these two layers (indices) make contacts.
    virtual bool LayersCollide(int layerA, int layerB) const = 0;
    /// The first non-trigger collider a swept circle touches (Physics2D::CircleCast).
    virtual std::optional<CastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                                int layer) const = 0;
    /// Bodies Box2D holds, the colliders' own static ones included.
    virtual int bodyCount() const = 0;
    /// Box2D's contacts (broad-phase pairs).
    virtual int contactCount() const = 0;
    /// Bodies the ball stepper moves.
    virtual int sweptBodyCount() const = 0;
    /// Threads the ball stepper splits the balls over; any count gives the same results.
    virtual void setStepThreads(int threads) = 0;
    virtual int stepThreads() const = 0;

protected:
    /// The component's link to its record; null while it has none.
    static PhysicsBody* RecordOf(const Rigidbody2D& rigidbody) { return rigidbody.record_; }
    static PhysicsCollider* RecordOf(const Collider2D& collider) { return collider.record_; }
    static void Link(Rigidbody2D& rigidbody, PhysicsBody* record) { rigidbody.record_ = record; }
    static void Link(Collider2D& collider, PhysicsCollider* record) { collider.record_ = record; }
    /// Cuts a component loose from a backend that goes away before it.
    static void Orphan(Rigidbody2D& rigidbody) {
        rigidbody.record_ = nullptr;
        rigidbody.physics_ = nullptr;
    }
    static void Orphan(Collider2D& collider) {
        collider.record_ = nullptr;
        collider.physics_ = nullptr;
    }
    /// The force added since the last step (newtons), handed over once: zero afterwards.
    static Vector2 TakeForce(Rigidbody2D& rigidbody) {
        const Vector2 force = rigidbody.pendingForce_;
        if (force.x != 0 || force.y != 0) rigidbody.pendingForce_ = {};
        return force;
    }
    /// The MovePosition target given since the last step, handed over once.
    static std::optional<Vector2> TakeMoveTarget(Rigidbody2D& rigidbody) {
        if (!rigidbody.hasMoveTarget_) return std::nullopt;
        rigidbody.hasMoveTarget_ = false;
        return rigidbody.moveTarget_;
    }
};

}  // namespace bs
