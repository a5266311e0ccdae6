#include <string>

#include <box2d/box2d.h>

#include "platform/box2d/body_record.h"
#include "platform/box2d/physics_world.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/game_object.h"

namespace bs {

BS_REGISTER_COMPONENT(Rigidbody2D)

namespace {
std::string Positive(float v) { return v > 0 ? "" : "expected a positive mass in kg"; }
std::string NotNegative(float v) { return v >= 0 ? "" : "expected 0 or more"; }
}  // namespace

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("mass", &Rigidbody2D::mass, Positive)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("linearDrag", &Rigidbody2D::linearDrag, NotNegative)
        .Field("angularDrag", &Rigidbody2D::angularDrag, NotNegative)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("continuous", &Rigidbody2D::continuous);
}

Rigidbody2D::~Rigidbody2D() {
    if (record_ && physics_) physics_->backend().RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    physics_ = Physics2D::instance();
    if (physics_) physics_->backend().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (record_ && physics_) physics_->backend().RemoveBody(*this);
    physics_ = nullptr;
    velocity_ = {};
    angularVelocity_ = 0;
    pendingForce_ = {};
    hasMoveTarget_ = false;
}

Vector2 Rigidbody2D::velocity() const {
    if (!record_) return velocity_;
    const b2Vec2& v = record_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vector2 v) {
    velocity_ = v;
    if (record_) record_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    return record_ ? record_->body->GetAngularVelocity() / kDegToRad : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (record_) record_->body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddForce(Vector2 force) { pendingForce_ += force; }

Vector2 Rigidbody2D::position() const {
    if (!record_) return transform().position().xy();
    const b2Vec2& p = record_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return record_ ? record_->body->GetAngle() / kDegToRad : transform().rotation();
}

void Rigidbody2D::MovePosition(Vector2 target) {
    if (record_ && bodyType == RigidbodyType2D::Kinematic) {
        moveTarget_ = target;
        hasMoveTarget_ = true;
        return;
    }
    // Anything else is placed at once; the sync pushes the new transform before the step.
    Vector3 p = transform().position();
    transform().setPosition({target.x, target.y, p.z});
}

}  // namespace bs
