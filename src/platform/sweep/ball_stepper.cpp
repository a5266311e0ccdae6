#include "platform/sweep/ball_stepper.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sweep/obstacle.h"
#include "platform/sweep/obstacle_grid.h"
#include "platform/sweep/step_workers.h"

namespace bs::sweep {

namespace {

constexpr float kMaxRotation = 0.5f * 3.14159265358979323846f;
// Rounds of bounces at one instant against the colliders touched there (a ball wedged between
// two); still approaching one after them, the ball waits for the next step.
constexpr int kMaxRounds = 8;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

bool Contains(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

struct BallStepper::Scratch {
    std::vector<const Obstacle*> candidates;
    std::vector<SweptContact> contacts;
    std::vector<uint32_t> inside;   // triggers overlapped where the current segment starts
    std::vector<uint32_t> reached;  // and where it ends
};

BallStepper::BallStepper() { scratch_.push_back(std::make_unique<Scratch>()); }
BallStepper::~BallStepper() = default;

size_t BallStepper::Add(SweptBall ball) {
    ball.sequence = nextSequence_++;
    balls_.push_back(std::move(ball));
    return balls_.size() - 1;
}

void* BallStepper::Remove(size_t slot) {
    if (slot + 1 != balls_.size()) {
        balls_[slot] = std::move(balls_.back());
        balls_.pop_back();
        return balls_[slot].body;
    }
    balls_.pop_back();
    return nullptr;
}

void BallStepper::setThreads(int threads) {
    threads = std::max(1, StepWorkers::Clamp(threads));
    if (threads == this->threads()) return;
    workers_.reset();
    if (threads > 1) workers_ = std::make_unique<StepWorkers>(threads - 1);
    while (static_cast<int>(scratch_.size()) < threads) scratch_.push_back(std::make_unique<Scratch>());
}

int BallStepper::threads() const { return workers_ ? workers_->count() + 1 : 1; }

void BallStepper::Step(float dt, Vector2 gravity, float restitutionThreshold, const ObstacleGrid& obstacles,
                       std::vector<SweptContact>& out) {
    if (balls_.empty()) return;
    obstacles_ = &obstacles;
    threshold_ = restitutionThreshold;
    dt_ = dt;
    gravity_ = gravity;
    const int parts = workers_ ? std::min<int>(threads(), static_cast<int>(balls_.size())) : 1;
    const size_t n = balls_.size();
    if (parts <= 1) {
        MoveRange(0, n, *scratch_[0]);
    } else {
        workers_->Run(parts, [&](int part) {
            MoveRange(n * static_cast<size_t>(part) / static_cast<size_t>(parts),
                      n * static_cast<size_t>(part + 1) / static_cast<size_t>(parts), *scratch_[static_cast<size_t>(part)]);
        });
    }
    // Sorted by small keys, then gathered: a contact is eight times a key's size.
    keys_.clear();
    for (int p = 0; p < parts; ++p) {
        const auto& found = scratch_[static_cast<size_t>(p)]->contacts;
        for (uint32_t i = 0; i < found.size(); ++i) keys_.push_back({found[i].time, found[i].order, found[i].sequence, p, i});
    }
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        if (a.time != b.time) return a.time < b.time;
        if (a.sequence != b.sequence) return a.sequence < b.sequence;
        return a.order < b.order;
    });
    for (const Key& k : keys_) out.push_back(scratch_[static_cast<size_t>(k.part)]->contacts[k.index]);
    for (int p = 0; p < parts; ++p) scratch_[static_cast<size_t>(p)]->contacts.clear();
    obstacles_ = nullptr;
}

void BallStepper::MoveRange(size_t begin, size_t end, Scratch& scratch) {
    for (size_t i = begin; i < end; ++i) Move(balls_[i], dt_, gravity_, scratch);
}

void BallStepper::Move(SweptBall& b, float dt, Vector2 gravity, Scratch& s) const {
    // The velocity as Box2D's island solver integrates it, then its translation cap.
    Vector2 v = b.velocity + (gravity * (b.gravityScale * b.mass) + b.force) * (dt * b.invMass);
    v = v * (1.0f / (1.0f + dt * b.linearDamping));
    b.force = {};
    // Contacts never turn it (no friction, the normal through the centre): only damping does.
    float w = b.angularVelocity * (1.0f / (1.0f + dt * b.angularDamping));
    Vector2 travel = v * dt;
    if (travel.sqrMagnitude() > kMaxTranslation * kMaxTranslation) v = v * (kMaxTranslation / travel.magnitude());
    if (w * dt * w * dt > kMaxRotation * kMaxRotation) w *= kMaxRotation / std::fabs(w * dt);
    b.angularVelocity = w;
    b.angle += dt * w;

    const float r = b.radius;
    const float reach = r + kContactSlop;
    Vector2 p = b.center;
    auto near = [&](Vector2 from, Vector2 d) {
        s.candidates.clear();
        Vector2 lo{std::min(from.x, from.x + d.x) - reach, std::min(from.y, from.y + d.y) - reach};
        Vector2 hi{std::max(from.x, from.x + d.x) + reach, std::max(from.y, from.y + d.y) + reach};
        obstacles_->Query(lo, hi, b.category, b.mask, s.candidates);
    };
    near(p, v * dt);
    if (s.candidates.empty()) {
        // Nothing within reach of the whole path, the common case: it flies, and overlaps nothing.
        b.center = p + v * dt;
        b.velocity = v;
        b.triggersInside.clear();
        b.solidsInside.clear();
        return;
    }

    float elapsed = 0, left = dt;
    int impacts = 0;
    uint32_t order = 0;
    bool embedded = !b.solidsInside.empty();
    std::vector<uint32_t>& inside = s.inside;
    std::vector<uint32_t>& reached = s.reached;
    inside.swap(b.triggersInside);  // given back at the end
    auto emit = [&](float time, const Obstacle& o, bool trigger, Vector2 point, Vector2 normal, Vector2 relative) {
        SweptContact c;
        c.time = time;
        c.sequence = b.sequence;
        c.order = order++;
        c.trigger = trigger;
        c.ball = b.collider;
        c.obstacle = &o;
        c.point = point;
        c.normal = normal;
        c.relativeVelocity = relative;
        s.contacts.push_back(c);
    };
    // The ball as seen from an obstacle that stands still at its start placement.
    auto relative = [&](const Obstacle& o, Vector2 at) { return o.moving ? at - o.velocity * elapsed : at; };

    for (bool first = true;; first = false) {
        const Vector2 d = v * left;
        if (!first) near(p, d);
        // In id order, so that bounces at one instant never depend on how the broad phase is laid
        // out (a handful each: insertion sort).
        for (size_t i = 1; i < s.candidates.size(); ++i)
            for (size_t j = i; j > 0 && s.candidates[j]->id < s.candidates[j - 1]->id; --j)
                std::swap(s.candidates[j], s.candidates[j - 1]);

        // The first solid on the way: a touched one approached now, or the earliest sweep.
        float hitT = 1;
        const Obstacle* hit = nullptr;
        for (const Obstacle* o : s.candidates) {
            if (o->trigger) continue;
            Vector2 at = relative(*o, p);
            Vector2 rel = o->moving ? v - o->velocity : v;
            Vector2 n;
            float separation = o->Separation(at, r, n);
            if (separation <= kContactSlop) {
                if (separation < -kContactSlop) {
                    // Overlapped without moving there (placed by code, or the collider came to
                    // it): reported once, then only a way out is left open.
                    embedded = true;
                    if (!Contains(b.solidsInside, o->id)) {
                        b.solidsInside.push_back(o->id);
                        emit(elapsed, *o, false, p - n * (r + separation), n, rel);
                    }
                }
                if (Dot(rel, n) < -kApproachSpeed && (hitT > 0 || o->id < hit->id)) {
                    hitT = 0;
                    hit = o;
                }
                continue;  // otherwise leaving it or sliding along it: nothing to meet
            }
            float t;
            if (o->Sweep(at, rel * left, r, t, n) && (t < hitT || (hit && t == hitT && o->id < hit->id))) {
                hitT = t;
                hit = o;
            }
        }

        // Triggers met on the way there, each reported once per entry.
        reached.clear();
        for (const Obstacle* o : s.candidates) {
            if (!o->trigger) continue;
            Vector2 at = relative(*o, p);
            Vector2 dd = (o->moving ? v - o->velocity : v) * left;
            Vector2 n;
            bool wasInside = o->Separation(at, r, n) < 0;
            float tIn = 0;
            if (!wasInside && !o->Sweep(at, dd, r, tIn, n)) continue;
            if (tIn > hitT) continue;
            if (!(wasInside && Contains(inside, o->id))) emit(elapsed + left * tIn, *o, true, {}, {}, {});
            if (o->Separation(at + dd * hitT, r, n) < 0) reached.push_back(o->id);
        }
        inside.swap(reached);

        p += d * hitT;
        elapsed += left * hitT;
        left -= left * hitT;
        if (!hit) break;

        // The instant of impact: bounce off every collider touched here that the ball moves
        // into, one contact each, until it moves into none.
        std::array<uint32_t, kMaxRounds * 2> met{};
        size_t metCount = 0;
        bool approaching = true;
        for (int round = 0; round < kMaxRounds && approaching; ++round) {
            approaching = false;
            for (const Obstacle* o : s.candidates) {
                if (o->trigger) continue;
                Vector2 n;
                float separation = o->Separation(relative(*o, p), r, n);
                if (separation > kContactSlop) continue;
                Vector2 rel = o->moving ? v - o->velocity : v;
                float vn = Dot(rel, n);
                if (vn >= -kApproachSpeed) continue;
                approaching = true;
                bool known = std::find(met.begin(), met.begin() + static_cast<std::ptrdiff_t>(metCount), o->id) !=
                             met.begin() + static_cast<std::ptrdiff_t>(metCount);
                if (!known && metCount < met.size()) met[metCount++] = o->id;
                // An overlapped one was reported when the overlap was found.
                if (!known && !(separation < -kContactSlop && Contains(b.solidsInside, o->id)))
                    emit(elapsed, *o, false, p - n * (r + separation), n, rel);
                float e = std::max(b.restitution, o->restitution);
                v -= n * (vn < -threshold_ ? (1 + e) * vn : vn);
            }
        }
        // Wedged, or out of impacts for this step: it keeps its place until the next one.
        if (approaching || ++impacts >= kMaxImpacts || left <= 0) break;
    }

    if (embedded) {
        // Colliders it still overlaps are not reported again while it stays in them.
        b.solidsInside.clear();
        for (const Obstacle* o : s.candidates) {
            Vector2 n;
            if (!o->trigger && o->Separation(relative(*o, p), r, n) < -kContactSlop) b.solidsInside.push_back(o->id);
        }
    }
    b.triggersInside.swap(inside);
    b.center = p;
    b.velocity = v;
}

}  // namespace bs::sweep
