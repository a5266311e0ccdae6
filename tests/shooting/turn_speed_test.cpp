// Faster volleys and finished turns in the real game scene: a seeded game aimed the same way
// ends every turn on the same board at normal speed, at ×8 and when each turn is finished at
// once; pause freezes a fast volley and gives its speed back; the speed falls back at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_dump.h"
#include "flow/game_manager.h"
#include "game/game_scene_test.h"
#include "platform/base/random.h"
#include "platform/data/json.h"
#include "platform/drawing/drawing.h"
#include "platform/ui/ui.h"
#include "playfield/rows_manager.h"
#include "screens/in_game_gui.h"
#include "screens/pause_gui.h"
#include "shooting/shoot_handler.h"
#include "shooting/turn_speed.h"

namespace bs::test {
namespace {

enum class Pace { normal, times8, finished };

// Aims of successive turns: finger start and pull, pixels, origin bottom-left.
const std::vector<Vector2> kPulls = {{-40, -160}, {55, -120}, {-15, -190}, {30, -100}, {-60, -140}, {10, -170}};
constexpr int kBallsPerVolley = 25;
constexpr int kTurnFrames = 20000;

class TurnSpeedTest : public GameSceneTest {
protected:
    bool BoardReady() const {
        RowsManager* rows = RowsManager::instance();
        return GameManager::instance()->gameState == GameState::game && rows->waitingForVolley &&
               !rows->isScrollingRows && BallsInPlay() == 0;
    }

    // The board as the dump shows it, less the clock and the speed.
    static Json Board() {
        Json j = DumpGameState(Engine::instance());
        for (const char* clock : {"frameCount", "speed", "finishingTurn"}) j.erase(clock);
        return j;
    }

    void Shoot(Vector2 pull) {
        ShootHandler::instance()->ammos = kBallsPerVolley;
        Drag({270, 520}, pull);
    }

    // Every turn's board at its end, played at `pace`.
    std::vector<Json> Play(Pace pace) {
        Random::Shared().Seed(23);
        NewEngine({}, false);
        StartGame();
        if (pace == Pace::times8) TurnSpeed::instance()->startSpeed = 8;
        std::vector<Json> boards;
        for (Vector2 pull : kPulls) {
            if (!RunUntil([&] { return BoardReady() || GameManager::instance()->gameState != GameState::game; }, kTurnFrames))
                ADD_FAILURE() << "the board never settled";
            boards.push_back(Board());
            if (GameManager::instance()->gameState != GameState::game) break;
            Shoot(pull);
            if (pace == Pace::finished) {
                EXPECT_TRUE(RunUntil([] { return TurnSpeed::instance()->volleyRunning(); }, 10));
                TurnSpeed::instance()->OnFinishButtonClick();
                EXPECT_TRUE(TurnSpeed::instance()->finishing);
                // One drawn frame runs the rest of the volley.
                Frame();
                EXPECT_FALSE(TurnSpeed::instance()->volleyRunning());
            }
        }
        return boards;
    }
};

TEST_F(TurnSpeedTest, EveryTurnEndsOnTheSameBoardAtEveryPace) {
    std::vector<Json> normal = Play(Pace::normal);
    ASSERT_GE(normal.size(), 4u);
    ASSERT_GT(normal.back()["score"].get<int>(), normal.front()["score"].get<int>());
    for (Pace pace : {Pace::times8, Pace::finished}) {
        std::vector<Json> other = Play(pace);
        ASSERT_EQ(other.size(), normal.size()) << "pace " << static_cast<int>(pace);
        for (size_t turn = 0; turn < normal.size(); ++turn)
            EXPECT_EQ(other[turn], normal[turn]) << "pace " << static_cast<int>(pace) << ", turn " << turn;
    }
}

TEST_F(TurnSpeedTest, ButtonsShowAfterTheDelayAndStepTheSpeed) {
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return BoardReady(); }, 600));
    TurnSpeed& turn = *TurnSpeed::instance();
    Shoot({-40, -160});
    EXPECT_FALSE(turn.buttonsShown());
    EXPECT_FALSE(At("Canvas/InGame/SpeedButton").activeSelf());
    ASSERT_TRUE(RunUntil([&] { return turn.volleySeconds >= turn.speedButtonDelay; }, 400));
    Frame();
    ASSERT_TRUE(turn.buttonsShown());
    EXPECT_TRUE(At("Canvas/InGame/SpeedButton").activeInHierarchy());
    EXPECT_TRUE(At("Canvas/InGame/FinishButton").activeInHierarchy());

    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Tap("Canvas/InGame/SpeedButton");
        seen.push_back(turn.speed);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 8, 1}));
    EXPECT_EQ(Get<Text>("Canvas/InGame/SpeedButton/Label").text, "\xC3\x97" "1");
}

