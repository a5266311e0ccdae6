// One physics step of a full play area: through Physics2D, through the ball stepper alone, through
// a bare b2World with the same bodies, and the direct sweep of the same balls that no stepper can
// beat. The stepper's cost per ball and step is held against that sweep's.
#include <benchmark/benchmark.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "platform/sweep/ball_stepper.h"
#include "platform/sweep/obstacle.h"
#include "platform/sweep/obstacle_grid.h"

namespace bs {

/// The trivial receiver of every contact of the benchmark scene.
class ContactCounter : public Component {
    BS_COMPONENT(ContactCounter, Component)
public:
    static void Describe(TypeBuilder<ContactCounter>&) {}
    void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
    void OnTriggerEnter2D(Collider2D&) override { ++hits; }
    int hits = 0;
};

BS_REGISTER_COMPONENT(ContactCounter)

namespace {

constexpr float kWidth = 5.4f, kHeight = 9.6f, kWall = 0.2f;
constexpr int kRows = 9, kColumns = 7, kBalls = 300;
constexpr float kBrickWidth = 0.71f, kBrickHeight = 0.4f, kBallRadius = 0.09f, kBallSpeed = 12;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 10;

struct Box {
    Vector2 center, size;
};
struct Ball {
    Vector2 position, velocity;
};

/// The same scene for both runs: walls, bricks, and balls from a fixed seed.
struct Layout {
    std::vector<Box> walls, bricks;
    std::vector<Ball> balls;
    Layout() {
        walls = {{{-(kWidth + kWall) / 2, 0}, {kWall, kHeight + 2 * kWall}},
                 {{(kWidth + kWall) / 2, 0}, {kWall, kHeight + 2 * kWall}},
                 {{0, -(kHeight + kWall) / 2}, {kWidth + 2 * kWall, kWall}},
                 {{0, (kHeight + kWall) / 2}, {kWidth + 2 * kWall, kWall}}};
        const float pitch = kWidth / kColumns;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                bricks.push_back({{-kWidth / 2 + pitch * (static_cast<float>(c) + 0.5f), 4.0f - 0.5f * static_cast<float>(r)},
                                  {kBrickWidth, kBrickHeight}});
        std::mt19937 rng(20240601);
        std::uniform_real_distribution<float> x(-kWidth / 2 + 0.2f, kWidth / 2 - 0.2f), y(-kHeight / 2 + 0.2f, -0.5f),
            angle(0, 2 * 3.14159265f);
        for (int i = 0; i < kBalls; ++i) {
            float a = angle(rng);
            Vector2 p{x(rng), y(rng)};
            balls.push_back({p, Vector2{std::cos(a), std::sin(a)} * kBallSpeed});
        }
    }
};

BuildSettings Settings() {
    BuildSettings s;
    s.layers = {"Default", "Ball", "Brick"};
    s.ignoredCollisions = {{"Ball", "Ball"}};
    return s;
}

std::vector<ContactCounter*> BuildLayerScene(const Layout& layout) {
    std::vector<ContactCounter*> counters;
    auto box = [&](const std::string& name, const Box& b, int layer) {
        GameObject& o = GameObject::Create(name);
        o.layer = layer;
        o.transform.setLocalPosition(b.center);
        o.AddComponent<BoxCollider2D>().size = b.size;
        counters.push_back(&o.AddComponent<ContactCounter>());
    };
    for (const Box& w : layout.walls) box("Wall", w, 0);
    for (const Box& b : layout.bricks) box("Brick", b, 2);
    for (const Ball& b : layout.balls) {
        GameObject& root = GameObject::Create("Ball");
        root.tag = "Ball";
        root.layer = 1;
        root.transform.setLocalPosition(b.position);
        root.AddComponent<Rigidbody2D>().setVelocity(b.velocity);
        GameObject& child = GameObject::Create("Collider", &root);
        child.layer = 1;
        child.AddComponent<CircleCollider2D>().radius = kBallRadius;
        counters.push_back(&child.AddComponent<ContactCounter>());
    }
    return counters;
}

void BM_StepThroughPhysics2D(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::error);
    Layout layout;
    Engine engine(Settings());
    engine.AddModule(std::make_unique<Physics2D>());
    Physics2D& physics = *engine.module<Physics2D>();
    std::vector<ContactCounter*> counters = BuildLayerScene(layout);
    for (int i = 0; i < kWarmUpSteps; ++i) physics.PhysicsStep(kStep);
    int before = 0;
    for (const ContactCounter* c : counters) before += c->hits;
    for (auto _ : state) physics.PhysicsStep(kStep);
    int after = 0;
    for (const ContactCounter* c : counters) after += c->hits;
    state.counters["bodies"] = physics.bodyCount();
    // Each contact reaches both sides.
    state.counters["contacts/step"] = static_cast<double>(after - before) / 2 / static_cast<double>(state.iterations());
}

void BM_StepBareBox2D(benchmark::State& state) {
    Layout layout;
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    const uint16_t wallBits = 1 << 0, ballBits = 1 << 1, brickBits = 1 << 2;
    auto box = [&](const Box& b, uint16_t category) {
        b2BodyDef def;
        def.position.Set(b.center.x, b.center.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(b.size.x / 2, b.size.y / 2);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0;
        fd.restitution = 1;
        fd.restitutionThreshold = Physics2D::kRestitutionThreshold;
        fd.filter.categoryBits = category;
        body->CreateFixture(&fd);
    };
    for (const Box& w : layout.walls) box(w, wallBits);
    for (const Box& b : layout.bricks) box(b, brickBits);
    for (const Ball& b : layout.balls) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.bullet = true;
        def.angularDamping = 0.05f;
        def.position.Set(b.position.x, b.position.y);
        def.linearVelocity.Set(b.velocity.x, b.velocity.y);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = kBallRadius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.friction = 0;
        fd.restitution = 1;
        fd.restitutionThreshold = Physics2D::kRestitutionThreshold;
        fd.filter.categoryBits = ballBits;
        fd.filter.maskBits = static_cast<uint16_t>(0xFFFF & ~ballBits);
        body->CreateFixture(&fd);
        b2MassData mass;
        body->GetMassData(&mass);
        mass.I /= mass.mass;
        mass.mass = 1;
        body->SetMassData(&mass);
    }
    for (int i = 0; i < kWarmUpSteps; ++i)
        world.Step(kStep, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
    for (auto _ : state) world.Step(kStep, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
    state.counters["bodies"] = world.GetBodyCount();
}

// ---- the lower bound -----------------------------------------------------------------------
// The same balls against the same boxes with nothing but the motion: a uniform grid of the boxes,
// each ball swept to the exact time of impact against the boxes its path crosses, reflected
// about the normal at the contact point, up to four impacts a step. No contacts are recorded and
// nothing else moves: what a stepper made for balls cannot go below.

struct AxisBox {
    Vector2 min, max;
};

/// Boxes binned into square cells; a box sits in every cell its bounds touch.
class BoxGrid {
public:
    BoxGrid(const std::vector<AxisBox>& boxes, float cell) : boxes_(boxes), cell_(cell) {
        lo_ = boxes.front().min;
        Vector2 hi = boxes.front().max;
        for (const AxisBox& b : boxes) {
            lo_ = {std::min(lo_.x, b.min.x), std::min(lo_.y, b.min.y)};
            hi = {std::max(hi.x, b.max.x), std::max(hi.y, b.max.y)};
        }
        columns_ = static_cast<int>((hi.x - lo_.x) / cell) + 1;
        rows_ = static_cast<int>((hi.y - lo_.y) / cell) + 1;
        cells_.resize(static_cast<size_t>(columns_ * rows_));
        for (size_t i = 0; i < boxes.size(); ++i) ForCells(boxes[i].min, boxes[i].max, [&](std::vector<int>& c) { c.push_back(static_cast<int>(i)); });
        stamp_.assign(boxes.size(), 0);
    }
    template <class F>
    void ForCells(Vector2 min, Vector2 max, F&& f) {
        int x0 = std::clamp(static_cast<int>((min.x - lo_.x) / cell_), 0, columns_ - 1);
        int x1 = std::clamp(static_cast<int>((max.x - lo_.x) / cell_), 0, columns_ - 1);
        int y0 = std::clamp(static_cast<int>((min.y - lo_.y) / cell_), 0, rows_ - 1);
        int y1 = std::clamp(static_cast<int>((max.y - lo_.y) / cell_), 0, rows_ - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) f(cells_[static_cast<size_t>(y * columns_ + x)]);
    }
    /// Each box near [min, max] once.
    template <class F>
    void Near(Vector2 min, Vector2 max, F&& f) {
        ++query_;
        ForCells(min, max, [&](std::vector<int>& c) {
            for (int i : c)
                if (stamp_[static_cast<size_t>(i)] != query_) {
                    stamp_[static_cast<size_t>(i)] = query_;
                    f(boxes_[static_cast<size_t>(i)]);
                }
        });
    }

private:
    const std::vector<AxisBox>& boxes_;
    float cell_;
    Vector2 lo_;
    int columns_ = 0, rows_ = 0;
    std::vector<std::vector<int>> cells_;
    std::vector<unsigned> stamp_;
    unsigned query_ = 0;
};

/// First t in [0, 1] at which a circle of radius r leaving p along d touches the box, with the
/// normal at the contact point; p outside the box grown by r.
bool SweepCircleBox(Vector2 p, Vector2 d, float r, const AxisBox& b, float& t, Vector2& n) {
    float enter = 0, leave = 1;
    int axis = -1;
    const float from[2] = {p.x, p.y}, dir[2] = {d.x, d.y}, lo[2] = {b.min.x - r, b.min.y - r}, hi[2] = {b.max.x + r, b.max.y + r};
    for (int a = 0; a < 2; ++a) {
        if (dir[a] == 0) {
            if (from[a] < lo[a] || from[a] > hi[a]) return false;
            continue;
        }
        float t1 = (lo[a] - from[a]) / dir[a], t2 = (hi[a] - from[a]) / dir[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = a;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;
    Vector2 q = p + d * enter;
    bool outX = q.x < b.min.x || q.x > b.max.x, outY = q.y < b.min.y || q.y > b.max.y;
    if (!(outX && outY)) {
        t = enter;
        n = axis == 0 ? Vector2{d.x > 0 ? -1.0f : 1.0f, 0} : Vector2{0, d.y > 0 ? -1.0f : 1.0f};
        return true;
    }
    Vector2 corner{q.x < b.min.x ? b.min.x : b.max.x, q.y < b.min.y ? b.min.y : b.max.y};
    Vector2 m = p - corner;
    float qa = d.x * d.x + d.y * d.y, qb = m.x * d.x + m.y * d.y, qc = m.x * m.x + m.y * m.y - r * r;
    float disc = qb * qb - qa * qc;
    if (qb >= 0 || disc < 0) return false;
    t = qc / (-qb + std::sqrt(disc));
    if (t > 1) return false;
    n = (m + d * t) / r;
    return true;
}

void BM_DirectSweepLowerBound(benchmark::State& state) {
    Layout layout;
    std::vector<AxisBox> boxes;
    for (const std::vector<Box>* list : {&layout.walls, &layout.bricks})
        for (const Box& b : *list) boxes.push_back({b.center - b.size * 0.5f, b.center + b.size * 0.5f});
    BoxGrid grid(boxes, 0.8f);
    std::vector<Ball> balls = layout.balls;
    long long impacts = 0;
    auto step = [&] {
        for (Ball& ball : balls) {
            float left = 1;
            for (int hit = 0; hit < 4 && left > 0; ++hit) {
                Vector2 d = ball.velocity * (kStep * left);
                Vector2 end = ball.position + d;
                Vector2 lo{std::min(ball.position.x, end.x) - kBallRadius, std::min(ball.position.y, end.y) - kBallRadius};
                Vector2 hi{std::max(ball.position.x, end.x) + kBallRadius, std::max(ball.position.y, end.y) + kBallRadius};
                float best = 1;
                Vector2 normal;
                bool found = false;
                grid.Near(lo, hi, [&](const AxisBox& b) {
                    float t;
                    Vector2 n;
                    if (SweepCircleBox(ball.position, d, kBallRadius, b, t, n) && t < best) {
                        best = t;
                        normal = n;
                        found = true;
                    }
                });
                ball.position = ball.position + d * best;
                left -= left * best;
                if (!found) break;
                ++impacts;
                float vn = ball.velocity.x * normal.x + ball.velocity.y * normal.y;
                if (vn < 0) ball.velocity = ball.velocity - normal * (2 * vn);
            }
        }
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    impacts = 0;
    for (auto _ : state) step();
    state.counters["balls"] = static_cast<double>(balls.size());
    state.counters["impacts/step"] = static_cast<double>(impacts) / static_cast<double>(state.iterations());
}

// The ball stepper with its grid and nothing around it: no transforms to read or write, no
// contacts delivered.
void BM_BallStepperAlone(benchmark::State& state) {
    Layout layout;
    std::vector<sweep::Obstacle> boxes;
    for (const std::vector<Box>* list : {&layout.walls, &layout.bricks})
        for (const Box& b : *list) {
            sweep::Obstacle o;
            o.center = b.center;
            o.half = b.size * 0.5f;
            o.restitution = 1;
            o.id = static_cast<uint32_t>(boxes.size() + 1);
            boxes.push_back(o);
        }
    std::vector<const sweep::Obstacle*> all;
    for (const sweep::Obstacle& o : boxes) all.push_back(&o);
    sweep::ObstacleGrid grid;
    grid.Build(all, kStep);
    sweep::BallStepper stepper;
    for (const Ball& b : layout.balls) {
        sweep::SweptBall ball;
        ball.center = b.position;
        ball.velocity = b.velocity;
        ball.radius = kBallRadius;
        ball.gravityScale = 0;
        stepper.Add(ball);
    }
    std::vector<sweep::SweptContact> contacts;
    for (int i = 0; i < kWarmUpSteps; ++i) stepper.Step(kStep, {0, 0}, Physics2D::kRestitutionThreshold, grid, contacts);
    size_t found = 0;
    for (auto _ : state) {
        contacts.clear();
        stepper.Step(kStep, {0, 0}, Physics2D::kRestitutionThreshold, grid, contacts);
        found += contacts.size();
    }
    state.counters["balls"] = static_cast<double>(stepper.size());
    state.counters["contacts/step"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// ---- the narrow phase: one ball against one box ---------------------------------------------
// Every ball of the layout against every box within reach of its step, as the stepper meets
// them: the stepper's own analytic sweep, and Box2D's time of impact (conservative advancement
// over its distance routine) for the same pairs.

struct SweepPair {
    Vector2 from, travel;
    const sweep::Obstacle* box;
};

struct NarrowPhasePairs {
    std::vector<sweep::Obstacle> boxes;
    std::vector<SweepPair> pairs;
    NarrowPhasePairs() {
        Layout layout;
        for (const std::vector<Box>* list : {&layout.walls, &layout.bricks})
            for (const Box& b : *list) {
                sweep::Obstacle o;
                o.center = b.center;
                o.half = b.size * 0.5f;
                boxes.push_back(o);
            }
        for (const Ball& ball : layout.balls) {
            Vector2 d = ball.velocity * kStep;
            for (const sweep::Obstacle& o : boxes) {
                Vector2 n;
                // Near enough to matter and clear of it, as the stepper sweeps them.
                float s = o.Separation(ball.position, kBallRadius, n);
                if (s > 1e-4f && s < d.magnitude() + 0.2f) pairs.push_back({ball.position, d, &o});
            }
        }
    }
};

void BM_NarrowPhaseStepperSweep(benchmark::State& state) {
    NarrowPhasePairs set;
    int hits = 0;
    for (auto _ : state)
        for (const SweepPair& p : set.pairs) {
            float t;
            Vector2 n;
            hits += p.box->Sweep(p.from, p.travel, kBallRadius, t, n);
        }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.pairs.size()));
    state.counters["pairs"] = static_cast<double>(set.pairs.size());
}

void BM_NarrowPhaseBox2DTimeOfImpact(benchmark::State& state) {
    NarrowPhasePairs set;
    int hits = 0;
    b2Vec2 ballCentre(0, 0);
    for (auto _ : state)
        for (const SweepPair& p : set.pairs) {
            b2Vec2 corners[4] = {{-p.box->half.x, -p.box->half.y}, {p.box->half.x, -p.box->half.y},
                                 {p.box->half.x, p.box->half.y}, {-p.box->half.x, p.box->half.y}};
            b2TOIInput in;
            in.proxyA.Set(corners, 4, 0);
            in.proxyB.Set(&ballCentre, 1, kBallRadius);
            in.sweepA.localCenter.SetZero();
            in.sweepA.c0 = in.sweepA.c = b2Vec2(p.box->center.x, p.box->center.y);
            in.sweepA.a0 = in.sweepA.a = 0;
            in.sweepA.alpha0 = 0;
            in.sweepB.localCenter.SetZero();
            in.sweepB.c0 = b2Vec2(p.from.x, p.from.y);
            in.sweepB.c = b2Vec2(p.from.x + p.travel.x, p.from.y + p.travel.y);
            in.sweepB.a0 = in.sweepB.a = 0;
            in.sweepB.alpha0 = 0;
            in.tMax = 1;
            b2TOIOutput out;
            b2TimeOfImpact(&out, &in);
            hits += out.state == b2TOIOutput::e_touching;
        }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.pairs.size()));
    state.counters["pairs"] = static_cast<double>(set.pairs.size());
}

BENCHMARK(BM_NarrowPhaseStepperSweep)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NarrowPhaseBox2DTimeOfImpact)->Iterations(2000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Ten seconds of play per repetition, so both runs see the same stretch of the simulation.
BENCHMARK(BM_DirectSweepLowerBound)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BallStepperAlone)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepThroughPhysics2D)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBareBox2D)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

/// Console output plus the medians, for the ratio printed at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") {
                medians_[r.run_name.function_name] = r.GetAdjustedCPUTime();
                if (auto it = r.counters.find("items_per_second"); it != r.counters.end())
                    rates_[r.run_name.function_name] = it->second;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const {
        auto median = [&](const char* name) {
            auto it = medians_.find(name);
            return it == medians_.end() ? 0.0 : it->second;
        };
        auto rate = [&](const char* name) {
            auto it = rates_.find(name);
            return it == rates_.end() ? 0.0 : it->second;
        };
        const double layer = median("BM_StepThroughPhysics2D"), bare = median("BM_StepBareBox2D");
        const double stepper = median("BM_BallStepperAlone"), bound = median("BM_DirectSweepLowerBound");
        if (layer > 0 && bare > 0)
            std::printf("median CPU per step: Physics2D %.1f us, bare Box2D %.1f us, ratio %.3f\n", layer, bare, layer / bare);
        const double sweepPairs = rate("BM_NarrowPhaseStepperSweep"), toiPairs = rate("BM_NarrowPhaseBox2DTimeOfImpact");
        if (sweepPairs > 0 && toiPairs > 0)
            std::printf("one ball against one box: the stepper's sweep %.1f ns, Box2D's time of impact %.1f ns\n",
                        1e9 / sweepPairs, 1e9 / toiPairs);
        if (stepper > 0 && bound > 0) {
            const double perBall = 1000.0 / kBalls;  // us per step to ns per ball and step
            std::printf("per ball and step: the stepper alone %.0f ns, through Physics2D %.0f ns, the direct sweep %.0f ns; "
                        "stepper / direct sweep %.2f (at most 5)\n",
                        stepper * perBall, layer * perBall, bound * perBall, stepper / bound);
        }
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> rates_;
};

}  // namespace
}  // namespace bs

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bs::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
