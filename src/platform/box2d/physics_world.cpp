#include "platform/box2d/physics_world.h"

#include "platform/box2d/circle_cast.h"

#include <algorithm>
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

Vector2 ReadGravity(const BuildSettings& build) {
    auto fail = [](const std::string& field, const std::string& what) {
        throw DataError::At("build.json", "", field, what);
    };
    auto physics = build.extra.find("physics");
    if (physics == build.extra.end()) return {0, 0};
    if (!physics->is_object()) fail("physics", "expected an object such as {\"gravity\": [0, 0]}");
    Vector2 g;
    for (auto it = physics->begin(); it != physics->end(); ++it) {
        if (it.key() != "gravity") fail("physics." + it.key(), "unknown physics setting (known: gravity)");
        const auto& v = it.value();
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail("physics.gravity", "expected [x, y] in units/s²");
        g = {v[0].get<float>(), v[1].get<float>()};
    }
    return g;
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
    world_ = std::make_unique<b2World>(ToB2(ReadGravity(build)));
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

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    if (rb.record_) return;
    GameObject& object = rb.gameObject();
    Placement p = Placement::Of(object);
    auto rec = std::make_unique<BodyRecord>();
    rec->rigidbody = &rb;
    rec->chain.Capture(object, nullptr);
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
    bodies_.push_back(std::move(rec));
    sourcesDirty_ = true;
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
    world_->DestroyBody(rec->body);
    rb.record_ = nullptr;
    SwapRemove(bodies_, *rec);
    sourcesDirty_ = true;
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
    if (rec.attached) {
        BodyRecord& body = *rec.attached;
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
    sourcesDirty_ = true;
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
    if (rb.bodyType != rec.type) {
        body.SetType(ToB2(rb.bodyType));
        rec.type = rb.bodyType;
        rec.continuous = !rb.continuous;  // bullet follows the type
        rec.massDirty = true;
        sourcesDirty_ = true;
    }
    if (rb.continuous != rec.continuous) {
        body.SetBullet(rb.continuous && rb.bodyType == RigidbodyType2D::Dynamic);
        rec.continuous = rb.continuous;
    }
    if (rb.gravityScale != rec.gravityScale) {
        body.SetGravityScale(rb.gravityScale);
        rec.gravityScale = rb.gravityScale;
    }
    if (rb.linearDrag != rec.linearDrag) {
        body.SetLinearDamping(std::max(0.0f, rb.linearDrag));
        rec.linearDrag = rb.linearDrag;
    }
    if (rb.angularDrag != rec.angularDrag) {
        body.SetAngularDamping(std::max(0.0f, rb.angularDrag));
        rec.angularDrag = rb.angularDrag;
    }
    if (rb.freezeRotation != rec.freezeRotation) {
        body.SetFixedRotation(rb.freezeRotation);  // resets the mass data
        rec.freezeRotation = rb.freezeRotation;
        rec.massDirty = true;
    }
    if (rb.mass != rec.mass) {
        rec.mass = rb.mass;
        rec.massDirty = true;
    }

    const GameObject& object = rb.gameObject();
    if (rec.chain.Changed(object, nullptr)) {
        Placement p = Placement::Of(object);
        rec.chain.Capture(object, nullptr);
        if (p.scale.x != rec.scale.x || p.scale.y != rec.scale.y) {
            rec.scale = p.scale;
            ++rec.scaleVersion;
        }
        b2Vec2 position = ToB2(p.position);
        float angle = p.rotation * kDegToRad;
        if (position != body.GetPosition() || angle != body.GetAngle()) {
            body.SetTransform(position, angle);
            if (rec.type != RigidbodyType2D::Dynamic) nonDynamicMoved_ = true;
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
    if (rec.attached) rec.attached->massDirty = true;
    sourcesDirty_ = true;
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
    }
    if (rec.type == RigidbodyType2D::Static) return;
    const b2Vec2& p = body.GetPosition();
    float angle = body.GetAngle();
    if (p.x == rec.lastPosition.x && p.y == rec.lastPosition.y && angle == rec.lastAngle) return;
    if (rec.type == RigidbodyType2D::Kinematic) nonDynamicMoved_ = true;
    GameObject& object = rec.rigidbody->gameObject();
    Transform& t = object.transform;
    if (!object.parent()) {
        t.setLocalPosition({p.x, p.y, t.localPosition().z});
        if (angle != rec.lastAngle) t.setLocalRotation(angle / kDegToRad);
    } else {
        // Only x and y come from the body; the local depth stays as it is.
        Vector3 local = object.parent()->transform.InverseTransformPoint({p.x, p.y, 0});
        t.setLocalPosition({local.x, local.y, t.localPosition().z});
        if (angle != rec.lastAngle) t.setRotation(angle / kDegToRad);
    }
    rec.chain.RecaptureFirst(object);
    rec.lastPosition = {p.x, p.y};
    rec.lastAngle = angle;
}

void PhysicsWorld::RefreshTriggerSources() {
    triggerSources_.clear();
    for (auto& c : colliders_)
        if (c->fixture && c->fixture->IsSensor() && c->fixture->GetBody()->GetType() != b2_dynamicBody)
            triggerSources_.push_back(c.get());
    sourcesDirty_ = false;
}

void PhysicsWorld::Step(float dt) {
    for (auto& b : bodies_) SyncBody(*b, dt);
    for (auto& c : colliders_) SyncCollider(*c);
    for (auto& b : bodies_) {
        if (b->massDirty) ApplyMass(*b);
        Rigidbody2D& rb = *b->rigidbody;
        if (rb.pendingForce_.x != 0 || rb.pendingForce_.y != 0) {
            // Box2D clears forces after every step, which makes it a force for one step.
            if (b->type == RigidbodyType2D::Dynamic) b->body->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
            rb.pendingForce_ = {};
        }
    }

    world_->Step(dt, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);

    for (auto& b : bodies_) Pull(*b);
    // Two non-dynamic bodies only start or stop overlapping when one of them moves or a fixture
    // is made, changed or removed (which also marks the trigger sources dirty).
    if (sourcesDirty_) nonDynamicMoved_ = true;
    if (sourcesDirty_) RefreshTriggerSources();
    if (nonDynamicMoved_ && (!triggerSources_.empty() || !overlaps_.idle()))
        overlaps_.Update(*world_, triggerSources_, contacts_);
    nonDynamicMoved_ = false;
    contacts_.Deliver();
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
