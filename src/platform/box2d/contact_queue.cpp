#include "platform/box2d/contact_queue.h"

#include "platform/box2d/body_record.h"
#include "platform/box2d/collider_record.h"
#include "platform/scene/game_object.h"

namespace bs::box2d {

void ContactQueue::Forget(const ColliderRecord* record) {
    for (ContactEvent& e : events_) {
        if (e.a == record) e.a = nullptr;
        if (e.b == record) e.b = nullptr;
    }
}

void ContactQueue::Deliver() {
    // Index loops: Forget may rewrite entries while callbacks run, nothing is added meanwhile.
    for (size_t i = 0; i < events_.size(); ++i) {
        DeliverSide(i, true);
        DeliverSide(i, false);
    }
    events_.clear();
}

void ContactQueue::DeliverSide(size_t index, bool toA) {
    auto self = [&] { return toA ? events_[index].a : events_[index].b; };
    auto other = [&] { return toA ? events_[index].b : events_[index].a; };
    ColliderRecord* me = self();
    ColliderRecord* them = other();
    if (!me || !them) return;
    // An object awaiting destruction still exists until the flush and hears every contact
    // of the step; only a collider really gone (Forget) stops delivery.
    GameObject& object = me->collider->gameObject();

    const ContactEvent& e = events_[index];
    const bool trigger = e.trigger;
    Collision2D collision;
    Collider2D& otherCollider = *them->collider;
    if (!trigger) {
        collision.collider = &otherCollider;
        collision.otherCollider = me->collider;
        collision.gameObject = &otherCollider.gameObject();
        collision.rigidbody = them->attached ? them->attached->rigidbody : nullptr;
        collision.point = e.point;
        collision.normal = toA ? -e.normal : e.normal;
        collision.relativeVelocity = toA ? e.relativeVelocity : -e.relativeVelocity;
    }
    // Components added by a callback wait for the next contact.
    const size_t count = object.components().size();
    for (size_t k = 0; k < count; ++k) {
        Component* c = object.components()[k].get();
        if (!c->isActiveAndEnabled()) continue;
        if (trigger) c->OnTriggerEnter2D(otherCollider);
        else c->OnCollisionEnter2D(collision);
        // Either collider gone means this object or the other one may be gone too.
        if (!self() || !other()) return;
    }
}

}  // namespace bs::box2d
