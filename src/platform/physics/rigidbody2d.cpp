/*
 * Lets a body component be used with or without a backend body behind it. While record_ is set,
 * velocity, position and rotation are read from the body; otherwise they come from the component's
 * own fields or its transform. The component works in degrees and the body in radians, so angles
 * are converted at each crossing.
 */
#include <string>

#include "platform/physics/physics2d.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_body.h"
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
    // Velocities set before enabling are handed over here; the record_ test keeps a repeated call
    // from making a second body.
    if (physics_ && !record_) physics_->backend().AddBody(*this, velocity_, angularVelocity_ * kDegToRad);
}

// The body is removed first, while physics_ still leads to the backend; the resets then keep old
// motion, force and target out of the next enable.
void Rigidbody2D::OnDisable() {
    if (record_ && physics_) physics_->backend().RemoveBody(*this);
    physics_ = nullptr;
    velocity_ = {};
    angularVelocity_ = 0;
    pendingForce_ = {};
    hasMoveTarget_ = false;
}

Vector2 Rigidbody2D::velocity() const { return record_ ? record_->velocity() : velocity_; }

void Rigidbody2D::setVelocity(Vector2 v) {
    velocity_ = v;
    if (record_) record_->setVelocity(v);
}

float Rigidbody2D::angularVelocity() const { return record_ ? record_->angularVelocity() / kDegToRad : angularVelocity_; }

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (record_) record_->setAngularVelocity(degreesPerSecond * kDegToRad);
}

// Only adds to a sum, which the backend collects and zeroes through TakeForce.
void Rigidbody2D::AddForce(Vector2 force) { pendingForce_ += force; }

Vector2 Rigidbody2D::position() const { return record_ ? record_->position() : transform().position().xy(); }

float Rigidbody2D::rotation() const { return record_ ? record_->angle() / kDegToRad : transform().rotation(); }

void Rigidbody2D::MovePosition(Vector2 target) {
    if (record_ && bodyType == RigidbodyType2D::Kinematic) {
        // One target is kept, so a later call before the step replaces it.
        moveTarget_ = target;
        hasMoveTarget_ = true;
        return;
    }
    // Anything else is placed at once; the sync pushes the new transform before the step.
    Vector3 p = transform().position();
    // Keeps the object's z, since the target has only x and y.
    transform().setPosition({target.x, target.y, p.z});
}

}  // namespace bs
