#include "platform/box2d/physics_world.h"

#include "platform/box2d/circle_cast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include <box2d/box2d.h>

#include "platform/box2d/b2_conversions.h"
#include "platform/box2d/body_record.h"
#include "platform/box2d/collider_record.h"
#include "platform/box2d/fixture_shape.h"
#include "platform/box2d/placement_chain.h"
#include "platform/data/data_error.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/game_object.h"

namespace bs::box2d {

namespace {

// Box2D calls it inside Step: it only records.
class BeginContactRecorder final : public b2ContactListener {
public:
    explicit BeginContactRecorder(PhysicsWorld& world) : world_(world) {}
    void BeginContact(b2Contact* contact) override { world_.RecordBeginContact(*contact); }

private:
    PhysicsWorld& world_;
};

ColliderRecord* ColliderOf(b2Fixture& f) { return reinterpret_cast<ColliderRecord*>(f.GetUserData().pointer); }

template <class R>
void SwapRemove(std::vector<std::unique_ptr<R>>& list, R& record) {
    size_t i = record.index;
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

}  // namespace

PhysicsWorld::Settings PhysicsWorld::ReadSettings(const BuildSettings& build) {
    auto fail = [](const std::string& field, const std::string& what) {
        throw DataError::At("build.json", "", field, what);
    };
    Settings settings;
    auto physics = build.extra.find("physics");
    if (physics == build.extra.end()) return settings;
    if (!physics->is_object()) fail("physics", "expected an object such as {\"gravity\": [0, 0]}");
    for (auto it = physics->begin(); it != physics->end(); ++it) {
        const auto& v = it.value();
        if (it.key() == "gravity") {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                fail("physics.gravity", "expected [x, y] in units/s²");
            settings.gravity = {v[0].get<float>(), v[1].get<float>()};
        } else if (it.key() == "stepThreads") {
            if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 64)
                fail("physics.stepThreads", "expected a whole number of threads from 1 to 64");
            settings.stepThreads = v.get<int>();
        } else {
            fail("physics." + it.key(), "unknown physics setting (known: gravity, stepThreads)");
        }
    }
    return settings;
}

PhysicsWorld::PhysicsWorld(const BuildSettings& build) : PhysicsWorld(build, ReadSettings(build)) {}

PhysicsWorld::PhysicsWorld(const BuildSettings& build, const Settings& settings)
    : world_(std::make_unique<b2World>(ToB2(settings.gravity))),
      layers_(build),
      box2d_(*world_, changes_) {
    stepper_.setThreads(settings.stepThreads);
    listener_ = std::make_unique<BeginContactRecorder>(*this);
    world_->SetContactListener(listener_.get());
    // Static and kinematic bodies are teleported to their transforms; a sleeping body would
    // never notice one arriving on top of it.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the module must not reach into freed records.
    for (auto& b : bodies_) Orphan(*b->rigidbody);
    for (auto& c : colliders_) Orphan(*c->collider);
    world_->SetContactListener(nullptr);
    world_.reset();
}

Vector2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::setGravity(Vector2 g) { world_->SetGravity(ToB2(g)); }
int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }
int PhysicsWorld::contactCount() const { return world_->GetContactCount(); }

BodyRecord* PhysicsWorld::RecordOf(const Rigidbody2D& rb) {
    return static_cast<BodyRecord*>(PhysicsBackend::RecordOf(rb));
}