// Beside the launcher's "x25" ball count, the pill must read as the speed control it is: the
// speed icon beside its "×1", both within the pill, and the count keeps its own "x" text.
TEST_F(TurnSpeedTest, TheSpeedPillShowsTheSpeedIconBesideItsSpeed) {
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return BoardReady(); }, 600));
    EXPECT_EQ(At("Character/BallsText").GetComponent<TextMesh>()->text, "x1");
    TurnSpeed& turn = *TurnSpeed::instance();
    Shoot({-40, -160});
    ASSERT_TRUE(RunUntil([&] { return turn.buttonsShown(); }, 400));
    Frame();
    const Rect pill = Get<RectTransform>("Canvas/InGame/SpeedButton").screenRect();
    const Rect icon = Get<RectTransform>("Canvas/InGame/SpeedButton/Icon").screenRect();
    const Rect label = Get<RectTransform>("Canvas/InGame/SpeedButton/Label").screenRect();
    EXPECT_EQ(Get<Image>("Canvas/InGame/SpeedButton/Icon").sprite, "sprites/icon_speed.svg");
    EXPECT_GT(Get<Image>("Canvas/InGame/SpeedButton/Icon").effectiveAlpha(), 0.9f);
    auto inside = [&](const Rect& r) {
        return r.x >= pill.x && r.y >= pill.y && r.x + r.width <= pill.x + pill.width && r.y + r.height <= pill.y + pill.height;
    };
    EXPECT_TRUE(inside(icon));
    EXPECT_TRUE(inside(label));
    EXPECT_LE(icon.x + icon.width, label.x) << "the icon before the number, apart";
    EXPECT_EQ(Get<Text>("Canvas/InGame/SpeedButton/Label").text, "\xC3\x97" "1");
    Tap("Canvas/InGame/SpeedButton");
    EXPECT_EQ(Get<Text>("Canvas/InGame/SpeedButton/Label").text, "\xC3\x97" "2");
}

TEST_F(TurnSpeedTest, PauseFreezesAFastVolleyAndGivesItsSpeedBack) {
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return BoardReady(); }, 600));
    TurnSpeed::instance()->startSpeed = 4;
    Shoot({-40, -160});
    ASSERT_TRUE(TurnSpeed::instance()->volleyRunning());
    unsigned long long steps = engine->frameCount();
    Frame();
    EXPECT_EQ(engine->frameCount() - steps, 4u);

    InGameGUI::instance()->OnPauseButtonClick();
    Frame();
    steps = engine->frameCount();
    double time = engine->time();
    Frames(3);
    EXPECT_EQ(engine->frameCount() - steps, 3u) << "a frozen game takes one step a drawn frame";
    EXPECT_DOUBLE_EQ(engine->time(), time);
    EXPECT_EQ(TurnSpeed::instance()->speed, 4);

    Get<PauseGUI>("Canvas/Pause").OnCloseButtonClick();
    Frame();
    steps = engine->frameCount();
    Frame();
    EXPECT_EQ(engine->frameCount() - steps, 4u);
}

TEST_F(TurnSpeedTest, SpeedFallsBackAtTheEndOfTheTurn) {
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return BoardReady(); }, 600));
    TurnSpeed::instance()->startSpeed = 8;
    Shoot({-40, -160});
    ASSERT_EQ(TurnSpeed::instance()->speed, 8);
    ASSERT_TRUE(RunUntil([&] { return !TurnSpeed::instance()->volleyRunning(); }, kTurnFrames));
    EXPECT_EQ(TurnSpeed::instance()->speed, 1);
    EXPECT_EQ(engine->stepsPerFrame, 1);
    unsigned long long steps = engine->frameCount();
    Frame();
    EXPECT_EQ(engine->frameCount() - steps, 1u);
}

}  // namespace
}  // namespace bs::test
