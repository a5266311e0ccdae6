// The real game scene, headless: (a) one frame of a full board of nine rows with 300 balls in
// flight (also with 50 and 600, on more threads, at ×8, drawn), against a bare b2World holding the
// same bodies; (b) a 300-ball volley finished with the finish button, against a bare b2World
// stepping the same volley; (c) the bot playing with 50 balls per volley, in frames per second;
// (d) an aim frame on a full board with and without the bounce guide.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/full_board.h"
#include "flow/score_handler.h"
#include "platform/audio/audio.h"
#include "platform/base/random.h"
#include "platform/drawing/drawing.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "screens/main_menu_gui.h"
#include "settings/settings.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"
#include "shooting/help_line.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"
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

void FrameFullBoard(benchmark::State& state, int balls, int threads = 1) {
    auto engine = GameEngine();
    engine->module<Physics2D>()->setStepThreads(threads);
    ::bs::BuildFullBoard(*engine, balls);
    for (auto _ : state) engine->Frame(kStep);
    state.counters["balls"] = BallsContainer::instance()->childCount();
    state.counters["bodies"] = engine->module<Physics2D>()->bodyCount();
    state.counters["swept"] = engine->module<Physics2D>()->sweptBodyCount();
}

void BM_GameFrameFullBoard(benchmark::State& state) { FrameFullBoard(state, kBalls); }
// How the frame grows with the balls.
void BM_GameFrameFullBoard50(benchmark::State& state) { FrameFullBoard(state, 50); }
void BM_GameFrameFullBoard600(benchmark::State& state) { FrameFullBoard(state, 600); }
// The balls split over threads (range(1)): whether that pays at these numbers of balls.
void BM_GameFrameFullBoardThreads(benchmark::State& state) {
    FrameFullBoard(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// The same board at ×8: eight whole game steps per drawn frame, as a sped-up volley runs.
void FrameFullBoardTimes8(benchmark::State& state, bool drawn) {
    auto engine = GameEngine();
    if (drawn) engine->AddModule(Renderer::CreateHeadless(RendererOptions{}));
    BuildFullBoard(*engine);
    // The board's balls count as a volley; its speed is what the speed button sets.
    TurnSpeed::instance()->speed = 8;
    engine->Frame(kStep);
    unsigned long long steps = engine->frameCount();
    for (auto _ : state) engine->Frame(kStep);
    state.counters["steps"] = static_cast<double>(engine->frameCount() - steps) / static_cast<double>(state.iterations());
}

void BM_GameFrameFullBoardTimes8(benchmark::State& state) { FrameFullBoardTimes8(state, false); }
void BM_GameFrameFullBoardTimes8Drawn(benchmark::State& state) { FrameFullBoardTimes8(state, true); }

// The same board drawn by the headless renderer: the native figure the browser page's frame is
// held against.
void BM_GameFrameFullBoardDrawn(benchmark::State& state) {
    auto engine = GameEngine();
    engine->AddModule(Renderer::CreateHeadless(RendererOptions{}));
    BuildFullBoard(*engine);
    for (auto _ : state) engine->Frame(kStep);
    state.counters["balls"] = BallsContainer::instance()->childCount();
}

// One aim frame on the full board (nine rows, no ball in flight): a finger held below its start
// and swinging sideways, with the fading aim guide (0) or the bounce guide (1), whose two
// circle casts every frame are the difference.
void BM_AimFrameFullBoard(benchmark::State& state) {
    auto engine = GameEngine();
    BuildFullRows(*engine);
    Settings::instance()->Set(SettingsTable::aimGuide, static_cast<int>(state.range(0) ? AimGuide::bounce : AimGuide::fading));
    InputModule& input = *engine->module<InputModule>();
    const Vector2 start{270, 600};
    input.Inject(InputEvent::MouseDown(start));
    engine->Frame(kStep);
    int frame = 0;
    for (auto _ : state) {
        // Back and forth over about 50 degrees, so the guide meets walls and bricks.
        float x = start.x + 80.0f * std::sin(static_cast<float>(frame++) * 0.05f);
        input.Inject(InputEvent::MouseMove({x, start.y - 200}));
        engine->Frame(kStep);
    }
    if (state.range(0) && !HelpLine::instance()->bounceShown) state.SkipWithError("the bounce guide found nothing");
}

// What Box2D is given for one collider of the live scene.
struct ShapeCopy {
    bool circle = false, sensor = false;
    Vector2 center, halfSize;
    float radius = 0, friction = 0, restitution = 1;
    int layer = 0;
    uint16_t mask = 0;
    Ref<Collider2D> source;  // reads as null once the game has removed it
    bool gone = false;
};
struct BodyCopy {
    b2BodyType type = b2_staticBody;
    Vector2 position, velocity;
    float angleDegrees = 0, mass = 1, linearDamping = 0, angularDamping = 0;
    bool bullet = false, fixedRotation = false;
    bool ball = false;  // the body of a Ball
    std::vector<ShapeCopy> shapes;
};

std::vector<BodyCopy> CopyBodies() {
    const Physics2D& physics = *Engine::instance().module<Physics2D>();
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
                s.source = c;
                for (int other = 0; other < 16; ++other)
                    if (physics.LayersCollide(s.layer, other)) s.mask = static_cast<uint16_t>(s.mask | (1u << other));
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
                body.ball = rb->gameObject().GetComponent<Ball>() != nullptr;
                body.shapes.push_back(s);
            }
    std::vector<BodyCopy> all = std::move(loose);
    for (auto& [rb, body] : bodies) all.push_back(body);
    return all;
}

b2Body* CreateBareBody(b2World& world, const BodyCopy& copy, std::vector<b2Fixture*>* fixtures = nullptr) {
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
        fd.filter.maskBits = s.mask;
        b2Fixture* fixture = body->CreateFixture(&fd);
        if (fixtures) fixtures->push_back(fixture);
    }
    if (copy.type == b2_dynamicBody) {
        b2MassData mass;
        body->GetMassData(&mass);
        mass.I *= copy.mass / mass.mass;
        mass.mass = copy.mass;
        body->SetMassData(&mass);
    }
    return body;
}

