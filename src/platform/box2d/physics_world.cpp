#include "platform/box2d/physics_world.h"

#include "platform/box2d/circle_cast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include <box2d/box2d.h>

#include "platform/base/log.h"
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

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

ColliderRecord* RecordOf(b2Fixture& f) { return reinterpret_cast<ColliderRecord*>(f.GetUserData().pointer); }

struct PhysicsSettings {
    Vector2 gravity;
    int stepThreads = 1;
};

PhysicsSettings ReadSettings(const BuildSettings& build) {
    auto fail = [](const std::string& field, const std::string& what) {
        throw DataError::At("build.json", "", field, what);
    };
    PhysicsSettings settings;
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

PhysicsWorld::PhysicsWorld(const BuildSettings& build) : layers_(build) {
    PhysicsSettings settings = ReadSettings(build);
    world_ = std::make_unique<b2World>(ToB2(settings.gravity));
    stepper_.setThreads(settings.stepThreads);
    listener_ = std::make_unique<BeginContactRecorder>(*this);
    world_->SetContactListener(listener_.get());
    // Static and kinematic bodies are teleported to their transforms; a sleeping body would
    // never notice one arriving on top of it.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the module must not reach into freed records.
    for (auto& b : bodies_) {
        b->rigidbody->record_ = nullptr;
        b->rigidbody->physics_ = nullptr;
    }
    for (auto& c : colliders_) {
        c->collider->record_ = nullptr;
        c->collider->physics_ = nullptr;
    }
    world_->SetContactListener(nullptr);
    world_.reset();
}

Vector2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::setGravity(Vector2 g) { world_->SetGravity(ToB2(g)); }
int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }
int PhysicsWorld::contactCount() const { return world_->GetContactCount(); }

Placement BodyRecord::CaptureChain(const GameObject& object) {
    chain.Capture(object, nullptr);
    hasParent = object.parent() != nullptr;
    if (!hasParent) return Placement::Of(object);
    parent = Placement::Of(*object.parent());
    return Placement::Within(object, parent);
}

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.record_) return;
    GameObject& object = rb.gameObject();
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rb;
    Placement p = rec->CaptureChain(object);
    rec->scale = p.scale;

    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = ToB2(p.position);
    def.angle = p.rotation * kDegToRad;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.linearDamping = std::max(0.0f, rb.linearDrag);
    def.angularDamping = std::max(0.0f, rb.angularDrag);
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.freezeRotation;
    def.bullet = rb.continuous && rb.bodyType == RigidbodyType2D::Dynamic;
    // Enabled by Classify when Box2D is to move it; a ball never enters Box2D's broad phase.
    def.enabled = rb.bodyType != RigidbodyType2D::Dynamic;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->body = world_->CreateBody(&def);
    if (!rec->body) {
        Log::Error("Box2D refused a body for \"" + object.path() + "\" (world locked)");
        return;
    }
    rec->lastPosition = p.position;
    rec->lastAngle = def.angle;
    rec->type = rb.bodyType;
    rec->mass = rb.mass;
    rec->gravityScale = rb.gravityScale;
    rec->linearDrag = rb.linearDrag;
    rec->angularDrag = rb.angularDrag;
    rec->freezeRotation = rb.freezeRotation;
    rec->continuous = rb.continuous;
    rec->index = bodies_.size();
    rb.record_ = rec.get();
    BodyRecord& added = *rec;
    bodies_.push_back(std::move(rec));
    if (rb.bodyType != RigidbodyType2D::Dynamic) sourcesDirty_ = true;
    QueueClassify(added);
    // Colliders already enabled below (or beside) it may belong to it now.
    for (Collider2D* c : object.GetComponentsInChildren<Collider2D>(true))
        if (c->record_) c->record_->needsResolve = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    BodyRecord* rec = rb.record_;
    if (!rec) return;
    // The fixtures go with the body; the colliders find their next body before the next step.
    for (ColliderRecord* c : rec->colliders) {
        c->attached = nullptr;
        c->fixture = nullptr;
        c->built = false;
        c->needsResolve = true;
    }
    if (rec->swept()) DropSlot(*rec);
    Count(*rec, -1);
    countsChanged_ = true;
    if (rec->movedByBox2D) --box2dDynamic_;
    if (rec->classifyQueued) std::erase(classifyQueue_, rec);
    // A ball's body is outside Box2D's broad phase: taking it away changes nothing there.
    if (rec->type != RigidbodyType2D::Dynamic || rec->body->IsEnabled()) sourcesDirty_ = true;
    world_->DestroyBody(rec->body);
    rb.record_ = nullptr;
    SwapRemove(bodies_, *rec);
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.record_) return;
    LayerMatrix::Check(c.gameObject());
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &c;
    if (c.shape_ == Collider2D::Shape::Box) rec->box = static_cast<const BoxCollider2D*>(&c);
    else rec->circle = static_cast<const CircleCollider2D*>(&c);
    rec->id = nextColliderId_++;
    rec->index = colliders_.size();
    c.record_ = rec.get();
    colliders_.push_back(std::move(rec));
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    ColliderRecord* rec = c.record_;
    if (!rec) return;
    contacts_.Forget(rec);
    ReleaseFixture(*rec);
    c.record_ = nullptr;
    SwapRemove(colliders_, *rec);
}

