// The real game scene, headless and without drawing: (a) one frame of a full board of nine rows
// with 300 balls in flight, against a bare b2World holding the same bodies; (b) the bot playing
// with 50 balls per volley, in frames per second.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/full_board.h"
#include "platform/audio.h"
#include "platform/build_settings.h"
#include "platform/drawing.h"
#include "platform/input_module.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "flow/score_handler.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "screens/main_menu_gui.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"
#include "shooting/stuck_fixer.h"
#include "shooting/turn_speed.h"

namespace bs {
namespace {

constexpr int kBalls = 300, kBotAmmos = 50;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 10;

std::unique_ptr<Engine> GameEngine() {
    Log::SetMinimumLevel(LogLevel::error);
    Random::Shared().Seed(5);
    auto engine = std::make_unique<Engine>(BuildSettings::Load(Assets::Path("build.json")));
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    engine->AddModule(std::make_unique<InputModule>());
    engine->AddModule(std::make_unique<UISystem>());
    engine->AddModule(std::make_unique<Physics2D>());
    engine->AddModule(std::make_unique<AudioModule>(AudioSettings{.openDevice = false}));
    engine->scenes().LoadIndex(1);
    engine->Frame(kStep);
    return engine;
}

void BuildFullBoard(Engine& engine) { ::bs::BuildFullBoard(engine, kBalls); }

void BM_GameFrameFullBoard(benchmark::State& state) {
    auto engine = GameEngine();
    BuildFullBoard(*engine);
    for (auto _ : state) engine->Frame(kStep);
    state.counters["balls"] = BallsContainer::instance()->childCount();
    state.counters["bodies"] = engine->module<Physics2D>()->bodyCount();
}

// The same board at ×8: eight whole game steps per drawn frame, as a sped-up volley runs.
void BM_GameFrameFullBoardTimes8(benchmark::State& state) {
    auto engine = GameEngine();
    BuildFullBoard(*engine);
    // The board's balls count as a volley; its speed is what the speed button sets.
    TurnSpeed::instance()->speed = 8;
    engine->Frame(kStep);
    unsigned long long steps = engine->frameCount();
    for (auto _ : state) engine->Frame(kStep);
    state.counters["steps"] = static_cast<double>(engine->frameCount() - steps) / static_cast<double>(state.iterations());
}

// The same board drawn by the headless renderer: the native figure the browser page's frame is
// held against.
void BM_GameFrameFullBoardDrawn(benchmark::State& state) {
    auto engine = GameEngine();
    engine->AddModule(Renderer::CreateHeadless(RendererOptions{}));
    BuildFullBoard(*engine);
    for (auto _ : state) engine->Frame(kStep);
    state.counters["balls"] = BallsContainer::instance()->childCount();
}

// What Box2D is given for one collider of the live scene.
struct ShapeCopy {
    bool circle = false, sensor = false;
    Vector2 center, halfSize;
    float radius = 0, friction = 0, restitution = 1;
    int layer = 0;
};
struct BodyCopy {
    b2BodyType type = b2_staticBody;
    Vector2 position, velocity;
    float angleDegrees = 0, mass = 1, linearDamping = 0, angularDamping = 0;
    bool bullet = false, fixedRotation = false;
    std::vector<ShapeCopy> shapes;
};

std::vector<BodyCopy> CopyBodies() {
    std::map<const Object*, BodyCopy> bodies;
    std::vector<BodyCopy> loose;
    for (Scene* scene : Engine::instance().scenes().loaded())
        for (const auto& root : scene->roots())
            for (Collider2D* c : root->GetComponentsInChildren<Collider2D>()) {
                ShapeCopy s;
                Bounds b = c->bounds();
                s.circle = dynamic_cast<CircleCollider2D*>(c) != nullptr;
                s.sensor = c->isTrigger;
                s.center = b.center;
                s.halfSize = b.size * 0.5f;
                s.radius = s.circle ? static_cast<CircleCollider2D*>(c)->worldRadius() : 0;
                s.friction = c->friction;
                s.restitution = c->bounciness;
                s.layer = c->gameObject().layer;
                Rigidbody2D* rb = c->attachedRigidbody();
                if (!rb) {
                    BodyCopy body;
                    body.shapes.push_back(s);
                    loose.push_back(body);
                    continue;
                }
                BodyCopy& body = bodies[rb];
                body.type = rb->bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : rb->bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                         : b2_staticBody;
                body.position = rb->position();
                body.angleDegrees = rb->rotation();
                body.velocity = rb->velocity();
                body.mass = rb->mass;
                body.linearDamping = rb->linearDrag;
                body.angularDamping = rb->angularDrag;
                body.bullet = rb->continuous;
                body.fixedRotation = rb->freezeRotation;
                body.shapes.push_back(s);
            }
    std::vector<BodyCopy> all = std::move(loose);
    for (auto& [rb, body] : bodies) all.push_back(body);
    return all;
}

void BuildBareWorld(b2World& world, const std::vector<BodyCopy>& bodies, const Physics2D& physics) {
    for (const BodyCopy& copy : bodies) {
        b2BodyDef def;
        def.type = copy.type;
        def.position.Set(copy.position.x, copy.position.y);
        def.angle = copy.angleDegrees * kDegToRad;
        def.linearVelocity.Set(copy.velocity.x, copy.velocity.y);
        def.linearDamping = copy.linearDamping;
        def.angularDamping = copy.angularDamping;
        def.bullet = copy.bullet && copy.type == b2_dynamicBody;
        def.fixedRotation = copy.fixedRotation;
        b2Body* body = world.CreateBody(&def);
        for (const ShapeCopy& s : copy.shapes) {
            b2Vec2 local = body->GetLocalPoint(b2Vec2(s.center.x, s.center.y));
            b2PolygonShape box;
            b2CircleShape circle;
            b2FixtureDef fd;
            if (s.circle) {
                circle.m_radius = s.radius;
                circle.m_p = local;
                fd.shape = &circle;
            } else {
                box.SetAsBox(s.halfSize.x, s.halfSize.y, local, -def.angle);
                fd.shape = &box;
            }
            fd.density = 1;
            fd.isSensor = s.sensor;
            fd.friction = s.friction;
            fd.restitution = s.restitution;
            fd.restitutionThreshold = Physics2D::kRestitutionThreshold;
            fd.filter.categoryBits = static_cast<uint16_t>(1u << s.layer);
            uint16_t mask = 0;
            for (int other = 0; other < 16; ++other)
                if (physics.LayersCollide(s.layer, other)) mask = static_cast<uint16_t>(mask | (1u << other));
            fd.filter.maskBits = mask;
            body->CreateFixture(&fd);
        }
        if (copy.type == b2_dynamicBody) {
            b2MassData mass;
            body->GetMassData(&mass);
            mass.I *= copy.mass / mass.mass;
            mass.mass = copy.mass;
            body->SetMassData(&mass);
        }
    }
}

void BM_BareBox2DSameBodies(benchmark::State& state) {
    std::vector<BodyCopy> bodies;
    b2Vec2 gravity(0, 0);
    {
        auto engine = GameEngine();
        BuildFullBoard(*engine);
        bodies = CopyBodies();
        Vector2 g = engine->module<Physics2D>()->gravity();
        gravity.Set(g.x, g.y);
        b2World world(gravity);
        world.SetAllowSleeping(false);
        BuildBareWorld(world, bodies, *engine->module<Physics2D>());
        // Built while the engine still answers layer questions; stepped with nothing else around.
        engine.reset();
        for (auto _ : state) world.Step(kStep, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
        state.counters["bodies"] = world.GetBodyCount();
    }
}

void BM_BotWith50BallVolleys(benchmark::State& state) {
    auto engine = GameEngine();
    engine->AddModule(std::make_unique<Autoplay>(AutoplaySettings{.seed = 7, .games = 1000000, .ammos = kBotAmmos}));
    for (int i = 0; i < kWarmUpFrames; ++i) engine->Frame(kStep);
    long long frames = 0;
    for (auto _ : state) {
        engine->Frame(kStep);
        ++frames;
    }
    state.SetItemsProcessed(frames);
    Autoplay& bot = *Autoplay::instance();
    state.counters["shots"] = bot.shotsFired();
    state.counters["games"] = bot.gamesPlayed();
    state.counters["abandoned"] = bot.gamesAbandoned();
}

// Ten seconds of play per repetition, the same stretch for the frame and the bare world.
BENCHMARK(BM_GameFrameFullBoard)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullBoardTimes8)->Iterations(150)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullBoardDrawn)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DSameBodies)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
// Two minutes of play: several turns, game overs and new games.
BENCHMARK(BM_BotWith50BallVolleys)->Iterations(7200)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

/// Console output plus the medians, for the two figures printed at the end.
class FigureReporter : public benchmark::ConsoleReporter {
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
    void PrintFigures() const {
        auto frame = medians_.find("BM_GameFrameFullBoard");
        auto bare = medians_.find("BM_BareBox2DSameBodies");
        if (frame != medians_.end() && bare != medians_.end() && bare->second > 0) {
            std::printf("full board, %d balls: median frame %.1f us, bare Box2D step %.1f us, ratio %.3f (at most 1.25)\n",
                        kBalls, frame->second, bare->second, frame->second / bare->second);
        }
        auto fast = medians_.find("BM_GameFrameFullBoardTimes8");
        if (fast != medians_.end() && bare != medians_.end() && bare->second > 0) {
            std::printf("full board at x8: median drawn frame %.1f us (at most 16667), ratio to eight bare Box2D steps %.3f\n",
                        fast->second, fast->second / (8 * bare->second));
        }
        if (auto bot = rates_.find("BM_BotWith50BallVolleys"); bot != rates_.end())
            std::printf("bot with %d-ball volleys: %.0f frames per second (at least 2000)\n", kBotAmmos, bot->second);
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
    bs::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
