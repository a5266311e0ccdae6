// Game steps per drawn frame: input is read once, drawing happens once, and the steps stop
// early while time is frozen or the frame's time budget is spent.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/scene/scene.h"
#include "support/engine_test.h"

namespace bs::test {
namespace {

struct CountingModule : EngineModule {
    int begins = 0, extraSteps = 0, physicsSteps = 0, renders = 0, ends = 0;
    int slowMs = 0;
    void BeginFrame() override { ++begins; }
    void BeginExtraStep() override { ++extraSteps; }
    void PhysicsStep(float) override {
        ++physicsSteps;
        if (slowMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    }
    void Render() override { ++renders; }
    void EndFrame() override { ++ends; }
};

class EngineStepsTest : public EngineTest {
protected:
    EngineStepsTest() {
        NewEngine();
        auto module = std::make_unique<CountingModule>();
        counts = module.get();
        engine->AddModule(std::move(module));
    }
    CountingModule* counts = nullptr;
};

TEST_F(EngineStepsTest, ADrawnFrameHoldsWholeStepsWithInputOnceAndDrawingOnce) {
    engine->stepsPerFrame = 8;
    Frame();
    EXPECT_EQ(engine->frameCount(), 8u);
    EXPECT_EQ(engine->drawnFrameCount(), 1u);
    EXPECT_EQ(counts->begins, 1);
    EXPECT_EQ(counts->extraSteps, 7);
    EXPECT_EQ(counts->physicsSteps, 8);
    EXPECT_EQ(counts->renders, 1);
    EXPECT_EQ(counts->ends, 1);
    EXPECT_NEAR(engine->time(), 8.0 / 60.0, 1e-6);
}

TEST_F(EngineStepsTest, FrozenTimeTakesOneStepADrawnFrame) {
    engine->stepsPerFrame = 8;
    engine->timeScale = 0;
    Frames(2);
    EXPECT_EQ(engine->frameCount(), 2u);
    EXPECT_EQ(counts->physicsSteps, 0);
}

TEST_F(EngineStepsTest, TheBudgetEndsTheFrameAndTheRestWaits) {
    engine->stepsPerFrame = 1000;
    engine->stepBudgetSeconds = 0.02;
    counts->slowMs = 5;
    Frame();
    EXPECT_GE(engine->frameCount(), 2u);
    EXPECT_LT(engine->frameCount(), 1000u);
    EXPECT_EQ(counts->renders, 1);
}

}  // namespace
}  // namespace bs::test