void PhysicsWorld::ReleaseFixture(ColliderRecord& rec) {
    // What balls meet, or what Box2D's own bodies meet, changes only with fixtures of its bodies.
    if (rec.isObstacle || (rec.fixture && rec.fixture->GetBody()->IsEnabled())) sourcesDirty_ = true;
    if (rec.attached) {
        BodyRecord& body = *rec.attached;
        QueueClassify(body);
        if (rec.fixture) {
            body.body->DestroyFixture(rec.fixture);
            body.massDirty = true;
        }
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
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->record_) return rb->record_;
    return nullptr;
}

// ---- the sync before a step --------------------------------------------------------------

void PhysicsWorld::SyncBody(BodyRecord& rec, float dt) {
    Rigidbody2D& rb = *rec.rigidbody;
    b2Body& body = *rec.body;
    // Any field that decides or shapes a ball's motion asks for a new look at who moves it.
    if (rb.bodyType != rec.type) {
        if (rec.swept()) ToBox2D(rec);
        body.SetType(ToB2(rb.bodyType));
        if (rb.bodyType != RigidbodyType2D::Dynamic && !body.IsEnabled()) body.SetEnabled(true);
        rec.type = rb.bodyType;
        rec.continuous = !rb.continuous;  // bullet follows the type
        rec.massDirty = true;
        sourcesDirty_ = true;
        QueueClassify(rec);
        obstaclesDirty_ = true;
    }
    if (rb.continuous != rec.continuous) {
        body.SetBullet(rb.continuous && rb.bodyType == RigidbodyType2D::Dynamic);
        rec.continuous = rb.continuous;
    }
    if (rb.gravityScale != rec.gravityScale) {
        body.SetGravityScale(rb.gravityScale);
        rec.gravityScale = rb.gravityScale;
        QueueClassify(rec);
    }
    if (rb.linearDrag != rec.linearDrag) {
        body.SetLinearDamping(std::max(0.0f, rb.linearDrag));
        rec.linearDrag = rb.linearDrag;
        QueueClassify(rec);
    }
    if (rb.angularDrag != rec.angularDrag) {
        body.SetAngularDamping(std::max(0.0f, rb.angularDrag));
        rec.angularDrag = rb.angularDrag;
        QueueClassify(rec);
    }
    if (rb.freezeRotation != rec.freezeRotation) {
        if (rec.swept()) ToBox2D(rec);  // the turn goes to Box2D, which resets it
        body.SetFixedRotation(rb.freezeRotation);  // resets the mass data
        rec.freezeRotation = rb.freezeRotation;
        rec.massDirty = true;
        QueueClassify(rec);
    }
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
        if (rec.swept()) {
            sweep::SweptBall& ball = stepper_.at(rec.slot);
            if (p.position.x != PositionOf(rec).x || p.position.y != PositionOf(rec).y || angle != ball.angle) {
                ball.angle = angle;
                ball.center = p.position + RotateDegrees(rec.localCenter, p.rotation);
            }
        } else {
            b2Vec2 position = ToB2(p.position);
            if (position != body.GetPosition() || angle != body.GetAngle()) {
                body.SetTransform(position, angle);
                if (rec.type != RigidbodyType2D::Dynamic) {
                    nonDynamicMoved_ = true;
                    obstaclesDirty_ = true;
                }
            }
        }
        rec.lastPosition = p.position;
        rec.lastAngle = angle;
    }
    if (rb.hasMoveTarget_) {
        rb.hasMoveTarget_ = false;
        if (rec.type == RigidbodyType2D::Kinematic && dt > 0) {
            rec.velocityBeforeMove = FromB2(body.GetLinearVelocity());
            rec.moving = true;
            body.SetLinearVelocity(ToB2((rb.moveTarget_ - FromB2(body.GetPosition())) / dt));
            obstaclesDirty_ = true;
        }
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
                nonDynamicMoved_ = true;
                obstaclesDirty_ = true;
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

    b2Body* body = rec.Body();
    if (rec.fixture) {
        body->DestroyFixture(rec.fixture);
        rec.fixture = nullptr;
    }
    rec.shape = wanted;
    rec.built = true;
    if (!wanted.Degenerate()) rec.fixture = wanted.Create(*body, rec);
    if (rec.attached) {
        rec.attached->massDirty = true;
        QueueClassify(*rec.attached);
    }
    if (body->IsEnabled() || !rec.attached || rec.attached->type != RigidbodyType2D::Dynamic) sourcesDirty_ = true;
}

