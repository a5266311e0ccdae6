#include "platform/box2d/trigger_overlaps.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/box2d/collider_record.h"
#include "platform/box2d/contact_queue.h"

namespace bs::box2d {

namespace {

ColliderRecord* RecordOf(b2Fixture& f) { return reinterpret_cast<ColliderRecord*>(f.GetUserData().pointer); }

// Broad-phase candidates of one trigger, kept when the narrow phase agrees.
class OverlapQuery final : public b2QueryCallback {
public:
    OverlapQuery(ColliderRecord& source, std::vector<TriggerOverlaps::Pair>& found) : source_(source), found_(found) {}

    bool ReportFixture(b2Fixture* other) override {
        const b2Fixture& mine = *source_.fixture;
        const b2Body& body = *mine.GetBody();
        const b2Body& otherBody = *other->GetBody();
        if (&otherBody == &body || otherBody.GetType() == b2_dynamicBody) return true;  // Box2D's job
        if (body.GetType() != b2_kinematicBody && otherBody.GetType() != b2_kinematicBody) return true;
        const b2Filter& fa = mine.GetFilterData();
        const b2Filter& fb = other->GetFilterData();
        if ((fa.maskBits & fb.categoryBits) == 0 || (fb.maskBits & fa.categoryBits) == 0) return true;
        if (!b2TestOverlap(mine.GetShape(), 0, other->GetShape(), 0, body.GetTransform(), otherBody.GetTransform()))
            return true;
        ColliderRecord* hit = RecordOf(*other);
        uint64_t lo = std::min(source_.id, hit->id), hi = std::max(source_.id, hit->id);
        found_.push_back({lo << 32 | hi, &source_, hit});
        return true;
    }

private:
    ColliderRecord& source_;
    std::vector<TriggerOverlaps::Pair>& found_;
};

}  // namespace

void TriggerOverlaps::Update(b2World& world, const std::vector<ColliderRecord*>& sources, ContactQueue& out) {
    found_.clear();
    for (ColliderRecord* source : sources) {
        const b2Fixture& f = *source->fixture;
        b2AABB box;
        f.GetShape()->ComputeAABB(&box, f.GetBody()->GetTransform(), 0);
        OverlapQuery query(*source, found_);
        world.QueryAABB(&query, box);
    }
    // Two triggers find each other twice; creation order of the colliders decides the order.
    std::stable_sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    found_.erase(std::unique(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 found_.end());
    current_.clear();
    for (const Pair& p : found_) {
        current_.push_back(p.key);
        if (!std::binary_search(previous_.begin(), previous_.end(), p.key))
            out.Add(ContactEvent{p.a, p.b, true, {}, {}, {}});
    }
    previous_.swap(current_);
}

}  // namespace bs::box2d
