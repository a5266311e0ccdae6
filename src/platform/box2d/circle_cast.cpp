#include "platform/box2d/circle_cast.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/box2d/collider_record.h"
#include "platform/box2d/layer_matrix.h"

namespace bs::box2d {

namespace {

struct Candidate {
    float entry;  // distance along the sweep where the circle reaches the fixture's box
    b2Fixture* fixture;
};

// Where a ray enters a box grown by the radius (slab test), within [0, length]; negative for a miss.
float EntryDistance(const b2AABB& box, float r, b2Vec2 p, b2Vec2 d, float length) {
    float lo = 0, hi = length;
    const float mins[2] = {box.lowerBound.x - r, box.lowerBound.y - r};
    const float maxs[2] = {box.upperBound.x + r, box.upperBound.y + r};
    const float ps[2] = {p.x, p.y}, ds[2] = {d.x, d.y};
    for (int i = 0; i < 2; ++i) {
        if (std::abs(ds[i]) < 1e-9f) {
            if (ps[i] < mins[i] || ps[i] > maxs[i]) return -1;
            continue;
        }
        float t1 = (mins[i] - ps[i]) / ds[i], t2 = (maxs[i] - ps[i]) / ds[i];
        if (t1 > t2) std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        if (lo > hi) return -1;
    }
    return lo;
}

class Gather : public b2QueryCallback {
public:
    Gather(const LayerMatrix& layers, int layer, float r, b2Vec2 p, b2Vec2 d, float length)
        : layers_(layers), layer_(layer), r_(r), p_(p), d_(d), length_(length) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (fixture->IsSensor()) return true;
        const auto* record = reinterpret_cast<const ColliderRecord*>(fixture->GetUserData().pointer);
        if (!record || !layers_.Collide(layer_, record->fields.layer)) return true;
        float entry = EntryDistance(fixture->GetAABB(0), r_, p_, d_, length_);
        if (entry >= 0) found.push_back({entry, fixture});
        return true;
    }
    std::vector<Candidate> found;

private:
    const LayerMatrix& layers_;
    int layer_;
    float r_;
    b2Vec2 p_, d_;
    float length_;
};

}  // namespace

std::optional<CastHit2D> CircleCast(const b2World& world, const LayerMatrix& layers, Vector2 origin, float radius,
                                    Vector2 direction, float distance, int layer) {
    const float dirLength = std::hypot(direction.x, direction.y);
    if (dirLength <= 0 || distance <= 0 || radius <= 0) return std::nullopt;
    const b2Vec2 d{direction.x / dirLength, direction.y / dirLength};
    const b2Vec2 p{origin.x, origin.y};
    const b2Vec2 end = p + distance * d;
    b2AABB sweep;
    sweep.lowerBound = b2Vec2(std::min(p.x, end.x) - radius, std::min(p.y, end.y) - radius);
    sweep.upperBound = b2Vec2(std::max(p.x, end.x) + radius, std::max(p.y, end.y) + radius);
    Gather gather(layers, layer, radius, p, d, distance);
    world.QueryAABB(&gather, sweep);
    // Nearest box first: a fixture whose grown box starts beyond the best hit cannot beat it.
    std::sort(gather.found.begin(), gather.found.end(),
              [](const Candidate& a, const Candidate& b) { return a.entry < b.entry; });

    b2CircleShape circle;
    circle.m_radius = radius;
    b2ShapeCastInput input;
    input.proxyB.Set(&circle, 0);
    input.transformB.Set(p, 0);
    input.translationB = distance * d;
    std::optional<CastHit2D> best;
    for (const Candidate& c : gather.found) {
        if (best && c.entry > best->distance) break;
        b2Fixture* f = c.fixture;
        input.proxyA.Set(f->GetShape(), 0);
        input.transformA = f->GetBody()->GetTransform();
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &input)) continue;
        const float at = out.lambda * distance;
        if (best && at >= best->distance) continue;
        CastHit2D hit;
        hit.distance = at;
        hit.centroid = {p.x + d.x * at, p.y + d.y * at};
        hit.point = {out.point.x, out.point.y};
        // From the surface towards the circle's centre, whichever way Box2D's normal points.
        Vector2 n{hit.centroid.x - hit.point.x, hit.centroid.y - hit.point.y};
        float nl = std::hypot(n.x, n.y);
        hit.normal = nl > 1e-6f ? Vector2{n.x / nl, n.y / nl} : Vector2{-d.x, -d.y};
        // Already touching at the start and moving away (a cast leaving a bounce): no hit.
        if (at <= b2_linearSlop && hit.normal.x * d.x + hit.normal.y * d.y >= 0) continue;
        hit.collider = reinterpret_cast<const ColliderRecord*>(f->GetUserData().pointer)->collider;
        best = hit;
    }
    return best;
}

}  // namespace bs::box2d
