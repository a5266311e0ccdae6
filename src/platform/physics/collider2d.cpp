/*
 * Ties a collider to its backend record: enabling registers it, disabling or destroying removes
 * it, and record_, which the backend sets and clears, tells whether there is one.
 */
#include <string>

#include "platform/physics/physics2d.h"
#include "platform/physics/physics_backend.h"
#include "platform/scene/game_object.h"

namespace bs {

BS_REGISTER_COMPONENT(Collider2D)

namespace {
std::string NotNegative(float v) { return v >= 0 ? "" : "expected 0 or more"; }
std::string UnitRange(float v) { return v >= 0 && v <= 1 ? "" : "expected 0 (no bounce) to 1 (full bounce)"; }
}  // namespace

void Collider2D::Describe(TypeBuilder<Collider2D>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Field("friction", &Collider2D::friction, NotNegative)
        .Field("bounciness", &Collider2D::bounciness, UnitRange);
}

Collider2D::~Collider2D() {
    // Both are null once a backend that went away first has cut the collider loose.
    if (record_ && physics_) physics_->backend().RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    physics_ = Physics2D::instance();
    if (physics_ && !record_) physics_->backend().AddCollider(*this);
}

void Collider2D::OnDisable() {
    // Must come before physics_ is cleared, as the backend is reached through it.
    if (record_ && physics_) physics_->backend().RemoveCollider(*this);
    physics_ = nullptr;
}

// Starts at the collider's own object and passes over disabled bodies, so an enabled one higher up
// is still found.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

}  // namespace bs