ColliderRecord* PhysicsWorld::RecordOf(const Collider2D& c) {
    return static_cast<ColliderRecord*>(PhysicsBackend::RecordOf(c));
}

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb, Vector2 velocity, float angularVelocity) {
    if (RecordOf(rb)) return;
    GameObject& object = rb.gameObject();
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rb;
    Placement p = rec->CaptureChain(object);
    rec->scale = p.scale;
    rec->lastPosition = p.position;
    rec->lastAngle = p.rotation * kDegToRad;
    rec->type = rb.bodyType;
    rec->mass = rb.mass;
    rec->gravityScale = rb.gravityScale;
    rec->linearDrag = rb.linearDrag;
    rec->angularDrag = rb.angularDrag;
    rec->freezeRotation = rb.freezeRotation;
    rec->continuous = rb.continuous;
    // A dynamic body waits for its first step to say whether it is a ball; any other is Box2D's.
    BodyHome& home = rec->type == RigidbodyType2D::Dynamic ? static_cast<BodyHome&>(waiting_) : box2d_;
    rec->home = &home;
    home.Take(*rec, {p.position, rec->lastAngle, velocity, angularVelocity});
    rec->index = bodies_.size();
    Link(rb, rec.get());
    BodyRecord& added = *rec;
    bodies_.push_back(std::move(rec));
    QueueClassify(added);
    // Colliders already enabled below (or beside) it may belong to it now.
    for (Collider2D* c : object.GetComponentsInChildren<Collider2D>(true))
        if (ColliderRecord* cr = RecordOf(*c)) cr->needsResolve = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    BodyRecord* rec = RecordOf(rb);
    if (!rec) return;
    // The shapes go with the body; the colliders find their next body before the next step.
    rec->home->Release(*rec);
    for (ColliderRecord* c : rec->colliders) {
        c->attached = nullptr;
        c->built = false;
        c->needsResolve = true;
    }
    Count(*rec, -1);
    countsChanged_ = true;
    if (rec->movedByBox2D) --box2dDynamic_;
    if (rec->classifyQueued) std::erase(classifyQueue_, rec);
    Link(rb, nullptr);
    SwapRemove(bodies_, *rec);
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (RecordOf(c)) return;
    LayerMatrix::Check(c.gameObject());
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    rec->box = dynamic_cast<const BoxCollider2D*>(&c);
    rec->circle = dynamic_cast<const CircleCollider2D*>(&c);
    rec->id = nextColliderId_++;
    rec->index = colliders_.size();
    Link(c, rec.get());
    colliders_.push_back(std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    ColliderRecord* rec = RecordOf(c);
    if (!rec) return;
    contacts_.Forget(rec);
    ReleaseFixture(*rec);
    Link(c, nullptr);
    SwapRemove(colliders_, *rec);
}

void PhysicsWorld::ReleaseFixture(ColliderRecord& rec) {
    // What balls meet, or what Box2D's own bodies meet, changes only with fixtures of its bodies.
    if (rec.isObstacle || rec.fixture) changes_.fixtures = true;
    if (rec.attached) {
        BodyRecord& body = *rec.attached;
        QueueClassify(body);
        if (rec.shaped()) body.massDirty = true;
        body.home->Unshape(rec);
        auto it = std::find(body.colliders.begin(), body.colliders.end(), &rec);
        if (it != body.colliders.end()) body.colliders.erase(it);
        rec.attached = nullptr;
    }
    if (rec.ownBody) {
        world_->DestroyBody(rec.ownBody);
        rec.ownBody = nullptr;
    }
    rec.fixture = nullptr;
    rec.built = false;
    rec.isObstacle = false;
}

BodyRecord* PhysicsWorld::NearestBody(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()))
                if (BodyRecord* rec = RecordOf(*rb)) return rec;
    return nullptr;
}

// ---- the sync before a step --------------------------------------------------------------

void PhysicsWorld::SyncBody(BodyRecord& rec, float dt) {
    Rigidbody2D& rb = *rec.rigidbody;
    // Any field that decides or shapes a ball's motion asks for a new look at who moves it.
    bool fieldsChanged = false;
    if (rb.bodyType != rec.type) {
        rec.type = rb.bodyType;
        // Only a dynamic body can be a ball: any other is Box2D's at once.
        if (rec.type != RigidbodyType2D::Dynamic) MoveTo(rec, box2d_);
        rec.massDirty = true;
        changes_.fixtures = true;
        changes_.obstacles = true;
        QueueClassify(rec);
        fieldsChanged = true;
    }
    if (rb.continuous != rec.continuous) {
        rec.continuous = rb.continuous;
        fieldsChanged = true;
    }
    if (rb.gravityScale != rec.gravityScale) {
        rec.gravityScale = rb.gravityScale;
        QueueClassify(rec);
        fieldsChanged = true;
    }
    if (rb.linearDrag != rec.linearDrag) {
        rec.linearDrag = rb.linearDrag;
        QueueClassify(rec);
        fieldsChanged = true;
    }
    if (rb.angularDrag != rec.angularDrag) {
        rec.angularDrag = rb.angularDrag;
        QueueClassify(rec);
        fieldsChanged = true;
    }
    const bool lockChanged = rb.freezeRotation != rec.freezeRotation;
    if (lockChanged) {
        rec.freezeRotation = rb.freezeRotation;
        rec.massDirty = true;
        QueueClassify(rec);
        fieldsChanged = true;
    }
    if (fieldsChanged) rec.home->ApplyFields(rec);
    // Locking or freeing the rotation stops the turn, wherever the body is (Box2D does it itself).
    if (lockChanged) rec.home->SetAngularVelocity(rec, 0);
    if (rb.mass != rec.mass) {
        rec.mass = rb.mass;
        rec.massDirty = true;
        QueueClassify(rec);
    }

    const GameObject& object = rb.gameObject();
    if (rec.chain.Changed(object, nullptr)) {
        Placement p = rec.CaptureChain(object);
        if (p.scale.x != rec.scale.x || p.scale.y != rec.scale.y) {
            rec.scale = p.scale;
            ++rec.scaleVersion;
        }
        float angle = p.rotation * kDegToRad;
        rec.home->Place(rec, p, angle);
        rec.lastPosition = p.position;
        rec.lastAngle = angle;
    }
    if (std::optional<Vector2> target = TakeMoveTarget(rb); target && rec.type == RigidbodyType2D::Kinematic && dt > 0) {
        rec.velocityBeforeMove = rec.home->Velocity(rec);
        rec.moving = true;
        rec.home->SetVelocity(rec, (*target - rec.home->PoseOf(rec).position) / dt);
    }
}

