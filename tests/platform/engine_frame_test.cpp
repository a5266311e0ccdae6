// The frame loop: fixed steps against real frame time, the frame-time cap, routines that
// fail, routines waiting for a handle, and waiters of a stopped routine.
#include <stdexcept>
#include <utility>

#include "scene_test_support.h"

namespace bs::test {
namespace {

constexpr double kStep = 1.0 / 60.0;

/// Counts fixed updates and physics-step wake-ups.
class StepCounter : public Component {
    BS_COMPONENT(StepCounter, Component)
public:
    int fixedUpdates = 0;
    int stepWakeUps = 0;
    void Start() override { StartRoutine(CountSteps()); }
    void FixedUpdate() override { ++fixedUpdates; }
    Routine CountSteps() {
        for (;;) {
            co_await WaitForFixedUpdate{};
            ++stepWakeUps;
        }
    }
};

/// Routines that fail, wait for a handle, or watch another component's routine.
class Worker : public Component {
    BS_COMPONENT(Worker, Component)
public:
    std::vector<std::string> log;
    RoutineHandle awaited;
    bool dataFault = false;

    Routine Explode() {
        co_await WaitForNextFrame{};
        if (dataFault) throw DataError("level.json: no such brick");
        throw std::runtime_error("boom");
    }
    Routine Work(int frames) {
        for (int i = 0; i < frames; ++i) co_await WaitForNextFrame{};
        log.push_back("work done in frame " + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) co_await WaitForEndOfFrame{};
    }
    Routine AwaitHandle() {
        co_await awaited;
        log.push_back("went on in frame " + std::to_string(Time::frameCount()));
    }
};

BS_REGISTER_COMPONENT(StepCounter)
BS_REGISTER_COMPONENT(Worker)

class EngineFrameTest : public SceneTest {
protected:
    StepCounter& counter = GameObject::Create("counter").AddComponent<StepCounter>();
};

TEST_F(EngineFrameTest, FixedStepsFollowTheRealFrameTime) {
    engine->Frame(kStep);  // Start, and the routine's first wait
    int fixed = counter.fixedUpdates, woken = counter.stepWakeUps;

    struct Case {
        double realSeconds;
        int steps;
    };
    const Case cases[] = {
        {2 * kStep, 2},    // a slow frame: two physics steps
        {0.5 * kStep, 0},  // a fast frame: none yet...
        {0.5 * kStep, 1},  // ...until the halves add up to a step
        {kStep, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realSeconds);
        engine->Frame(c.realSeconds);
        EXPECT_EQ(counter.fixedUpdates - fixed, c.steps);
        EXPECT_EQ(counter.stepWakeUps - woken, c.steps);
        EXPECT_NEAR(engine->deltaTime(), c.realSeconds, 1e-6);
        fixed = counter.fixedUpdates;
        woken = counter.stepWakeUps;
    }
}

TEST_F(EngineFrameTest, LongFrameIsCappedAtTheMaximumFrameTime) {
    engine->Frame(kStep);
    int fixed = counter.fixedUpdates;
    double before = engine->time();
    engine->Frame(5.0);  // a stall: counts as the cap, 1/3 s
    EXPECT_NEAR(engine->unscaledDeltaTime(), engine->maximumDeltaTime, 1e-6);
    EXPECT_NEAR(engine->time() - before, engine->maximumDeltaTime, 1e-6);
    EXPECT_EQ(counter.fixedUpdates - fixed, 20);

    engine->timeScale = 0.5f;
    engine->Frame(5.0);
    EXPECT_NEAR(engine->deltaTime(), engine->maximumDeltaTime * 0.5f, 1e-6);
}

TEST_F(EngineFrameTest, ExceptionInARoutineNamesTheRoutineAndItsOwner) {
    Worker& worker = GameObject::Create("Robot").AddComponent<Worker>();
    worker.StartRoutine(worker.Explode());
    try {
        Frames(2);
        FAIL() << "the failure was swallowed";
    } catch (const DataError&) {
        FAIL() << "a plain failure is no data fault";
    } catch (const std::runtime_error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("routine Worker::Explode of Worker on \"Robot\""), std::string::npos) << m;
        EXPECT_NE(m.find("boom"), std::string::npos) << m;
    }
    EXPECT_EQ(worker.routineCount(), 0) << "the failed routine is gone";

    worker.dataFault = true;
    worker.StartRoutine(worker.Explode());
    try {
        Frames(2);
        FAIL() << "the failure was swallowed";
    } catch (const DataError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("Worker::Explode"), std::string::npos) << m;
        EXPECT_NE(m.find("level.json: no such brick"), std::string::npos) << m;
    }
}

// The real test above sees only the compiler it was built with; both spellings are read here.
TEST(RoutineNameTest, TypeAndRoutineOutOfEitherCompilersSignature) {
    const std::pair<const char*, const char*> cases[] = {
        {"bs::Routine bs::Ball::Blink()", "Ball::Blink"},
        {"bs::Routine test::(anonymous namespace)::Worker::Explode()", "Worker::Explode"},  // clang
        {"bs::Routine test::{anonymous}::Worker::Explode()", "Worker::Explode"},              // GCC
        {"test::{anonymous}::R test::{anonymous}::Worker::Explode(int)", "Worker::Explode"},
        {"bs::Routine bs::Splash::Run(float) const", "Splash::Run"},
        {"Routine Free()", "Free"},
    };
    for (auto [signature, name] : cases) EXPECT_EQ(RoutineScheduler::RoutineName(signature), name) << signature;
}

TEST_F(EngineFrameTest, AwaitingAHandleGoesOnInTheFrameItEnds) {
    Worker& a = GameObject::Create("a").AddComponent<Worker>();
    Worker& b = GameObject::Create("b").AddComponent<Worker>();
    unsigned long long start = engine->frameCount();
    a.awaited = b.StartRoutine(b.Work(3));
    a.StartRoutine(a.AwaitHandle());
    Frames(5);
    std::string done = std::to_string(start + 3);
    EXPECT_EQ(b.log, (std::vector<std::string>{"work done in frame " + done}));
    EXPECT_EQ(a.log, (std::vector<std::string>{"went on in frame " + done}));

    // A handle that is already done does not wait at all.
    a.log.clear();
    a.StartRoutine(a.AwaitHandle());
    EXPECT_EQ(a.log.size(), 1u);
}

TEST_F(EngineFrameTest, WaiterOfAStoppedRoutineGoesOnAtTheNextRunPointNotInsideStop) {
    struct Case {
        const char* how;
        void (*stop)(Worker& owner, const RoutineHandle& h);
    };
    const Case cases[] = {
        {"StopRoutine", [](Worker& owner, const RoutineHandle& h) { owner.StopRoutine(h); }},
        {"StopAllRoutines", [](Worker& owner, const RoutineHandle&) { owner.StopAllRoutines(); }},
        {"DestroyImmediate", [](Worker& owner, const RoutineHandle&) { DestroyImmediate(&owner.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Worker& waiter = GameObject::Create("waiter").AddComponent<Worker>();
        Worker& owner = GameObject::Create("owner").AddComponent<Worker>();
        waiter.awaited = owner.StartRoutine(owner.Forever());
        waiter.StartRoutine(waiter.AwaitHandle());
        Frames(1);
        c.stop(owner, waiter.awaited);
        EXPECT_TRUE(waiter.awaited.done());
        EXPECT_TRUE(waiter.log.empty()) << "resumed inside the stop";
        Frames(1);
        EXPECT_EQ(waiter.log.size(), 1u);
        DestroyImmediate(&waiter.gameObject());
    }
}

}  // namespace
}  // namespace bs::test
