// Rumbles in the real game scene: a brick's burst and the game's end, one rumble for a volley's
// bursts at once, none while the vibration setting is off.
#include <gtest/gtest.h>

#include "flow/game_manager.h"
#include "flow/haptics.h"
#include "game/game_scene_test.h"
#include "platform/input/input_module.h"
#include "playfield/brick.h"
#include "settings/settings.h"

namespace bs::test {
namespace {

class HapticsTest : public GameSceneTest {
protected:
    void Begin(bool vibration) {
        NewEngine({}, false);
        engine->run().settings = {{"VIBRATION", vibration ? "1" : "0"}};
        StartGame();
        Frames(5);
        input = engine->module<InputModule>();
        before = input->rumbleCount();
    }
    Brick& SomeBrick() {
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Brick"))
            if (Brick* b = o->GetComponent<Brick>()) return *b;
        throw std::logic_error("no brick in play");
    }
    int Rumbles() const { return input->rumbleCount() - before; }
    InputModule* input = nullptr;
    int before = 0;
};

struct Case {
    const char* what;
    bool vibration;
    int bursts;     // bursts asked within one frame
    bool gameOver;  // then the game ends
    int rumbles;
};

const Case kCases[] = {
    {"one burst", true, 1, false, 1},
    {"a volley's fifty bursts in a frame", true, 50, false, 1},
    {"the game's end", true, 0, true, 1},
    {"bursts, then the end", true, 3, true, 2},
    {"vibration off: a burst", false, 1, false, 0},
    {"vibration off: the end", false, 0, true, 0},
};

TEST_F(HapticsTest, BurstsAndTheEndRumbleOncePerMomentWhileVibrationIsOn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Begin(c.vibration);
        for (int i = 0; i < c.bursts; ++i) Haptics::instance()->BrickBurst();
        if (c.gameOver) GameManager::instance()->GameOver();
        EXPECT_EQ(Rumbles(), c.rumbles);
    }
}

// A brick really bursting rumbles, lightly and briefly; bursts further apart than the gap are
// each felt; the end is longer and stronger.
TEST_F(HapticsTest, ABrickBurstRumblesBrieflyAndTheEndLonger) {
    Begin(true);
    Brick& brick = SomeBrick();
    brick.life = 1;
    brick.TakeDamage();
    Frames(3);
    ASSERT_EQ(Rumbles(), 1);
    const RumbleRequest burst = input->lastRumble();
    EXPECT_GT(burst.milliseconds, 0);
    EXPECT_LE(burst.milliseconds, 60);
    Frames(static_cast<int>(Haptics::kBurstGap * 60) + 2);
    Haptics::instance()->BrickBurst();
    EXPECT_EQ(Rumbles(), 2) << "a burst after the gap is felt again";
    GameManager::instance()->GameOver();
    ASSERT_EQ(Rumbles(), 3);
    EXPECT_GT(input->lastRumble().milliseconds, burst.milliseconds);
    EXPECT_GT(input->lastRumble().low, burst.low);
}

}  // namespace
}  // namespace bs::test
