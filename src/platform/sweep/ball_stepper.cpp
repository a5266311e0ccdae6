#include "platform/sweep/ball_stepper.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sweep/obstacle.h"
#include "platform/sweep/obstacle_grid.h"
#include "platform/sweep/step_workers.h"

namespace bs::sweep {

struct StepScratch {
    std::vector<const Obstacle*> candidates;
    std::vector<SweptContact> contacts;
    std::vector<uint32_t> inside;   // triggers overlapped where the current segment starts
    std::vector<uint32_t> reached;  // and where it ends
};

namespace {

constexpr float kMaxRotation = 0.5f * 3.14159265358979323846f;
// Rounds of bounces at one instant against the colliders touched there (a ball wedged between
// two); still approaching one after them, the ball waits for the next step.
constexpr int kMaxRounds = 8;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

bool Contains(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The velocity as Box2D's island solver integrates it (gravity, the step's force, damping), then
// its translation cap; the turn as damping and the rotation cap leave it. Contacts never turn a
// ball (no friction, the normal through the centre). Returns the step's velocity.
Vector2 Accelerate(SweptBall& b, float dt, Vector2 gravity) {
    Vector2 v = b.velocity + (gravity * (b.gravityScale * b.mass) + b.force) * (dt * b.invMass);
    v = v * (1.0f / (1.0f + dt * b.linearDamping));
    b.force = {};
    float w = b.angularVelocity * (1.0f / (1.0f + dt * b.angularDamping));
    Vector2 travel = v * dt;
    if (travel.sqrMagnitude() > BallStepper::kMaxTranslation * BallStepper::kMaxTranslation)
        v = v * (BallStepper::kMaxTranslation / travel.magnitude());
    if (w * dt * w * dt > kMaxRotation * kMaxRotation) w *= kMaxRotation / std::fabs(w * dt);
    b.angularVelocity = w;
    b.angle += dt * w;
    return v;
}

// The obstacles within reach of the ball along `d` from `from`, that its layers meet.
void Gather(const ObstacleGrid& grid, const SweptBall& b, Vector2 from, Vector2 d, std::vector<const Obstacle*>& out) {
    const float reach = b.radius + BallStepper::kContactSlop;
    out.clear();
    Vector2 lo{std::min(from.x, from.x + d.x) - reach, std::min(from.y, from.y + d.y) - reach};
    Vector2 hi{std::max(from.x, from.x + d.x) + reach, std::max(from.y, from.y + d.y) + reach};
    grid.Query(lo, hi, b.category, b.mask, out);
}

// The ball's way through one step among the obstacles near it: swept to each impact, bounced
// off, swept on with the rest of the step. Contacts are numbered in the order it makes them.
class Flight {
public:
    Flight(const ObstacleGrid& grid, float threshold, SweptBall& ball, StepScratch& scratch, Vector2 velocity, float dt)
        : grid_(grid), threshold_(threshold), b_(ball), s_(scratch), r_(ball.radius), p_(ball.center), v_(velocity),
          left_(dt), embedded_(!ball.solidsInside.empty()) {}

    // Sweeps and bounces until the step is used up, the ball is wedged or out of impacts; then
    // leaves the ball where it got to.
    void Run() {
        s_.inside.swap(b_.triggersInside);  // given back at the end
        int impacts = 0;
        for (bool first = true;; first = false) {
            const Vector2 d = v_ * left_;
            if (!first) Gather(grid_, b_, p_, d, s_.candidates);
            SortById(s_.candidates);
            const Hit hit = FirstSolid();
            CrossTriggers(hit.t);
            p_ += d * hit.t;
            elapsed_ += left_ * hit.t;
            left_ -= left_ * hit.t;
            if (!hit.obstacle) break;
            const bool wedged = BounceAtImpact();
            // Wedged, or out of impacts for this step: it keeps its place until the next one.
            if (wedged || ++impacts >= BallStepper::kMaxImpacts || left_ <= 0) break;
        }
        if (embedded_) NoteOverlaps();
        b_.triggersInside.swap(s_.inside);
        b_.center = p_;
        b_.velocity = v_;
    }

private:
    struct Hit {
        float t = 1;  // fraction of what is left of the step
        const Obstacle* obstacle = nullptr;
    };

    // In id order, so that bounces at one instant never depend on how the broad phase is laid
    // out (a handful each: insertion sort).
    static void SortById(std::vector<const Obstacle*>& candidates) {
        for (size_t i = 1; i < candidates.size(); ++i)
            for (size_t j = i; j > 0 && candidates[j]->id < candidates[j - 1]->id; --j)
                std::swap(candidates[j], candidates[j - 1]);
    }

    // The ball at `at`, `elapsed` seconds into the step, as seen from an obstacle that stands
    // still where it started; and its velocity `v` against the obstacle.
    static Vector2 Relative(const Obstacle& o, Vector2 at, float elapsed) { return o.moving ? at - o.velocity * elapsed : at; }
    static Vector2 Against(const Obstacle& o, Vector2 v) { return o.moving ? v - o.velocity : v; }

    void Emit(float time, const Obstacle& o, bool trigger, Vector2 point, Vector2 normal, Vector2 relative) {
        SweptContact c;
        c.time = time;
        c.sequence = b_.sequence;
        c.order = order_++;
        c.trigger = trigger;
        c.ball = b_.collider;
        c.obstacle = &o;
        c.point = point;
        c.normal = normal;
        c.relativeVelocity = relative;
        s_.contacts.push_back(c);
    }