void PhysicsWorld::Resolve(ColliderRecord& rec) {
    const GameObject& object = rec.collider->gameObject();
    BodyRecord* nearest = NearestBody(object);
    if (nearest != rec.attached || (!nearest && !rec.ownBody)) {
        ReleaseFixture(rec);
        if (nearest) {
            rec.attached = nearest;
            nearest->colliders.push_back(&rec);
        } else {
            Placement p = Placement::Of(object);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(p.position);
            def.angle = p.rotation * kDegToRad;
            rec.ownBody = world_->CreateBody(&def);
        }
    }
    rec.chain.Capture(object, nearest ? &nearest->rigidbody->gameObject() : nullptr);
    rec.needsResolve = false;
}

void PhysicsWorld::SyncCollider(ColliderRecord& rec) {
    const GameObject& object = rec.collider->gameObject();
    const GameObject* stop = rec.attached ? &rec.attached->rigidbody->gameObject() : nullptr;
    if (rec.needsResolve || rec.chain.Changed(object, stop)) {
        Resolve(rec);
        if (rec.ownBody) {
            Placement p = Placement::Of(object);
            b2Vec2 position = ToB2(p.position);
            float angle = p.rotation * kDegToRad;
            if (position != rec.ownBody->GetPosition() || angle != rec.ownBody->GetAngle()) {
                rec.ownBody->SetTransform(position, angle);
                changes_.nonDynamicMoved = true;
                changes_.obstacles = true;
            }
        }
        Rebuild(rec);
        return;
    }
    if (!rec.built || (rec.attached && rec.bodyScaleVersion != rec.attached->scaleVersion) ||
        !(rec.ReadFields() == rec.fields))
        Rebuild(rec);
}

void PhysicsWorld::Rebuild(ColliderRecord& rec) {
    const GameObject& object = rec.collider->gameObject();
    LayerMatrix::Check(object);
    rec.fields = rec.ReadFields();
    Placement own = Placement::Of(object);
    uint16_t mask = layers_.Mask(object.layer);
    FixtureShape wanted;
    if (rec.attached) {
        Placement body = Placement::Of(rec.attached->rigidbody->gameObject());
        wanted = FixtureShape::For(rec, own, &body, mask);
        rec.bodyScaleVersion = rec.attached->scaleVersion;
    } else {
        wanted = FixtureShape::For(rec, own, nullptr, mask);
    }
    if (rec.built && wanted.SameAs(rec.shape)) return;  // remaking it would restart its contacts

    rec.shape = wanted;
    rec.built = true;
    if (!rec.attached) {
        box2d_.Reshape(rec);
        return;
    }
    rec.attached->home->Reshape(rec);
    rec.attached->massDirty = true;
    QueueClassify(*rec.attached);
}

// ---- the step ----------------------------------------------------------------------------

