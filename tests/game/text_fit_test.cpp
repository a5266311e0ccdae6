// Every screen drawn in every language, headless: no text may be wider or taller than its box.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "game/game_scene_test.h"
#include "platform/i18n/strings.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "playfield/saved_run.h"
#include "screens/gui_manager.h"
#include "screens/main_menu_gui.h"
#include "settings/settings.h"

namespace bs::test {
namespace {

class TextFitTest : public GameSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Shows a screen, lets its entrance play out, then draws it at rest and notes what overflowed.
    void Show(const std::string& what, const std::function<void()>& open) {
        open();
        Frames(150);
        UISystem::instance()->ClearTextOverflows();
        Frames(2);
        for (const TextOverflow& o : UISystem::instance()->textOverflows())
            overflows += "\n  " + what + ": " + o.object + ": \"" + o.text + "\" is " + std::to_string(int(o.drawn.x)) +
                         " x " + std::to_string(int(o.drawn.y)) + " in a box of " + std::to_string(int(o.box.x)) + " x " +
                         std::to_string(int(o.box.y));
    }
    std::string overflows;
};

TEST_P(TextFitTest, EveryScreenFitsItsTexts) {
    NewEngine();
    engine->run().settings = {{"LANGUAGE", GetParam()}};
    StartGame();
    Frames(30);
    GUIManager& gui = *GUIManager::instance();
    // The in-game display with everything it can show at once.
    Show("InGame", [&] {
        for (const char* o : {"SpeedButton", "FinishButton", "FinishCue"}) At("Canvas/InGame/" + std::string(o)).SetActive(true);
    });
    // A daily run names itself and its day on the bar.
    Show("InGame daily", [&] { GameManager::instance()->dailyDate = 20261225; });
    GameManager::instance()->dailyDate = 0;
    Show("Pause", [&] { gui.ShowPauseGUI(); });
    Show("Tutorial", [&] {
        gui.HidePauseGUI();
        gui.ShowTutorialGUI();
    });
    Show("OneMoreChance", [&] {
        gui.HideTutorialGUI();
        gui.ShowOneMoreChanceGUI();
    });
    Show("GameOver", [&] {
        gui.HideOneMoreChanceGUI();
        gui.ShowGameOverGUI();
    });
    // After a daily run the game over names the run, its day and the day's best; a new best is
    // celebrated.
    Show("GameOver daily, a new best", [&] {
        gui.HideGameOverGUI();
        GameManager::instance()->dailyDate = 20261225;
        ScoreHandler::instance()->newBest = true;
        gui.ShowGameOverGUI();
    });
    Show("Shop", [&] {
        gui.HideGameOverGUI();
        gui.ShowShopGUI();
    });
    Show("MainMenu", [&] {
        At("Canvas/Shop").SetActive(false);
        gui.ShowMainMenuGUI();
    });
    // With runs kept (the highest score, a daily run of an earlier day): continue, a new game,
    // and the questions before one is replaced.
    Show("MainMenu with a run kept", [&] {
        SavedRun& kept = *SavedRun::instance();
        engine->storage().SetString(kept.storeKey, R"({"layout":1,"score":2147483647,"ammos":1,"launcherX":0,)"
                                                   R"("oneMoreChanceUsed":false,"random":{"seed":1,"state":2},"rows":[]})");
        engine->storage().SetString(kept.dailyStoreKey, R"({"layout":1,"score":2147483647,"ammos":1,"launcherX":0,)"
                                                        R"("oneMoreChanceUsed":false,"daily":20261225,)"
                                                        R"("random":{"seed":1,"state":2},"rows":[]})");
        kept.present = kept.dailyPresent = true;
        kept.dailyRunDate = 20261225;
        At("Canvas/MainMenu").SetActive(false);
        gui.ShowMainMenuGUI();
    });
    Show("Confirm a new game", [&] { MainMenuGUI::instance()->OnPlayButtonClick(); });
    Show("Confirm the daily run", [&] { MainMenuGUI::instance()->OnDailyButtonClick(); });
    // The settings with their longest values, and the frame counter.
    Show("Settings", [&] {
        At("Canvas/Confirm").SetActive(false);
        Settings& s = *Settings::instance();
        s.Set(SettingsTable::aimGuide, static_cast<int>(AimGuide::always));
        s.Set(SettingsTable::frameCounter, 1);
        gui.ShowSettingsGUI();
    });
    // The statistics at their largest counts, alone (the menu's best has room for fewer digits).
    Show("Statistics", [&] {
        gui.HideSettingsGUI();
        At("Canvas/MainMenu").SetActive(false);
        ScoreHandler& scores = *ScoreHandler::instance();
        scores.numberOfGames = scores.lifetimeScore = scores.highScore = INT_MAX;
        PlayStatistics& stats = scores.stats;
        for (int* count : {&stats.bricksBroken, &stats.ballsFired, &stats.coinsEarned, &stats.coinsSpent,
                           &stats.continuesWatched, &stats.dailyRunsPlayed, &stats.bestDaily, &stats.longestVolley})
            *count = INT_MAX;
        stats.lastGames.assign(PlayStatistics::kLastGamesKept, INT_MAX);
        gui.ShowStatisticsGUI();
    });
    EXPECT_TRUE(overflows.empty()) << GetParam() << ": texts wider or taller than their boxes:" << overflows;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("zh", "en"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace bs::test
