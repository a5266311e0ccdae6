#include "platform/box2d/box2d_home.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <box2d/box2d.h>

#include "platform/box2d/b2_conversions.h"
#include "platform/box2d/body_record.h"
#include "platform/box2d/collider_record.h"
#include "platform/box2d/world_changes.h"
#include "platform/scene/game_object.h"

namespace bs::box2d {

namespace {

b2BodyType B2Type(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

bool Bullet(const BodyRecord& body) { return body.continuous && body.type == RigidbodyType2D::Dynamic; }

}  // namespace

void Box2DHome::Take(BodyRecord& body, const Motion& motion) {
    b2BodyDef def;
    def.type = B2Type(body.type);
    def.position = ToB2(motion.position);
    def.angle = motion.angle;
    def.linearVelocity = ToB2(motion.velocity);
    def.angularVelocity = motion.angularVelocity;
    def.linearDamping = std::max(0.0f, body.linearDrag);
    def.angularDamping = std::max(0.0f, body.angularDrag);
    def.gravityScale = body.gravityScale;
    def.fixedRotation = body.freezeRotation;
    def.bullet = Bullet(body);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
    body.body = world_.CreateBody(&def);
    // Box2D refuses only inside its own step, where nothing of ours adds bodies.
    if (!body.body)
        throw std::logic_error("Box2D refused a body for \"" + body.rigidbody->gameObject().path() + "\" (world locked)");
    for (ColliderRecord* c : body.colliders)
        if (c->shaped()) c->fixture = c->shape.Create(*body.body, *c);
    body.massDirty = false;
    ApplyMass(body);
    // Set after the mass, which moves the centre and with it Box2D's velocity.
    body.body->SetLinearVelocity(def.linearVelocity);
    body.body->SetAngularVelocity(def.angularVelocity);
    changes_.fixtures = true;
}

BodyHome::Motion Box2DHome::Release(BodyRecord& body) {
    b2Body& b = *body.body;
    Motion motion{FromB2(b.GetPosition()), b.GetAngle(), FromB2(b.GetLinearVelocity()), b.GetAngularVelocity()};
    for (ColliderRecord* c : body.colliders) c->fixture = nullptr;  // destroyed with the body
    world_.DestroyBody(body.body);
    body.body = nullptr;
    changes_.fixtures = true;
    return motion;
}

Vector2 Box2DHome::Velocity(const BodyRecord& body) const { return FromB2(body.body->GetLinearVelocity()); }

void Box2DHome::SetVelocity(BodyRecord& body, Vector2 v) {
    body.body->SetLinearVelocity(ToB2(v));
    if (body.type == RigidbodyType2D::Kinematic) changes_.obstacles = true;
}

float Box2DHome::AngularVelocity(const BodyRecord& body) const { return body.body->GetAngularVelocity(); }

void Box2DHome::SetAngularVelocity(BodyRecord& body, float w) {
    body.body->SetAngularVelocity(w);
    if (body.type == RigidbodyType2D::Kinematic) changes_.obstacles = true;
}

BodyHome::Pose Box2DHome::PoseOf(const BodyRecord& body) const {
    return {FromB2(body.body->GetPosition()), body.body->GetAngle()};
}

void Box2DHome::Place(BodyRecord& body, const Placement& placement, float angle) {
    b2Body& b = *body.body;
    const b2Vec2 position = ToB2(placement.position);
    if (position == b.GetPosition() && angle == b.GetAngle()) return;
    b.SetTransform(position, angle);
    if (body.type != RigidbodyType2D::Dynamic) {
        changes_.nonDynamicMoved = true;
        changes_.obstacles = true;
    }
}

void Box2DHome::AddForce(BodyRecord& body, Vector2 force) {
    // Box2D clears forces after every step, which makes it a force for one step.
    if (body.type == RigidbodyType2D::Dynamic) body.body->ApplyForceToCenter(ToB2(force), true);
}

void Box2DHome::ApplyFields(BodyRecord& body) {
    // Each setter leaves an unchanged value as it is; the type goes first, as the others' meaning
    // follows it.
    b2Body& b = *body.body;
    b.SetType(B2Type(body.type));
    b.SetBullet(Bullet(body));
    b.SetGravityScale(body.gravityScale);
    b.SetLinearDamping(std::max(0.0f, body.linearDrag));
    b.SetAngularDamping(std::max(0.0f, body.angularDrag));
    b.SetFixedRotation(body.freezeRotation);  // resets the mass data when it changes
}

void Box2DHome::ApplyMass(BodyRecord& body) {
    b2Body& b = *body.body;
    if (b.GetType() != b2_dynamicBody) return;
    const float mass = body.UsableMass();
    b.ResetMassData();
    b2MassData data;
    b.GetMassData(&data);
    float ratio = data.mass > 0 ? mass / data.mass : 0.0f;
    data.I *= ratio;
    data.mass = mass;
    b.SetMassData(&data);
}

void Box2DHome::Reshape(ColliderRecord& collider) {
    b2Body& b = *collider.Body();
    if (collider.fixture) {
        b.DestroyFixture(collider.fixture);
        collider.fixture = nullptr;
    }
    if (collider.shaped()) collider.fixture = collider.shape.Create(b, collider);
    changes_.fixtures = true;
}

void Box2DHome::Unshape(ColliderRecord& collider) {
    if (!collider.fixture) return;
    collider.Body()->DestroyFixture(collider.fixture);
    collider.fixture = nullptr;
}

}  // namespace bs::box2d