/// Returns the fixtures in the order of the bodies' shapes.
std::vector<b2Fixture*> BuildBareWorld(b2World& world, const std::vector<BodyCopy>& bodies) {
    std::vector<b2Fixture*> fixtures;
    for (const BodyCopy& copy : bodies) CreateBareBody(world, copy, &fixtures);
    return fixtures;
}

void StepBareFullBoard(benchmark::State& state, bool continuous) {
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
        world.SetContinuousPhysics(continuous);
        BuildBareWorld(world, bodies);
        // Built while the engine still answers layer questions; stepped with nothing else around.
        engine.reset();
        for (auto _ : state) world.Step(kStep, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
        state.counters["bodies"] = world.GetBodyCount();
        state.counters["contacts"] = world.GetContactCount();
    }
}

// The game's settings: continuous collision (Box2D's time-of-impact pass) on.
void BM_BareBox2DSameBodies(benchmark::State& state) { StepBareFullBoard(state, true); }

// The same world without the time-of-impact pass: what that pass costs. The game cannot drop it:
// a ball moves 0.22 units a step, more than its radius, and slips into the 0.05 gaps between
// bricks or through a brick's corner in a discrete step.
void BM_BareBox2DSameBodiesDiscrete(benchmark::State& state) { StepBareFullBoard(state, false); }

// ---- finishing a volley ----------------------------------------------------------------
// The game fires a real 300-ball volley on the full board, its bricks with lives that the volley
// wears through; once the finish button shows it is pressed and the rest of the turn runs
// without drawing, up to the balls' return. The bare world replays the same volley: the same
// bodies, the same number of steps, the balls launched, carried home and removed and the bricks
// broken at the steps the game did it.

constexpr int kVolleyBalls = 300, kVolleyBrickLife = 3;
constexpr float kVolleyAngle = 17;  // degrees left of straight up: the balls spread over the board

