#pragma once
// Trigger pairs between two non-dynamic bodies, which Box2D never turns into contacts.
#include <cstdint>
#include <vector>

class b2World;

namespace bs::box2d {

struct ColliderRecord;
class ContactQueue;

/// Finds, after each step, the trigger pairs Box2D cannot report: a trigger fixture on a
/// kinematic or static body against a fixture of another non-dynamic body, at least one of the
/// two bodies kinematic and their layers colliding. A pair is queued once when it starts to
/// overlap and is remembered (by collider ids) until it no longer does.
class TriggerOverlaps {
public:
    /// Tests every trigger of `sources` (fixtures on non-dynamic bodies) and queues new pairs.
    void Update(b2World& world, const std::vector<ColliderRecord*>& sources, ContactQueue& out);
    /// True when no pair is remembered from the last update.
    bool idle() const { return previous_.empty(); }

    /// An overlapping pair; the key is (lower id << 32 | higher id).
    struct Pair {
        uint64_t key;
        ColliderRecord* a;
        ColliderRecord* b;
    };

private:
    std::vector<Pair> found_;
    std::vector<uint64_t> previous_, current_;
};

}  // namespace bs::box2d
