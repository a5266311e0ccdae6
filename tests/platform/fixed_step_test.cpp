// The fixed-step loop: however short the step, one frame runs a bounded number of them.
#include "scene_test_support.h"

namespace bs::test {
namespace {

class FixedStepCounter : public Component {
    BS_COMPONENT(FixedStepCounter, Component)
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
BS_REGISTER_COMPONENT(FixedStepCounter)

class FixedStepTest : public SceneTest {};

TEST_F(FixedStepTest, AStepTooShortToCountStillEndsTheFrame) {
    auto& counter = GameObject::Create("c").AddComponent<FixedStepCounter>();
    // 1e-30 s vanishes next to the accumulator, which then never drops below the step.
    for (float step : {1e-30f, 1e-9f}) {
        counter.steps = 0;
        engine->fixedDeltaTime = step;
        Frames(2);
        EXPECT_EQ(counter.steps, 2 * Engine::kMaxFixedStepsPerFrame) << step;
    }
}

TEST_F(FixedStepTest, ALongFrameCatchesUpWithinTheCap) {
    auto& counter = GameObject::Create("c").AddComponent<FixedStepCounter>();
    engine->fixedDeltaTime = 0.01f;
    engine->Frame(0.2);  // 20 steps owed, all run
    EXPECT_EQ(counter.steps, 20);
    counter.steps = 0;
    Frames(3);  // 3 × 1/60 s = 5 steps of 0.01 s, with the remainder carried
    EXPECT_EQ(counter.steps, 5);
}

}  // namespace
}  // namespace bs::test
