// The real game at every physics step build.json accepts (0.001 to 0.05 s): a seeded bot game
// ends at its game over with no turn given up, and a volley sped up to x8 runs exactly the steps
// of the same game at x1. The launch is a force for one step, so a longer step makes faster balls
// (0.05 s: 2 units a step, the stepper's cap) that cross the band between the bottom wall and the
// launcher within a step; a return watch that only looked at where a step left the ball lost
// them, and at 0.035 s and beyond no turn ended.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "flow/game_manager.h"
#include "game/game_scene_test.h"
#include "platform/base/random.h"
#include "platform/store/storage.h"
#include "shooting/turn_speed.h"

namespace bs::test {
namespace {

struct StepCase {
    const char* name;
    float step;
};

class FixedStepGameTest : public GameSceneTest, public ::testing::WithParamInterface<StepCase> {
protected:
    struct Played {
        int games = 0, abandoned = 0;
        unsigned long long steps = 0;
    };

    Played Play(float step, int speed) {
        NewEngine({}, false);
        engine->fixedDeltaTime = step;
        Random::Shared().Seed(3);
        engine->AddModule(std::make_unique<Autoplay>(AutoplaySettings{.seed = 3, .games = 1}));
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        LoadGame();
        Frame();
        TurnSpeed::instance()->startSpeed = speed;
        RunUntil([&] { return engine->quitRequested; }, 40000);
        const Autoplay& bot = *engine->module<Autoplay>();
        return {bot.gamesPlayed(), bot.gamesAbandoned(), engine->frameCount()};
    }
};

TEST_P(FixedStepGameTest, ASeededGameEndsAtEveryAcceptedStepAndTheSameAtX8) {
    const float step = GetParam().step;
    const Played slow = Play(step, 1);
    EXPECT_EQ(slow.games, 1) << "the game never reached its game over";
    EXPECT_EQ(slow.abandoned, 0) << "a turn never ended";
    const Played fast = Play(step, 8);
    EXPECT_EQ(fast.games, 1);
    EXPECT_EQ(fast.abandoned, 0);
    EXPECT_EQ(fast.steps, slow.steps) << "x8 runs whole steps of the same length";
}

INSTANTIATE_TEST_SUITE_P(Steps, FixedStepGameTest,
                         ::testing::Values(StepCase{"shortest", 0.001f}, StepCase{"default", 1.0f / 60},
                                           StepCase{"s0_025", 0.025f}, StepCase{"s0_035", 0.035f},
                                           StepCase{"s0_045", 0.045f}, StepCase{"longest", 0.05f}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bs::test
