#include "platform/scene/transform.h"

#include "platform/scene/game_object.h"

namespace bs {
namespace {
float SafeDivide(float v, float s) { return s == 0.0f ? 0.0f : v / s; }
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 s = lossyScale();
    Vector2 scaled{local.x * s.x, local.y * s.y};
    Vector2 r = RotateDegrees(scaled, rotation());
    Vector3 origin = position();
    return {origin.x + r.x, origin.y + r.y, origin.z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 origin = position();
    Vector2 d = RotateDegrees(Vector2{world.x - origin.x, world.y - origin.y}, -rotation());
    Vector3 s = lossyScale();
    return {SafeDivide(d.x, s.x), SafeDivide(d.y, s.y), world.z - origin.z};
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float worldDegrees) {
    const Transform* p = parent();
    localRotation_ = p ? worldDegrees - p->rotation() : worldDegrees;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    Vector3 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    owner_->SetParent(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform& Transform::GetChild(int index) const { return owner_->children().at(static_cast<size_t>(index))->transform; }

}  // namespace bs