void PhysicsWorld::Pull(BodyRecord& rec) {
    if (rec.moving) {
        rec.home->SetVelocity(rec, rec.velocityBeforeMove);
        rec.moving = false;
        changes_.obstacles = true;
    }
    if (rec.type == RigidbodyType2D::Static) return;
    const auto [p, angle] = rec.home->PoseOf(rec);
    if (p.x == rec.lastPosition.x && p.y == rec.lastPosition.y && angle == rec.lastAngle) return;
    if (rec.type == RigidbodyType2D::Kinematic) {
        changes_.nonDynamicMoved = true;
        changes_.obstacles = true;
    }
    GameObject& object = rec.rigidbody->gameObject();
    Transform& t = object.transform;
    if (!rec.hasParent) {
        t.setLocalPosition({p.x, p.y, t.localPosition().z});
        if (angle != rec.lastAngle) t.setLocalRotation(angle / kDegToRad);
    } else {
        // Only x and y come from the body; the local depth stays as it is. The parent stands
        // where the chain last saw it (the chain is checked before every step).
        const Placement& parent = rec.parent;
        Vector2 d = RotateDegrees(p - parent.position, -parent.rotation);
        auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
        t.setLocalPosition({divide(d.x, parent.scale.x), divide(d.y, parent.scale.y), t.localPosition().z});
        if (angle != rec.lastAngle) t.setLocalRotation(angle / kDegToRad - parent.rotation);
    }
    rec.chain.RecaptureFirst(object);
    rec.lastPosition = p;
    rec.lastAngle = angle;
}

void PhysicsWorld::RefreshTriggerSources() {
    triggerSources_.clear();
    obstacles_.clear();
    for (auto& c : colliders_) {
        c->isObstacle = c->fixture && c->fixture->GetBody()->GetType() != b2_dynamicBody;
        if (!c->isObstacle) continue;
        obstacles_.push_back(c.get());
        if (c->fixture->IsSensor()) triggerSources_.push_back(c.get());
    }
    changes_.fixtures = false;
    changes_.obstacles = true;
}

// ---- who moves a dynamic body --------------------------------------------------------------

void PhysicsWorld::QueueClassify(BodyRecord& rec) {
    if (rec.classifyQueued) return;
    rec.classifyQueued = true;
    classifyQueue_.push_back(&rec);
}

namespace {
int LayerOf(const FixtureShape& shape) { return std::countr_zero(static_cast<unsigned>(shape.category)); }
}  // namespace

void PhysicsWorld::Count(BodyRecord& rec, int sign) {
    if (sign < 0) {
        for (uint8_t layer : rec.countedLayers) --dynamicOnLayer_[layer];
        rec.countedLayers.clear();
        return;
    }
    if (rec.type != RigidbodyType2D::Dynamic) return;
    for (const ColliderRecord* c : rec.colliders)
        if (c->shaped()) rec.countedLayers.push_back(static_cast<uint8_t>(LayerOf(c->shape)));
    for (uint8_t layer : rec.countedLayers) ++dynamicOnLayer_[layer];
}

// Only the queued bodies are looked at again, unless a layer's count of dynamic shapes went
// between none, one and more, which is all another body's decision reads.
void PhysicsWorld::Classify() {
    for (BodyRecord* b : classifyQueue_) {
        Count(*b, -1);
        Count(*b, +1);
    }
    std::array<int, LayerMatrix::kMaxLayers> levels{};
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = std::min(dynamicOnLayer_[i], 2);
    if (levels != levelsSeen_) {
        levelsSeen_ = levels;
        for (auto& b : bodies_) Decide(*b);
    } else {
        for (BodyRecord* b : classifyQueue_) Decide(*b);
    }
    for (BodyRecord* b : classifyQueue_) b->classifyQueued = false;
    classifyQueue_.clear();
    countsChanged_ = false;
}

// A ball is a dynamic body whose only collider is one solid, frictionless circle, and whose layer
// meets no other dynamic body's: nothing but static and kinematic colliders can touch it, its
// centre of mass is the circle's centre and no contact turns it. Two balls on layers that meet
// go to Box2D together.
bool PhysicsWorld::IsBall(const BodyRecord& rec) const {
    if (rec.type != RigidbodyType2D::Dynamic || rec.colliders.size() != 1) return false;
    const ColliderRecord& c = *rec.colliders.front();
    const FixtureShape& shape = c.shape;
    if (!c.shaped() || !shape.circle || shape.sensor || shape.friction != 0) return false;
    const int own = LayerOf(shape);
    for (int layer = 0; layer < LayerMatrix::kMaxLayers; ++layer) {
        if (!layers_.Collide(own, layer)) continue;
        if (dynamicOnLayer_[static_cast<size_t>(layer)] - (layer == own ? 1 : 0) > 0) return false;
    }
    return true;
}

