#pragma once
// Contacts found during a step, held until the step is over and then delivered to components.
#include <vector>

#include "platform/base/math.h"

namespace bs::box2d {

struct ColliderRecord;

/// A contact that began during the step, from collider A's point of view.
struct ContactEvent {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    /// World contact point (collisions only).
    Vector2 point;
    /// Unit normal from A toward B (collisions only).
    Vector2 normal;
    /// A's velocity minus B's at the point (collisions only).
    Vector2 relativeVelocity;
};

/// The step's contacts in the order they were found. Delivery calls OnTriggerEnter2D or
/// OnCollisionEnter2D on every live component of A's object, then of B's. Callbacks may
/// destroy, deactivate or disable anything: a collider that goes away is forgotten at once
/// (Forget). An object whose destruction is only requested still receives its contacts.
class ContactQueue {
public:
    void Add(const ContactEvent& event) { events_.push_back(event); }
    /// Drops a collider from the pending contacts (it was disabled or destroyed).
    void Forget(const ColliderRecord* record);
    /// Delivers everything queued, then empties the queue.
    void Deliver();
    bool empty() const { return events_.empty(); }

private:
    void DeliverSide(size_t index, bool toA);
    std::vector<ContactEvent> events_;
};

}  // namespace bs::box2d
