// The statistics screen over the main menu: it shows what the store holds, and opens and closes
// by pointer, keys and pad.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "flow/game_manager.h"
#include "game/game_scene_test.h"
#include "gui_effects/gui_canvas.h"
#include "platform/i18n/strings.h"
#include "platform/input/input_module.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "screens/statistics_gui.h"

namespace bs::test {
namespace {

class StatisticsScreenTest : public GameSceneTest {
protected:
    // A program started on a store holding `ints` and a LASTGAMES text, its menu come in.
    void StartWith(const std::map<std::string, int>& ints, const std::string& lastGames = "") {
        NewEngine();
        engine->run().settings = {{"LANGUAGE", "en"}};
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        for (const auto& [key, value] : ints) engine->storage().SetInt(key, value);
        if (!lastGames.empty()) engine->storage().SetString("LASTGAMES", lastGames);
        LoadGame();
        Frames(2);
        SettleScreens();
        ASSERT_TRUE(Shown("MainMenu"));
        const GUICanvas& menu = Get<GUICanvas>("Canvas/MainMenu");
        ASSERT_TRUE(RunUntil([&] { return menu.spawnSettled(); }, 120)) << "the menu came in";
    }
    // The row of `record` as drawn: its label's words and its value.
    std::string Row(ScoreRecord record) {
        const std::string row = "Canvas/Statistics/Panel/Rows/" + EnumName(record);
        return Get<Text>(row + "/Label").shownText() + " = " + Get<Text>(row + "/Value").shownText();
    }
};

// Each count the store holds shows on its row, under its own words; none stored shows zeros.
TEST_F(StatisticsScreenTest, ShowsTheCountsTheStoreHolds) {
    struct Case {
        const char* name;
        std::map<std::string, int> ints;
        std::string lastGames;
        std::map<ScoreRecord, int> shown;  // rows not named show 0
    };
    const Case cases[] = {
        {"nothing stored", {}, "", {}},
        {"every count apart",
         {{"NUMBEROFGAMES", 12}, {"HIGHSCORE", 345}, {"LIFETIMESCORE", 2100}, {"BRICKSBROKEN", 987},
          {"BALLSFIRED", 4321}, {"LONGESTVOLLEY", 33}, {"COINSEARNED", 560}, {"COINSSPENT", 250},
          {"CONTINUESWATCHED", 3}, {"DAILYRUNSPLAYED", 4}, {"BESTDAILY", 77}},
         "10,20,31",
         {{ScoreRecord::numberOfGames, 12}, {ScoreRecord::highScore, 345}, {ScoreRecord::lifetimeScore, 2100},
          {ScoreRecord::averageOfLastGames, 20}, {ScoreRecord::bricksBroken, 987}, {ScoreRecord::ballsFired, 4321},
          {ScoreRecord::longestVolley, 33}, {ScoreRecord::coinsEarned, 560}, {ScoreRecord::coinsSpent, 250},
          {ScoreRecord::continuesWatched, 3}, {ScoreRecord::dailyRunsPlayed, 4}, {ScoreRecord::bestDaily, 77}}},
        // The average rounds to the nearest point; a daily run's best is not the high score.
        {"a half point, a daily best alone", {{"NUMBEROFGAMES", 2}, {"BESTDAILY", 40}}, "1,2",
         {{ScoreRecord::numberOfGames, 2}, {ScoreRecord::averageOfLastGames, 2}, {ScoreRecord::bestDaily, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.ints, c.lastGames);
        if (HasFatalFailure()) return;
        Tap("Canvas/MainMenu/StatisticsButton");
        ASSERT_TRUE(Shown("Statistics"));
        Frames(2);
        for (const StatisticsGUI::Line& line : StatisticsGUI::lines()) {
            const auto it = c.shown.find(line.record);
            const std::string words = Strings::instance()->Get(line.key);
            EXPECT_EQ(Row(line.record), words + " = " + std::to_string(it == c.shown.end() ? 0 : it->second));
        }
    }
}

// The round button opens it over the menu, and back, Escape or the pad's B close it to the menu;
// the keys reach the button from the main one, which stays the first the focus takes.
TEST_F(StatisticsScreenTest, OpensAndClosesByPointerKeysAndPad) {
    StartWith({});
    if (HasFatalFailure()) return;
    EXPECT_EQ(Focused(), "PlayButton") << "the main button keeps the first focus";

    Tap("Canvas/MainMenu/StatisticsButton");
    EXPECT_TRUE(Shown("Statistics"));
    EXPECT_TRUE(Shown("MainMenu")) << "the menu stays behind";
    Tap("Canvas/Statistics/Panel/BackButton");
    EXPECT_FALSE(Shown("Statistics"));
    EXPECT_TRUE(Shown("MainMenu"));

    struct Close {
        const char* name;
        InputEvent down, up;
    };
    const Close closes[] = {
        {"Escape", InputEvent::KeyDown(Key::Escape), InputEvent::KeyUp(Key::Escape)},
        {"the pad's B", InputEvent::Pad(PadButton::B, true), InputEvent::Pad(PadButton::B, false)},
        {"Enter on back", InputEvent::KeyDown(Key::Return), InputEvent::KeyUp(Key::Return)},
    };
    for (const Close& c : closes) {
        SCOPED_TRACE(c.name);
        Frame();
        PressKey(Key::Up);
        ASSERT_EQ(Focused(), "StatisticsButton") << "up from the main button";
        PressKey(Key::Return);
        ASSERT_TRUE(Shown("Statistics"));
        Frame();
        EXPECT_EQ(Focused(), "BackButton");
        Press(c.down, c.up);
        EXPECT_FALSE(Shown("Statistics"));
        EXPECT_TRUE(Shown("MainMenu"));
        EXPECT_EQ(GameManager::instance()->gameState, GameState::menu);
        // Back on the menu the focus starts again on its main button.
        Frame();
        EXPECT_EQ(Focused(), "PlayButton");
    }
}

}  // namespace
}  // namespace bs::test
