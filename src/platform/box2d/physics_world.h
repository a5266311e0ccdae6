#pragma once
// The Box2D world behind Physics2D: bodies and fixtures for the enabled components, the step.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/box2d/contact_queue.h"
#include "platform/box2d/layer_matrix.h"
#include "platform/box2d/swept_obstacles.h"
#include "platform/box2d/trigger_overlaps.h"
#include "platform/physics/physics2d.h"
#include "platform/sweep/ball_stepper.h"

class b2Contact;
class b2ContactListener;
class b2World;

namespace bs {
class Collider2D;
class GameObject;
class Rigidbody2D;
struct BuildSettings;
}  // namespace bs

namespace bs::box2d {

struct BodyRecord;
struct ColliderRecord;

/// Owns the b2World and a record per enabled Rigidbody2D and collider. Bodies are made at once
/// when enabled (velocity and position work straight away); fixtures are made, moved and remade
/// in the sync before each step, so a tree that is built, placed and re-parented in one frame
/// costs one fixture per collider.
///
/// Balls (see Classify) are moved by the ball stepper instead of b2World::Step: their b2Body is
/// kept, disabled, and their state lives in the stepper's slot. Everything else stays in Box2D.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const BuildSettings& build);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Sync, the balls' sweep, Box2D step of `dt` seconds, pull, trigger pairs, delivery.
    void Step(float dt);

    /// A body's state wherever it lives (the stepper or Box2D); velocities in units/s and
    /// radians/s, angles in radians.
    Vector2 VelocityOf(const BodyRecord& record) const;
    void SetVelocityOf(BodyRecord& record, Vector2 v);
    float AngularVelocityOf(const BodyRecord& record) const;
    void SetAngularVelocityOf(BodyRecord& record, float w);
    Vector2 PositionOf(const BodyRecord& record) const;
    float AngleOf(const BodyRecord& record) const;

    /// Bodies the ball stepper moves.
    int sweptBodyCount() const { return static_cast<int>(stepper_.size()); }
    /// Threads the ball stepper splits the balls over.
    void setStepThreads(int threads) { stepper_.setThreads(threads); }
    int stepThreads() const { return stepper_.threads(); }

    /// Makes the body of a Rigidbody2D that became enabled; colliders below it re-attach.
    void AddBody(Rigidbody2D& rigidbody);
    /// Removes its body; its colliders move to the next body up (or their own) before the next step.
    void RemoveBody(Rigidbody2D& rigidbody);
    /// Registers an enabled collider; throws DataError when its object's layer is out of range.
    void AddCollider(Collider2D& collider);
    /// Removes its fixture and forgets its pending contacts.
    void RemoveCollider(Collider2D& collider);

    Vector2 gravity() const;
    void setGravity(Vector2 g);
    const LayerMatrix& layers() const { return layers_; }
    int bodyCount() const;
    int contactCount() const;
    /// Physics2D::CircleCast.
    std::optional<CastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int layer) const;

    /// Called by the contact listener inside b2World::Step: records, never calls out.
    void RecordBeginContact(b2Contact& contact);

private:
    void SyncBody(BodyRecord& record, float dt);
    void SyncCollider(ColliderRecord& record);
    void Resolve(ColliderRecord& record);
    void Rebuild(ColliderRecord& record);
    void ReleaseFixture(ColliderRecord& record);
    void ApplyMass(BodyRecord& record);
    void Pull(BodyRecord& record);
    void RefreshTriggerSources();
    BodyRecord* NearestBody(const GameObject& object) const;
    void QueueClassify(BodyRecord& record);
    void Classify();
    void Decide(BodyRecord& record);
    void Count(BodyRecord& record, int sign);
    void ToStepper(BodyRecord& record);
    void ToBox2D(BodyRecord& record);
    void DropSlot(BodyRecord& record);
    void FillBall(const BodyRecord& record, sweep::SweptBall& ball) const;
    void QueueSweptContacts();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<b2ContactListener> listener_;
    LayerMatrix layers_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    ContactQueue contacts_;
    TriggerOverlaps overlaps_;
    std::vector<ColliderRecord*> triggerSources_;  // trigger fixtures on non-dynamic bodies
    std::vector<ColliderRecord*> obstacles_;       // every fixture on a non-dynamic body
    bool sourcesDirty_ = false;
    bool nonDynamicMoved_ = true;  // since the last trigger-pair update
    bool obstaclesDirty_ = true;   // a non-dynamic body moved or changed speed since the last refresh
    std::vector<BodyRecord*> classifyQueue_;  // bodies whose type, fields or fixtures changed
    std::array<int, LayerMatrix::kMaxLayers> dynamicOnLayer_{};  // fixtures of dynamic bodies
    std::array<int, LayerMatrix::kMaxLayers> levelsSeen_{};      // ... as none, one or more
    bool countsChanged_ = false;  // a dynamic body went away since the last Classify
    int box2dDynamic_ = 0;  // dynamic bodies Box2D moves
    uint32_t nextColliderId_ = 1;
    sweep::BallStepper stepper_;
    SweptObstacles sweptObstacles_;
    std::vector<sweep::SweptContact> swept_;
};

}  // namespace bs::box2d
