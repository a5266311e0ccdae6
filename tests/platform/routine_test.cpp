// Routines: their waits, waiting for each other, and the rules that stop them.
#include "scene_test_support.h"

namespace bs::test {
namespace {

// Records the frame in which each step of its routines runs.
class Stepper : public Component {
    BS_COMPONENT(Stepper, Component)
public:
    std::vector<std::pair<std::string, unsigned long long>> steps;
    void Mark(const std::string& what) { steps.emplace_back(what, Time::frameCount()); }

    Routine Waits(int kind) {
        Mark("begin");
        for (int i = 0; i < 2; ++i) {
            switch (kind) {
                case 0: co_await WaitForNextFrame{}; break;
                case 1: co_await WaitForEndOfFrame{}; break;
                case 2: co_await WaitForFixedUpdate{}; break;
                default: co_await WaitForSeconds{0.1f}; break;
            }
            Mark("step");
        }
    }
    Routine Child() {
        Mark("child begin");
        co_await WaitForSeconds{0.05f};
        Mark("child end");
    }
    Routine Parent() {
        Mark("parent begin");
        co_await Child();
        Mark("parent end");
    }
    Routine Forever() {
        for (;;) {
            Mark("tick");
            co_await WaitForEndOfFrame{};
        }
    }
    Routine DestroysItsOwner() {
        co_await WaitForNextFrame{};
        Mark("before");
        DestroyImmediate(&gameObject());
        // Nothing of the owner may be touched from here on; the frame is dropped on return.
    }
};
BS_REGISTER_COMPONENT(Stepper)

class RoutineTest : public SceneTest {
protected:
    Stepper& stepper = GameObject::Create("s").AddComponent<Stepper>();
    std::vector<unsigned long long> FramesOf(const std::string& what) {
        std::vector<unsigned long long> out;
        for (auto& [w, f] : stepper.steps)
            if (w == what) out.push_back(f);
        return out;
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    stepper.StartRoutine(stepper.Waits(0));
    ASSERT_EQ(stepper.steps.size(), 1u);
    EXPECT_EQ(stepper.steps[0].first, "begin");
}

struct WaitCase {
    const char* name;
    int kind;
    float timeScale;
    std::vector<unsigned long long> expectedStepFrames;  // started before frame 1
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheExpectedFrames) {
    const WaitCase& c = GetParam();
    engine->timeScale = c.timeScale;
    stepper.StartRoutine(stepper.Waits(c.kind));
    Frames(20);
    EXPECT_EQ(FramesOf("step"), c.expectedStepFrames) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RoutineWaitTest,
    ::testing::Values(WaitCase{"next frame", 0, 1, {1, 2}}, WaitCase{"end of frame", 1, 1, {1, 2}},
                      WaitCase{"physics step", 2, 1, {1, 2}}, WaitCase{"seconds", 3, 1, {6, 12}},
                      WaitCase{"next frame frozen", 0, 0, {1, 2}}, WaitCase{"end of frame frozen", 1, 0, {1, 2}},
                      WaitCase{"physics step frozen", 2, 0, {}}, WaitCase{"seconds frozen", 3, 0, {}}),
    [](const auto& p) {
        std::string n = p.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(RoutineTest, NextFrameFromAnUpdateMeansTheFollowingFrame) {
    Frames(3);
    stepper.steps.clear();
    // Started between frames 3 and 4, as from an Update of frame 3.
    stepper.StartRoutine(stepper.Waits(0));
    Frames(2);
    EXPECT_EQ(FramesOf("step"), (std::vector<unsigned long long>{4, 5}));
}

TEST_F(RoutineTest, ARoutineWaitsForAnother) {
    stepper.StartRoutine(stepper.Parent());
    Frames(10);
    std::vector<std::string> order;
    for (auto& [w, f] : stepper.steps) order.push_back(w);
    EXPECT_EQ(order, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
    EXPECT_EQ(FramesOf("child end"), FramesOf("parent end"));
    EXPECT_EQ(stepper.routineCount(), 0);
}

TEST_F(RoutineTest, StoppingARoutineThroughItsHandleEndsIt) {
    RoutineHandle forever = stepper.StartRoutine(stepper.Forever());
    EXPECT_FALSE(forever.done());
    stepper.StopRoutine(forever);
    EXPECT_TRUE(forever.done());
    Frames(2);
    EXPECT_EQ(FramesOf("tick").size(), 1u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndReactivationDoesNotResumeThem) {
    RoutineHandle h = stepper.StartRoutine(stepper.Forever());
    Frames(2);
    stepper.gameObject().SetActive(false);
    EXPECT_TRUE(h.done());
    stepper.gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(FramesOf("tick").size(), 3u);  // begin + frames 1 and 2
}

TEST_F(RoutineTest, DestructionStopsRoutines) {
    RoutineHandle h = stepper.StartRoutine(stepper.Forever());
    Destroy(&stepper.gameObject());
    Frames(1);
    EXPECT_TRUE(h.done());
    EXPECT_EQ(engine->routines().pendingCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    RoutineHandle h = stepper.StartRoutine(stepper.Forever());
    stepper.setEnabled(false);
    Frames(2);
    EXPECT_FALSE(h.done());
}

TEST_F(RoutineTest, StartOnAnInactiveObjectDoesNothing) {
    stepper.gameObject().SetActive(false);
    RoutineHandle h = stepper.StartRoutine(stepper.Forever());
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(stepper.steps.empty());
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObjectImmediately) {
    Ref<GameObject> obj = &stepper.gameObject();
    stepper.StartRoutine(stepper.DestroysItsOwner());
    Frames(3);
    EXPECT_FALSE(obj);
    EXPECT_EQ(engine->routines().pendingCount(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesFromOutside) {
    stepper.StartRoutine(stepper.Forever());
    stepper.StartRoutine(stepper.Waits(3));
    EXPECT_EQ(stepper.routineCount(), 2);
    stepper.StopAllRoutines();
    EXPECT_EQ(stepper.routineCount(), 0);
    Frames(20);
    EXPECT_EQ(FramesOf("step").size(), 0u);
}

}  // namespace
}  // namespace bs::test