void PhysicsWorld::ApplyMass(BodyRecord& rec) {
    rec.massDirty = false;
    b2Body& body = *rec.body;
    if (body.GetType() != b2_dynamicBody) return;
    float mass = rec.mass;
    if (!(mass > 0)) {
        Log::Error("Rigidbody2D on \"" + rec.rigidbody->gameObject().path() + "\": mass " + std::to_string(mass) +
                   " is not positive; using 1 kg");
        mass = 1;
    }
    // Area-weighted centre and inertia from the fixtures, then scaled to the asked-for mass.
    body.ResetMassData();
    b2MassData data;
    body.GetMassData(&data);
    float ratio = data.mass > 0 ? mass / data.mass : 0.0f;
    data.I *= ratio;
    data.mass = mass;
    body.SetMassData(&data);
}

// ---- the step ----------------------------------------------------------------------------

void PhysicsWorld::Pull(BodyRecord& rec) {
    b2Body& body = *rec.body;
    if (rec.moving) {
        body.SetLinearVelocity(ToB2(rec.velocityBeforeMove));
        rec.moving = false;
        obstaclesDirty_ = true;
    }
    if (rec.type == RigidbodyType2D::Static) return;
    const Vector2 p = PositionOf(rec);
    const float angle = AngleOf(rec);
    if (p.x == rec.lastPosition.x && p.y == rec.lastPosition.y && angle == rec.lastAngle) return;
    if (rec.type == RigidbodyType2D::Kinematic) {
        nonDynamicMoved_ = true;
        obstaclesDirty_ = true;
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
    sourcesDirty_ = false;
    obstaclesDirty_ = true;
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
        if (c->fixture) rec.countedLayers.push_back(static_cast<uint8_t>(LayerOf(c->shape)));
    for (uint8_t layer : rec.countedLayers) ++dynamicOnLayer_[layer];
}

// A ball is a dynamic body whose only collider is one solid, frictionless circle, and whose layer
// meets no other dynamic body's: nothing but static and kinematic colliders can touch it, its
// centre of mass is the circle's centre and no contact turns it. The stepper moves those; Box2D
// moves every other dynamic body. Two balls on layers that meet go to Box2D together.
//
// Only the queued bodies are looked at again, unless a layer's count of dynamic fixtures went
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

void PhysicsWorld::Decide(BodyRecord& rec) {
    bool ball = false;
    if (rec.type == RigidbodyType2D::Dynamic && rec.colliders.size() == 1) {
        const ColliderRecord& c = *rec.colliders.front();
        const FixtureShape& shape = c.shape;
        ball = c.fixture && shape.circle && !shape.sensor && shape.friction == 0;
        const int own = LayerOf(shape);
        for (int layer = 0; ball && layer < LayerMatrix::kMaxLayers; ++layer) {
            if (!layers_.Collide(own, layer)) continue;
            if (dynamicOnLayer_[static_cast<size_t>(layer)] - (layer == own ? 1 : 0) > 0) ball = false;
        }
    }
    if (ball) {
        if (rec.swept()) FillBall(rec, stepper_.at(rec.slot));
        else ToStepper(rec);
    } else if (rec.swept()) {
        ToBox2D(rec);
    }
    if (rec.type == RigidbodyType2D::Dynamic && !ball && !rec.body->IsEnabled()) rec.body->SetEnabled(true);
    const bool box2d = rec.type == RigidbodyType2D::Dynamic && !ball;
    if (box2d != rec.movedByBox2D) {
        box2dDynamic_ += box2d ? 1 : -1;
        rec.movedByBox2D = box2d;
        sourcesDirty_ = true;  // its fixtures came into or left Box2D's broad phase
    }
}

void PhysicsWorld::FillBall(const BodyRecord& rec, sweep::SweptBall& ball) const {
    const ColliderRecord& c = *rec.colliders.front();
    const b2Body& body = *rec.body;
    ball.radius = c.shape.radius;
    ball.mass = body.GetMass();
    ball.invMass = ball.mass > 0 ? 1.0f / ball.mass : 0.0f;
    ball.gravityScale = rec.gravityScale;
    ball.linearDamping = std::max(0.0f, rec.linearDrag);
    ball.angularDamping = std::max(0.0f, rec.angularDrag);
    ball.restitution = c.shape.restitution;
    ball.category = c.shape.category;
    ball.mask = c.shape.mask;
    ball.body = const_cast<BodyRecord*>(&rec);
    ball.collider = const_cast<ColliderRecord*>(&c);
}

void PhysicsWorld::ToStepper(BodyRecord& rec) {
    b2Body& body = *rec.body;
    if (body.IsEnabled()) body.SetEnabled(false);
    sweep::SweptBall ball;
    ball.center = FromB2(body.GetWorldCenter());
    ball.velocity = FromB2(body.GetLinearVelocity());
    ball.angle = body.GetAngle();
    ball.angularVelocity = body.GetAngularVelocity();
    FillBall(rec, ball);
    rec.localCenter = FromB2(body.GetLocalCenter());
    rec.slot = stepper_.Add(std::move(ball));
}

void PhysicsWorld::ToBox2D(BodyRecord& rec) {
    const sweep::SweptBall& ball = stepper_.at(rec.slot);
    b2Body& body = *rec.body;
    body.SetTransform(ToB2(PositionOf(rec)), ball.angle);
    body.SetLinearVelocity(ToB2(ball.velocity));
    body.SetAngularVelocity(ball.angularVelocity);
    DropSlot(rec);
}

void PhysicsWorld::DropSlot(BodyRecord& rec) {
    if (void* moved = stepper_.Remove(rec.slot)) static_cast<BodyRecord*>(moved)->slot = rec.slot;
    rec.slot = BodyRecord::kNoSlot;
}

// ---- body state ------------------------------------------------------------------------------

Vector2 PhysicsWorld::VelocityOf(const BodyRecord& rec) const {
    return rec.swept() ? stepper_.at(rec.slot).velocity : FromB2(rec.body->GetLinearVelocity());
}

void PhysicsWorld::SetVelocityOf(BodyRecord& rec, Vector2 v) {
    if (rec.swept()) {
        stepper_.at(rec.slot).velocity = v;
        return;
    }
    rec.body->SetLinearVelocity(ToB2(v));
    if (rec.type == RigidbodyType2D::Kinematic) obstaclesDirty_ = true;
}

float PhysicsWorld::AngularVelocityOf(const BodyRecord& rec) const {
    return rec.swept() ? stepper_.at(rec.slot).angularVelocity : rec.body->GetAngularVelocity();
}

void PhysicsWorld::SetAngularVelocityOf(BodyRecord& rec, float w) {
    if (rec.swept()) {
        stepper_.at(rec.slot).angularVelocity = w;
        return;
    }
    rec.body->SetAngularVelocity(w);
    if (rec.type == RigidbodyType2D::Kinematic) obstaclesDirty_ = true;
}

Vector2 PhysicsWorld::PositionOf(const BodyRecord& rec) const {
    if (!rec.swept()) return FromB2(rec.body->GetPosition());
    const sweep::SweptBall& ball = stepper_.at(rec.slot);
    if (rec.localCenter.x == 0 && rec.localCenter.y == 0) return ball.center;
    return ball.center - FromB2(b2Mul(b2Rot(ball.angle), ToB2(rec.localCenter)));
}

float PhysicsWorld::AngleOf(const BodyRecord& rec) const {
    return rec.swept() ? stepper_.at(rec.slot).angle : rec.body->GetAngle();
}

void PhysicsWorld::Step(float dt) {
    for (auto& b : bodies_) SyncBody(*b, dt);
    for (auto& c : colliders_) SyncCollider(*c);
    for (auto& b : bodies_)
        if (b->massDirty) ApplyMass(*b);
    if (!classifyQueue_.empty() || countsChanged_) Classify();
    bool kinematicMoving = false;
    for (auto& b : bodies_) {
        Rigidbody2D& rb = *b->rigidbody;
        if (rb.pendingForce_.x != 0 || rb.pendingForce_.y != 0) {
            // Box2D clears forces after every step, which makes it a force for one step.
            if (b->swept()) stepper_.at(b->slot).force += rb.pendingForce_;
            else if (b->type == RigidbodyType2D::Dynamic) b->body->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
            rb.pendingForce_ = {};
        }
        if (b->type == RigidbodyType2D::Kinematic) {
            const b2Body& body = *b->body;
            kinematicMoving = kinematicMoving || body.GetLinearVelocity().LengthSquared() > 0 || body.GetAngularVelocity() != 0;
        }
    }
    // Fixtures made, changed or removed, or bodies placed: Box2D's pairs need its step.
    const bool worldChanged = sourcesDirty_ || nonDynamicMoved_;
    if (sourcesDirty_) RefreshTriggerSources();
    if (obstaclesDirty_ || sweptObstacles_.StaleFor(dt)) {
        sweptObstacles_.Refresh(obstacles_, dt);
        obstaclesDirty_ = false;
    }

    stepper_.Step(dt, gravity(), Physics2D::kRestitutionThreshold, sweptObstacles_.grid(), swept_);
    QueueSweptContacts();
    // With no body of its own to move, Box2D's step would change nothing.
    if (box2dDynamic_ > 0 || kinematicMoving || worldChanged)
        world_->Step(dt, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);

    for (auto& b : bodies_) Pull(*b);
    // Two non-dynamic bodies only start or stop overlapping when one of them moves or a fixture
    // is made, changed or removed.
    if (worldChanged) nonDynamicMoved_ = true;
    if (nonDynamicMoved_ && (!triggerSources_.empty() || !overlaps_.idle()))
        overlaps_.Update(*world_, triggerSources_, contacts_);
    nonDynamicMoved_ = false;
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
    e.a = RecordOf(fa);
    e.b = RecordOf(fb);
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
