// A game that raised its best (the high score, or a daily run's day's best) ends on a game-over
// screen that celebrates it; one that did not ends as always. The celebration keeps still when
// the player asked for less motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/daily_run.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "game/game_scene_test.h"
#include "gui_effects/gui_canvas.h"
#include "platform/i18n/strings.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "playfield/rows_manager.h"
#include "playfield/saved_run.h"
#include "screens/game_over_gui.h"
#include "screens/gui_manager.h"
#include "screens/main_menu_gui.h"

namespace bs::test {
namespace {

class NewBestTest : public GameSceneTest {
protected:
    bool Celebrated() { return At("Canvas/GameOver/Panel/NewBest").activeInHierarchy(); }
    // The game over after the continue was declined, come in and standing still.
    void EndGame() {
        GameManager::instance()->oneMoreChanceUsed = true;
        GameManager::instance()->GameOver();
        SettleScreens();
        const GUICanvas& screen = Get<GUICanvas>("Canvas/GameOver");
        ASSERT_TRUE(RunUntil([&] { return screen.spawnSettled(); }, 240));
    }
};

TEST_F(NewBestTest, AGameThatRaisesItsBestIsCelebratedAtItsEnd) {
    const int today = DailyRun::Today();
    enum class Start { play, daily, keptRun };
    struct Case {
        const char* name;
        Start start;
        int highScore, dailyBest, dailyBestDate;
        bool celebrated;
    };
    const Case cases[] = {
        {"a first game beats a best of 0", Start::play, 0, 0, 0, true},
        {"below the record", Start::play, 50, 0, 0, false},
        {"level with the record is no new best", Start::play, 1, 0, 0, false},
        {"a daily run beats its day's best, not the record", Start::daily, 50, 0, 0, true},
        {"a daily run below its day's best", Start::daily, 0, 9, today, false},
        {"a kept run that made the record, continued", Start::keptRun, 29, 0, 0, true},
        {"a kept run below the record, continued", Start::keptRun, 40, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        Storage& store = engine->storage();
        store.SetAll({{"TUTORIALSHOWN", 1}, {"HIGHSCORE", c.highScore}});
        if (c.dailyBestDate != 0) store.SetAll({{"DAILYBEST", c.dailyBest}, {"DAILYBESTDATE", c.dailyBestDate}});
        if (c.start == Start::keptRun)
            store.SetString(SavedRun::kDefaultStoreKey,
                            R"({"layout":1,"score":29,"ammos":4,"launcherX":0,"oneMoreChanceUsed":false,)"
                            R"("random":{"seed":1,"state":2},"rows":[]})");
        LoadGame();
        Frames(2);
        MainMenuGUI& menu = *MainMenuGUI::instance();
        switch (c.start) {
            case Start::play: menu.OnPlayButtonClick(); break;
            case Start::daily: menu.OnDailyButtonClick(); break;
            case Start::keptRun: menu.OnContinueButtonClick(); break;
        }
        // A new game's first row is dealt and scores its point; a continued run scores none.
        if (c.start != Start::keptRun)
            ASSERT_TRUE(RunUntil([] { return RowsManager::instance()->liveRows().size() == 1; }, 30));
        ASSERT_EQ(ScoreHandler::instance()->score, c.start == Start::keptRun ? 29 : 1);
        EndGame();
        if (HasFatalFailure()) return;
        EXPECT_EQ(Celebrated(), c.celebrated);
        if (c.celebrated) EXPECT_EQ(Get<Text>("Canvas/GameOver/Panel/NewBest/Label").shownText(), Strings::Text("gameOver.newBest"));
    }
    // The next game starts without one, whatever the last did.
    GUIManager::instance()->gameOverGUI->OnPlayButtonClick();
    SettleScreens();
    MainMenuGUI::instance()->OnPlayButtonClick();
    EXPECT_FALSE(ScoreHandler::instance()->newBest);
}

// The label swells in and then pulses, and its confetti bursts and fades; with less motion it
// stands at its size from the first frame and the confetti never shows.
TEST_F(NewBestTest, TheCelebrationMovesAndKeepsStillUnderLessMotion) {
    for (const bool lessMotion : {false, true}) {
        SCOPED_TRACE(lessMotion ? "less motion" : "motion");
        NewEngine();
        engine->run().settings = {{"REDUCEDMOTION", lessMotion ? "1" : "0"}};
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        LoadGame();
        Frames(2);
        MainMenuGUI::instance()->OnPlayButtonClick();
        ASSERT_TRUE(RunUntil([] { return ScoreHandler::instance()->score == 1; }, 30));
        SettleScreens();  // the menu gone, so the game over comes in at once
        GameManager::instance()->oneMoreChanceUsed = true;
        GameManager::instance()->GameOver();
        ASSERT_TRUE(Celebrated());
        const Transform& label = At("Canvas/GameOver/Panel/NewBest/Label").transform;
        const Image& confetti = Get<Image>("Canvas/GameOver/Panel/NewBest/ConfettiLeft");
        // How much of the confetti showed at most, in any frame from the first, and the label's
        // scale over two seconds once its entrance has had its first steps.
        float least = 1e9f, most = -1e9f, confettiShown = 0;
        for (int i = 0; i < 124; ++i) {
            Frame();
            confettiShown = std::max(confettiShown, confetti.effectiveAlpha() * confetti.transform().localScale().x);
            if (i < 4) continue;
            least = std::min(least, label.localScale().x);
            most = std::max(most, label.localScale().x);
        }
        if (lessMotion) {
            EXPECT_FLOAT_EQ(least, 1.0f);
            EXPECT_FLOAT_EQ(most, 1.0f);
            EXPECT_EQ(confettiShown, 0.0f);
        } else {
            EXPECT_LT(least, 0.5f) << "it swells in from small";
            EXPECT_GT(most, 1.2f) << "past its size";
            EXPECT_GT(confettiShown, 0.5f);
            EXPECT_LT(confetti.effectiveAlpha(), 0.05f) << "the confetti has faded";
        }
    }
}

}  // namespace
}  // namespace bs::test