/// The game scene in a 300-ball volley, at the first frame that shows the finish button.
std::unique_ptr<Engine> VolleyAtFinishButton() {
    auto engine = GameEngine();
    BuildFullRows(*engine);
    for (Row* row : RowsManager::instance()->liveRows())
        for (const Ref<RowObject>& o : row->rowObjects)
            if (o && o->brickComponent) o->brickComponent->life = kVolleyBrickLife;
    // No rescue pickups: the bare world could not place them where the game does.
    StuckFixer::instance()->maxOnlyBoundHits = std::numeric_limits<int>::max();
    ShootHandler& shooter = *ShootHandler::instance();
    shooter.ammos = kVolleyBalls;
    Pointer::instance()->lastRotation = Quaternion::Euler(kVolleyAngle);
    shooter.StartRoutine(shooter.ShootBalls());
    for (int i = 0; i < 100000 && !TurnSpeed::instance()->buttonsShown(); ++i) engine->Frame(kStep);
    if (!TurnSpeed::instance()->buttonsShown()) throw std::runtime_error("the finish button never showed");
    return engine;
}

/// Presses the finish button and runs frames until the volley is over; returns the game steps.
unsigned long long FinishVolley(Engine& engine) {
    unsigned long long start = engine.frameCount();
    TurnSpeed::instance()->OnFinishButtonClick();
    for (int i = 0; i < 1000 && TurnSpeed::instance()->finishing; ++i) engine.Frame(kStep);
    if (TurnSpeed::instance()->finishing) throw std::runtime_error("the volley never ended");
    return engine.frameCount() - start;
}

struct BallSample {
    int id = 0;
    bool returning = false;
    Vector2 position, velocity;
};

/// Every ball after each physics step, numbered in the order first seen.
class BallTimeline {
public:
    std::vector<BallSample> Sample() {
        std::vector<BallSample> out;
        std::map<const Ball*, int> seen;
        for (Ball* ball : BallsContainer::instance()->gameObject().GetComponentsInChildren<Ball>()) {
            if (!ball->rigidBody) continue;
            auto it = ids_.find(ball);
            // A ball once on its way home never flies again: the same address flying is a new ball.
            if (it == ids_.end() || (it->second.second && !ball->returningToPointer)) it = ids_.insert_or_assign(ball, std::pair{next_++, false}).first;
            it->second.second = ball->returningToPointer;
            seen[ball] = it->second.first;
            out.push_back({it->second.first, ball->returningToPointer, ball->rigidBody->position(), ball->rigidBody->velocity()});
        }
        std::erase_if(ids_, [&](const auto& e) { return !seen.count(e.first); });
        return out;
    }
    int count() const { return next_; }

private:
    std::map<const Ball*, std::pair<int, bool>> ids_;
    int next_ = 0;
};

/// What the bare world needs to step the same volley.
struct VolleyReplay {
    std::vector<BodyCopy> fixedBodies;  // every body but the balls', at the press
    BodyCopy ball;                      // a ball's body, for the balls launched later
    b2Vec2 gravity{0, 0};
    std::vector<BallSample> atPress;
    std::vector<std::vector<BallSample>> afterStep;  // one per physics step of the finish
    std::vector<std::vector<size_t>> shapesGone;     // per step, fixed shapes removed before it
    int balls = 0;
    double contacts = 0;  // the game's Box2D contacts, mean over the steps
};

Routine RecordSteps(BallTimeline& timeline, VolleyReplay& replay, const bool& done) {
    while (true) {
        co_await WaitForFixedUpdate{};
        if (done) co_return;
        replay.afterStep.push_back(timeline.Sample());
        replay.contacts += Engine::instance().module<Physics2D>()->contactCount();
        replay.shapesGone.emplace_back();
        size_t index = 0;
        for (BodyCopy& body : replay.fixedBodies)
            for (ShapeCopy& shape : body.shapes) {
                // Removed before this step: the sample after the previous step still had it.
                if (!shape.source) {
                    if (!shape.gone) replay.shapesGone[replay.shapesGone.size() - 1].push_back(index);
                    shape.gone = true;
                }
                ++index;
            }
    }
}

