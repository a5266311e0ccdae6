// One physics step of a full play area, through Physics2D and through a bare b2World with the
// same bodies. The layer's cost is the ratio of the two medians.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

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

// Ten seconds of play per repetition, so both runs see the same stretch of the simulation.
BENCHMARK(BM_StepThroughPhysics2D)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBareBox2D)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

/// Console output plus the medians, for the ratio printed at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medians_[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const {
        auto layer = medians_.find("BM_StepThroughPhysics2D");
        auto bare = medians_.find("BM_StepBareBox2D");
        if (layer == medians_.end() || bare == medians_.end() || bare->second <= 0) return;
        std::printf("median CPU per step: Physics2D %.1f us, bare Box2D %.1f us\n", layer->second, bare->second);
        std::printf("ratio of medians: %.3f\n", layer->second / bare->second);
    }

private:
    std::map<std::string, double> medians_;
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