    // The first solid on the way: a touched one approached now, or the earliest sweep. A solid
    // it overlaps without having moved there is reported once, then only a way out is left open.
    Hit FirstSolid() {
        // Copied: the loop's calls could otherwise change them for all the compiler knows.
        const Vector2 p = p_, v = v_;
        const float r = r_, left = left_, elapsed = elapsed_;
        Hit hit;
        for (const Obstacle* o : s_.candidates) {
            if (o->trigger) continue;
            Vector2 at = Relative(*o, p, elapsed);
            Vector2 rel = Against(*o, v);
            Vector2 n;
            float separation = o->Separation(at, r, n);
            if (separation <= BallStepper::kContactSlop) {
                if (separation < -BallStepper::kContactSlop) {
                    // Overlapped without moving there (placed by code, or the collider came to it).
                    embedded_ = true;
                    if (!Contains(b_.solidsInside, o->id)) {
                        b_.solidsInside.push_back(o->id);
                        Emit(elapsed, *o, false, p - n * (r + separation), n, rel);
                    }
                }
                if (Dot(rel, n) < -BallStepper::kApproachSpeed && (hit.t > 0 || o->id < hit.obstacle->id)) hit = {0, o};
                continue;  // otherwise leaving it or sliding along it: nothing to meet
            }
            float t;
            if (o->Sweep(at, rel * left, r, t, n) && (t < hit.t || (hit.obstacle && t == hit.t && o->id < hit.obstacle->id)))
                hit = {t, o};
        }
        return hit;
    }

    // Triggers met on the way up to `hitT`, each reported once per entry; those it ends inside
    // are remembered for the next segment.
    void CrossTriggers(float hitT) {
        const Vector2 p = p_, v = v_;
        const float r = r_, left = left_, elapsed = elapsed_;
        std::vector<uint32_t>& reached = s_.reached;
        reached.clear();
        for (const Obstacle* o : s_.candidates) {
            if (!o->trigger) continue;
            Vector2 at = Relative(*o, p, elapsed);
            Vector2 dd = Against(*o, v) * left;
            Vector2 n;
            bool wasInside = o->Separation(at, r, n) < 0;
            float tIn = 0;
            if (!wasInside && !o->Sweep(at, dd, r, tIn, n)) continue;
            if (tIn > hitT) continue;
            if (!(wasInside && Contains(s_.inside, o->id))) Emit(elapsed + left * tIn, *o, true, {}, {}, {});
            if (o->Separation(at + dd * hitT, r, n) < 0) reached.push_back(o->id);
        }
        s_.inside.swap(reached);
    }

    // The instant of impact: bounces off every collider touched here that the ball moves into,
    // one contact each, with the larger of the two restitutions (none below the threshold),
    // until it moves into none. True when it still does after kMaxRounds rounds: wedged.
    bool BounceAtImpact() {
        const Vector2 p = p_;
        const float r = r_, elapsed = elapsed_;
        Vector2 v = v_;
        std::array<uint32_t, kMaxRounds * 2> met{};
        size_t metCount = 0;
        bool approaching = true;
        for (int round = 0; round < kMaxRounds && approaching; ++round) {
            approaching = false;
            for (const Obstacle* o : s_.candidates) {
                if (o->trigger) continue;
                Vector2 n;
                float separation = o->Separation(Relative(*o, p, elapsed), r, n);
                if (separation > BallStepper::kContactSlop) continue;
                Vector2 rel = Against(*o, v);
                float vn = Dot(rel, n);
                if (vn >= -BallStepper::kApproachSpeed) continue;
                approaching = true;
                bool known = std::find(met.begin(), met.begin() + static_cast<std::ptrdiff_t>(metCount), o->id) !=
                             met.begin() + static_cast<std::ptrdiff_t>(metCount);
                if (!known && metCount < met.size()) met[metCount++] = o->id;
                // An overlapped one was reported when the overlap was found.
                if (!known && !(separation < -BallStepper::kContactSlop && Contains(b_.solidsInside, o->id)))
                    Emit(elapsed, *o, false, p - n * (r + separation), n, rel);
                float e = std::max(b_.restitution, o->restitution);
                v -= n * (vn < -threshold_ ? (1 + e) * vn : vn);
            }
        }
        v_ = v;
        return approaching;
    }

    // Colliders it still overlaps are not reported again while it stays in them.
    void NoteOverlaps() {
        b_.solidsInside.clear();
        for (const Obstacle* o : s_.candidates) {
            Vector2 n;
            if (!o->trigger && o->Separation(Relative(*o, p_, elapsed_), r_, n) < -BallStepper::kContactSlop)
                b_.solidsInside.push_back(o->id);
        }
    }

    const ObstacleGrid& grid_;
    const float threshold_;
    SweptBall& b_;
    StepScratch& s_;
    const float r_;
    Vector2 p_, v_;
    float elapsed_ = 0, left_;
    uint32_t order_ = 0;
    bool embedded_;
};


}  // namespace

BallStepper::BallStepper() { scratch_.push_back(std::make_unique<StepScratch>()); }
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
    while (static_cast<int>(scratch_.size()) < threads) scratch_.push_back(std::make_unique<StepScratch>());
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

void BallStepper::MoveRange(size_t begin, size_t end, StepScratch& scratch) {
    for (size_t i = begin; i < end; ++i) Move(balls_[i], dt_, gravity_, scratch);
}

void BallStepper::Move(SweptBall& b, float dt, Vector2 gravity, StepScratch& s) const {
    const Vector2 v = Accelerate(b, dt, gravity);
    Gather(*obstacles_, b, b.center, v * dt, s.candidates);
    if (s.candidates.empty()) {
        // Nothing within reach of the whole path, the common case: it flies, and overlaps nothing.
        b.center = b.center + v * dt;
        b.velocity = v;
        b.triggersInside.clear();
        b.solidsInside.clear();
        return;
    }
    Flight(*obstacles_, threshold_, b, s, v, dt).Run();
}

}  // namespace bs::sweep