const VolleyReplay& RecordedVolley() {
    static const VolleyReplay replay = [] {
        VolleyReplay r;
        auto engine = VolleyAtFinishButton();
        for (BodyCopy& body : CopyBodies()) {
            if (body.ball) r.ball = body;
            else r.fixedBodies.push_back(body);
        }
        Vector2 g = engine->module<Physics2D>()->gravity();
        r.gravity.Set(g.x, g.y);
        BallTimeline timeline;
        r.atPress = timeline.Sample();
        bool done = false;
        BallsContainer::instance()->StartRoutine(RecordSteps(timeline, r, done));
        FinishVolley(*engine);
        done = true;
        r.balls = timeline.count();
        r.contacts /= static_cast<double>(std::max<size_t>(1, r.afterStep.size()));
        return r;
    }();
    return replay;
}

void BM_GameFinishVolley(benchmark::State& state) {
    unsigned long long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = VolleyAtFinishButton();
        state.ResumeTiming();
        steps = FinishVolley(*engine);
        state.PauseTiming();
        state.counters["live"] = static_cast<double>(engine->liveComponentCount());
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(steps);
}

void BM_BareBox2DFinishVolley(benchmark::State& state) {
    const VolleyReplay& replay = RecordedVolley();
    double contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<b2World>(replay.gravity);
        world->SetAllowSleeping(false);
        std::vector<b2Fixture*> fixtures = BuildBareWorld(*world, replay.fixedBodies);
        std::vector<b2Body*> bodies(static_cast<size_t>(replay.balls), nullptr);
        auto place = [&](const BallSample& s, Vector2 at) {
            BodyCopy copy = replay.ball;
            copy.position = at;
            copy.velocity = s.velocity;
            copy.shapes[0].center = at;
            bodies[static_cast<size_t>(s.id)] = CreateBareBody(*world, copy);
        };
        for (const BallSample& s : replay.atPress) place(s, s.position);
        state.ResumeTiming();
        const std::vector<BallSample>* before = &replay.atPress;
        for (size_t step = 0; step < replay.afterStep.size(); ++step) {
            const std::vector<BallSample>& after = replay.afterStep[step];
            for (size_t gone : replay.shapesGone[step]) fixtures[gone]->GetBody()->DestroyFixture(fixtures[gone]);
            // What the game did between the two steps: balls home removed, balls launched, balls
            // on their way home carried.
            size_t i = 0;
            for (const BallSample& s : *before) {
                while (i < after.size() && after[i].id < s.id) ++i;
                if (i == after.size() || after[i].id != s.id) {
                    world->DestroyBody(bodies[static_cast<size_t>(s.id)]);
                    bodies[static_cast<size_t>(s.id)] = nullptr;
                }
            }
            for (const BallSample& s : after) {
                b2Body*& body = bodies[static_cast<size_t>(s.id)];
                if (!body) place(s, s.position - s.velocity * kStep);
                else if (s.returning) {
                    body->SetTransform(b2Vec2(s.position.x, s.position.y), 0);
                    body->SetLinearVelocity(b2Vec2(0, 0));
                }
            }
            world->Step(kStep, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
            contacts += world->GetContactCount();
            before = &after;
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    size_t peak = 0, flying = 0;
    for (const auto& after : replay.afterStep) {
        peak = std::max(peak, after.size());
        for (const BallSample& s : after) flying += s.returning ? 0 : 1;
    }
    state.counters["steps"] = static_cast<double>(replay.afterStep.size());
    state.counters["balls"] = replay.balls;
    state.counters["peak"] = static_cast<double>(peak);
    state.counters["flying"] = static_cast<double>(flying) / static_cast<double>(replay.afterStep.size());
    size_t broken = 0;
    for (const auto& gone : replay.shapesGone) broken += gone.size();
    state.counters["broken"] = static_cast<double>(broken);
    state.counters["contacts"] = contacts / static_cast<double>(replay.afterStep.size() * state.iterations());
    state.counters["gameContacts"] = replay.contacts;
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
    Autoplay& bot = *Engine::instance().module<Autoplay>();
    state.counters["shots"] = bot.shotsFired();
    state.counters["games"] = bot.gamesPlayed();
    state.counters["abandoned"] = bot.gamesAbandoned();
}

// Ten seconds of play per repetition, the same stretch for the frame and the bare world.
BENCHMARK(BM_GameFrameFullBoard)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AimFrameFullBoard)->Arg(0)->Arg(1)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullBoard50)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullBoard600)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullBoardThreads)->ArgsProduct({{300, 600}, {1, 2, 4}})->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullBoardTimes8)->Iterations(150)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullBoardTimes8Drawn)->Iterations(150)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameFullBoardDrawn)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DSameBodies)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DSameBodiesDiscrete)->Iterations(600)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
// One volley per repetition: a few thousand steps each.
BENCHMARK(BM_GameFinishVolley)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DFinishVolley)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
// Two minutes of play: several turns, game overs and new games.
BENCHMARK(BM_BotWith50BallVolleys)->Iterations(7200)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