// The stepper moves the balls; Box2D every other body.
void PhysicsWorld::Decide(BodyRecord& rec) {
    const bool ball = IsBall(rec);
    if (!ball) MoveTo(rec, box2d_);
    else if (rec.home == &stepper_) stepper_.Refit(rec);  // its radius, mass or damping may have changed
    else MoveTo(rec, stepper_);
    const bool box2d = rec.type == RigidbodyType2D::Dynamic && !ball;
    if (box2d != rec.movedByBox2D) {
        box2dDynamic_ += box2d ? 1 : -1;
        rec.movedByBox2D = box2d;
    }
}

// Position, angle and velocities go along; the new home makes of the body what it needs.
void PhysicsWorld::MoveTo(BodyRecord& rec, BodyHome& home) {
    if (rec.home == &home) return;
    const BodyHome::Motion motion = rec.home->Release(rec);
    rec.home = &home;
    home.Take(rec, motion);
}

void PhysicsWorld::Step(float dt) {
    for (auto& b : bodies_) SyncBody(*b, dt);
    for (auto& c : colliders_) SyncCollider(*c);
    for (auto& b : bodies_)
        if (b->massDirty) {
            b->massDirty = false;
            b->home->ApplyMass(*b);
        }
    if (!classifyQueue_.empty() || countsChanged_) Classify();
    bool kinematicMoving = false;
    for (auto& b : bodies_) {
        Vector2 force = TakeForce(*b->rigidbody);
        if (force.x != 0 || force.y != 0) b->home->AddForce(*b, force);
        if (b->type == RigidbodyType2D::Kinematic) {
            kinematicMoving =
                kinematicMoving || b->home->Velocity(*b).sqrMagnitude() > 0 || b->home->AngularVelocity(*b) != 0;
        }
    }
    // Fixtures made, changed or removed, or bodies placed: Box2D's pairs need its step.
    const bool worldChanged = changes_.fixtures || changes_.nonDynamicMoved;
    if (changes_.fixtures) RefreshTriggerSources();
    if (changes_.obstacles || sweptObstacles_.StaleFor(dt)) {
        sweptObstacles_.Refresh(obstacles_, dt);
        changes_.obstacles = false;
    }

    stepper_.Step(dt, gravity(), sweptObstacles_.grid(), swept_);
    QueueSweptContacts();
    // With no body of its own to move, Box2D's step would change nothing.
    if (box2dDynamic_ > 0 || kinematicMoving || worldChanged)
        world_->Step(dt, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);

    for (auto& b : bodies_) Pull(*b);
    // Two non-dynamic bodies only start or stop overlapping when one of them moves or a fixture
    // is made, changed or removed.
    if (worldChanged) changes_.nonDynamicMoved = true;
    if (changes_.nonDynamicMoved && (!triggerSources_.empty() || !overlaps_.idle()))
        overlaps_.Update(*world_, triggerSources_, contacts_);
    changes_.nonDynamicMoved = false;
    contacts_.Deliver();
}

void PhysicsWorld::QueueSweptContacts() {
    for (const sweep::SweptContact& c : swept_) {
        ContactEvent e;
        e.a = static_cast<ColliderRecord*>(c.ball);
        e.b = static_cast<ColliderRecord*>(c.obstacle->owner);
        e.trigger = c.trigger;
        e.point = c.point;
        e.normal = -c.normal;  // from A, the ball, toward B
        e.relativeVelocity = c.relativeVelocity;
        contacts_.Add(e);
    }
    swept_.clear();
}

void PhysicsWorld::RecordBeginContact(b2Contact& contact) {
    b2Fixture& fa = *contact.GetFixtureA();
    b2Fixture& fb = *contact.GetFixtureB();
    ContactEvent e;
    e.a = ColliderOf(fa);
    e.b = ColliderOf(fb);
    e.trigger = fa.IsSensor() || fb.IsSensor();
    if (!e.trigger) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        int n = contact.GetManifold()->pointCount;
        b2Vec2 point(0, 0);
        for (int i = 0; i < n; ++i) point += manifold.points[i];
        if (n > 0) point *= 1.0f / static_cast<float>(n);
        e.point = FromB2(point);
        e.normal = FromB2(manifold.normal);
        e.relativeVelocity = FromB2(fa.GetBody()->GetLinearVelocityFromWorldPoint(point) -
                                    fb.GetBody()->GetLinearVelocityFromWorldPoint(point));
    }
    contacts_.Add(e);
}

std::optional<CastHit2D> PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                                  int layer) const {
    return box2d::CircleCast(*world_, layers_, origin, radius, direction, distance, layer);
}

}  // namespace bs::box2d
