#pragma once
// The physics backend behind Physics2D: Box2D 2.4 and the ball stepper, a record per enabled
// component, the step.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/box2d/box2d_home.h"
#include "platform/box2d/contact_queue.h"
#include "platform/box2d/layer_matrix.h"
#include "platform/box2d/stepper_home.h"
#include "platform/box2d/swept_obstacles.h"
#include "platform/box2d/trigger_overlaps.h"
#include "platform/box2d/waiting_home.h"
#include "platform/box2d/world_changes.h"
#include "platform/physics/physics_backend.h"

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

/// Owns the b2World, the ball stepper and a record per enabled Rigidbody2D and collider. Bodies
/// are made at once when enabled (velocity and position work straight away); shapes are made,
/// moved and remade in the sync before each step, so a tree that is built, placed and
/// re-parented in one frame costs one shape per collider.
///
/// Every body has one home (BodyRecord::home), which answers for its state. Balls (see
/// Classify) live in the ball stepper only; Box2D holds every other body, as a b2Body with a
/// fixture per collider, and every collider without a body as a static b2Body of its own. A
/// dynamic body waits in its record until its first step classifies it. Which body is a ball is
/// decided here, the one place that sees every home.
///
/// Box2D creates no contact between two non-dynamic bodies, so after each step the world tests
/// those trigger pairs itself (TriggerOverlaps) in Box2D's broad phase.
class PhysicsWorld final : public PhysicsBackend {
public:
    explicit PhysicsWorld(const BuildSettings& build);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Sync, the balls' sweep, Box2D step of `dt` seconds, pull, trigger pairs, delivery.
    void Step(float dt) override;

    void AddBody(Rigidbody2D& rigidbody, Vector2 velocity, float angularVelocity) override;
    void RemoveBody(Rigidbody2D& rigidbody) override;
    void AddCollider(Collider2D& collider) override;
    void RemoveCollider(Collider2D& collider) override;

    Vector2 gravity() const override;
    void setGravity(Vector2 g) override;
    bool LayersCollide(int layerA, int layerB) const override { return layers_.Collide(layerA, layerB); }
    std::optional<CastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                        int layer) const override;
    int bodyCount() const override;
    int contactCount() const override;
    int sweptBodyCount() const override { return stepper_.size(); }
    void setStepThreads(int threads) override { stepper_.setThreads(threads); }
    int stepThreads() const override { return stepper_.threads(); }

    /// Called by the contact listener inside b2World::Step: records, never calls out.
    void RecordBeginContact(b2Contact& contact);

private:
    /// The build's "physics" settings.
    struct Settings {
        Vector2 gravity;
        int stepThreads = 1;
    };
    /// Throws DataError on a malformed or unknown setting.
    static Settings ReadSettings(const BuildSettings& build);
    PhysicsWorld(const BuildSettings& build, const Settings& settings);

    static BodyRecord* RecordOf(const Rigidbody2D& rigidbody);
    static ColliderRecord* RecordOf(const Collider2D& collider);
    void SyncBody(BodyRecord& record, float dt);
    void SyncCollider(ColliderRecord& record);
    void Resolve(ColliderRecord& record);
    void Rebuild(ColliderRecord& record);
    void ReleaseFixture(ColliderRecord& record);
    void Pull(BodyRecord& record);
    void RefreshTriggerSources();
    BodyRecord* NearestBody(const GameObject& object) const;
    void QueueClassify(BodyRecord& record);
    void Classify();
    bool IsBall(const BodyRecord& record) const;
    void Decide(BodyRecord& record);
    void Count(BodyRecord& record, int sign);
    void MoveTo(BodyRecord& record, BodyHome& home);
    void QueueSweptContacts();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<b2ContactListener> listener_;
    LayerMatrix layers_;
    WorldChanges changes_;
    Box2DHome box2d_;
    StepperHome stepper_;
    WaitingHome waiting_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    ContactQueue contacts_;
    TriggerOverlaps overlaps_;
    std::vector<ColliderRecord*> triggerSources_;  // trigger fixtures on non-dynamic bodies
    std::vector<ColliderRecord*> obstacles_;       // every fixture on a non-dynamic body
    std::vector<BodyRecord*> classifyQueue_;  // bodies whose type, fields or fixtures changed
    std::array<int, LayerMatrix::kMaxLayers> dynamicOnLayer_{};  // shapes of dynamic bodies
    std::array<int, LayerMatrix::kMaxLayers> levelsSeen_{};      // ... as none, one or more
    bool countsChanged_ = false;  // a dynamic body went away since the last Classify
    int box2dDynamic_ = 0;  // dynamic bodies Box2D moves
    uint32_t nextColliderId_ = 1;
    SweptObstacles sweptObstacles_;
    std::vector<sweep::SweptContact> swept_;
};

}  // namespace bs::box2d