/// Console output plus the medians, for the figures printed at the end.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") {
                const std::string& args = r.run_name.args;
                medians_[r.run_name.function_name + (args.empty() ? "" : "/" + args)] = r.GetAdjustedCPUTime();
                if (auto it = r.counters.find("items_per_second"); it != r.counters.end())
                    rates_[r.run_name.function_name] = it->second;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintFigures() const {
        auto median = [&](const char* name) {
            auto it = medians_.find(name);
            return it == medians_.end() ? 0.0 : it->second;
        };
        const double frame = median("BM_GameFrameFullBoard"), bare = median("BM_BareBox2DSameBodies");
        if (frame > 0 && bare > 0)
            std::printf("full board, %d balls: median frame %.1f us (at most 500), bare Box2D step %.1f us, ratio %.3f (at most 0.3)\n",
                        kBalls, frame, bare, frame / bare);
        const double few = median("BM_GameFrameFullBoard50"), many = median("BM_GameFrameFullBoard600");
        if (frame > 0 && few > 0 && many > 0)
            std::printf("full board frame by balls: 50: %.1f us, 300: %.1f us, 600: %.1f us; 600 / 300 = %.2f (at most 2.2)\n",
                        few, frame, many, many / frame);
        for (const char* balls : {"/300", "/600"}) {
            std::string line;
            for (const char* threads : {"/1", "/2", "/4"}) {
                double t = median((std::string("BM_GameFrameFullBoardThreads") + balls + threads).c_str());
                if (t > 0) line += std::string(" ") + (threads + 1) + " thread(s) " + std::to_string(static_cast<int>(t)) + " us;";
            }
            if (!line.empty()) std::printf("full board, %s balls:%s\n", balls + 1, line.c_str());
        }
        const double fast = median("BM_GameFrameFullBoardTimes8"), fastDrawn = median("BM_GameFrameFullBoardTimes8Drawn");
        if (fast > 0 && bare > 0)
            std::printf("full board at x8: median frame %.1f us undrawn, %.1f us drawn (at most 4000), ratio to eight bare Box2D steps %.3f\n",
                        fast, fastDrawn, fast / (8 * bare));
        const double discrete = median("BM_BareBox2DSameBodiesDiscrete");
        if (discrete > 0 && bare > 0)
            std::printf("bare full-board step: with the time-of-impact pass %.1f us, without it %.1f us, ratio %.2f\n",
                        bare, discrete, bare / discrete);
        const double finish = median("BM_GameFinishVolley"), bareFinish = median("BM_BareBox2DFinishVolley");
        if (finish > 0 && bareFinish > 0)
            std::printf("finishing a %d-ball volley on the full board: median %.0f us (at most 40000), bare Box2D steps of the same volley %.0f us, ratio %.3f\n",
                        kVolleyBalls, finish, bareFinish, finish / bareFinish);
        const double plain = median("BM_AimFrameFullBoard/0"), bounce = median("BM_AimFrameFullBoard/1");
        if (plain > 0 && bounce > 0)
            std::printf("aim frame on the full board: %.1f us with the fading guide, %.1f us with the bounce guide, %.1f us more (at most 200)\n",
                        plain, bounce, bounce - plain);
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
