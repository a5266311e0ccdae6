// The main menu of a program started with a run kept: continuing it is the main button, the one
// Enter and the pad's A press, and nothing replaces a kept run, normal or daily, without asking.
#include <gtest/gtest.h>

#include <string>

#include "flow/daily_run.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "game/game_scene_test.h"
#include "screens/main_menu_gui.h"
#include "gui_effects/gui_canvas.h"
#include "platform/input/input_module.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"
#include "playfield/saved_run.h"


namespace bs::test {
namespace {

constexpr int kKeptScore = 29;
constexpr int kEarlierDay = 20000101;

// A run of kKeptScore points and no rows; a daily one when `day` is given.
std::string KeptRun(int day = 0) {
    return R"({"layout":1,"score":29,"ammos":46,"launcherX":0,"oneMoreChanceUsed":false,)" +
           (day != 0 ? "\"daily\":" + std::to_string(day) + "," : std::string()) +
           R"("random":{"seed":1,"state":2},"rows":[]})";
}

class KeptRunMenuTest : public GameSceneTest {
protected:
    // A program started on a store holding `key`'s run, its menu come in.
    void StartWith(const std::string& key, const std::string& run, const std::string& language = "en") {
        NewEngine();
        engine->run().settings = {{"LANGUAGE", language}};
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        engine->storage().SetString(key, run);
        LoadGame();
        Frames(2);
        SettleScreens();
        ASSERT_TRUE(Shown("MainMenu"));
        const GUICanvas& menu = Get<GUICanvas>("Canvas/MainMenu");
        ASSERT_TRUE(RunUntil([&] { return menu.spawnSettled(); }, 120)) << "the menu came in";
    }
    bool ShownAt(const std::string& path) { return At(path).activeInHierarchy(); }
    int KeptScoreIn(const std::string& key) {
        Json run = SavedRun::Parse(engine->storage().GetString(key, ""));
        return run.is_null() ? -1 : run["score"].get<int>();
    }
};

// With a run kept the big button continues it and the keys' first press takes it; without
// one the play button stands in its place.
TEST_F(KeptRunMenuTest, ContinueIsTheMainButtonAndTakesEnterAndThePadsA) {
    struct Case {
        const char* name;
        InputEvent down, up;
    };
    const Case cases[] = {
        {"Enter", InputEvent::KeyDown(Key::Return), InputEvent::KeyUp(Key::Return)},
        {"the pad's A", InputEvent::Pad(PadButton::A, true), InputEvent::Pad(PadButton::A, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(SavedRun::kDefaultStoreKey, KeptRun());
        if (HasFatalFailure()) return;
        EXPECT_TRUE(ShownAt("Canvas/MainMenu/ContinueButton"));
        EXPECT_TRUE(ShownAt("Canvas/MainMenu/NewGameButton"));
        EXPECT_FALSE(ShownAt("Canvas/MainMenu/PlayButton"));
        // The main button's look and size: Play's, the new game's smaller.
        const Rect main = UILayout::SpaceOf(At("Canvas/MainMenu/ContinueButton")).screenRect();
        const Rect other = UILayout::SpaceOf(At("Canvas/MainMenu/NewGameButton")).screenRect();
        EXPECT_GT(main.width * main.height, other.width * other.height);
        EXPECT_EQ(Get<Image>("Canvas/MainMenu/ContinueButton").sprite, Get<Image>("Canvas/MainMenu/PlayButton").sprite);
        EXPECT_EQ(Focused(), "ContinueButton");
        Press(c.down, c.up);
        EXPECT_FALSE(Shown("Confirm"));
        EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
        EXPECT_EQ(ScoreHandler::instance()->score, kKeptScore) << "continued, not started anew";
    }
    // No run kept: Play alone, and the keys take it.
    NewEngine();
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Frames(2);
    SettleScreens();
    EXPECT_TRUE(ShownAt("Canvas/MainMenu/PlayButton"));
    EXPECT_FALSE(ShownAt("Canvas/MainMenu/ContinueButton"));
    EXPECT_FALSE(ShownAt("Canvas/MainMenu/NewGameButton"));
    EXPECT_EQ(Focused(), "PlayButton");
    PressKey(Key::Return);
    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
    EXPECT_LE(ScoreHandler::instance()->score, 1) << "a new game";
}

// A new game with a normal run kept, and the daily entry with a daily run of an earlier day
// kept, ask first; the run goes only when the player says so, and back keeps everything.
TEST_F(KeptRunMenuTest, ANewGameAsksBeforeItReplacesTheKeptRun) {
    enum class Answer { keep, replace, back };
    struct Case {
        const char* name;
        bool daily;
        Answer answer;
        int dailyDate;   // of the game then in play (or the menu's, after back)
        bool continued;  // the kept run's score, else a new game's
    };
    const int today = DailyRun::Today();
    const Case cases[] = {
        {"new game, continue", false, Answer::keep, 0, true},
        {"new game, replace", false, Answer::replace, 0, false},
        {"new game, back", false, Answer::back, 0, false},
        {"daily, finish it", true, Answer::keep, kEarlierDay, true},
        {"daily, today's", true, Answer::replace, today, false},
        {"daily, back", true, Answer::back, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = c.daily ? "SAVEDDAILYRUN" : SavedRun::kDefaultStoreKey;
        StartWith(key, KeptRun(c.daily ? kEarlierDay : 0));
        if (HasFatalFailure()) return;
        Tap(c.daily ? "Canvas/MainMenu/DailyButton" : "Canvas/MainMenu/NewGameButton");
        ASSERT_TRUE(Shown("Confirm")) << "asked first";
        EXPECT_EQ(GameManager::instance()->gameState, GameState::menu);
        EXPECT_EQ(KeptScoreIn(key), kKeptScore) << "nothing replaced by the question";
        const std::string message = Get<Text>("Canvas/Confirm/Panel/Message").text;
        EXPECT_NE(message.find(std::to_string(kKeptScore)), std::string::npos) << message;
        if (c.daily) EXPECT_NE(message.find("2000-01-01"), std::string::npos) << message;
        Frame();  // the focus moves to the screen in front at the next frame's input
        EXPECT_EQ(Focused(), "KeepButton") << "the keys start on the answer that keeps the run";

        switch (c.answer) {
            case Answer::keep: PressKey(Key::Return); break;
            case Answer::replace: Tap("Canvas/Confirm/Panel/ReplaceButton"); break;
            case Answer::back: PressKey(Key::Escape); break;
        }
        EXPECT_FALSE(Shown("Confirm"));
        if (c.answer == Answer::back) {
            EXPECT_TRUE(Shown("MainMenu"));
            EXPECT_EQ(GameManager::instance()->gameState, GameState::menu);
            EXPECT_EQ(KeptScoreIn(key), kKeptScore);
            continue;
        }
        EXPECT_FALSE(Shown("MainMenu"));
        EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
        EXPECT_EQ(GameManager::instance()->dailyDate, c.dailyDate);
        if (c.continued) {
            EXPECT_EQ(ScoreHandler::instance()->score, kKeptScore);
        } else {
            ASSERT_TRUE(RunUntil([&] { return KeptScoreIn(key) == 1; }, 60)) << "the new game's first turn kept in its place";
            EXPECT_EQ(ScoreHandler::instance()->score, 1);
        }
    }
}

// A kept run gone unreadable by the time Continue is pressed is dropped, and the menu comes in
// again with Play, seen and pressable, in its place.
TEST_F(KeptRunMenuTest, AKeptRunThatCannotBeReadAtTheContinueLeavesPlayShown) {
    StartWith(SavedRun::kDefaultStoreKey, KeptRun());
    if (HasFatalFailure()) return;
    engine->storage().SetString(SavedRun::kDefaultStoreKey, "{\"layout\":1}");
    Tap("Canvas/MainMenu/ContinueButton");
    EXPECT_EQ(GameManager::instance()->gameState, GameState::menu);
    EXPECT_FALSE(engine->storage().HasKey(SavedRun::kDefaultStoreKey));
    ASSERT_TRUE(ShownAt("Canvas/MainMenu/PlayButton"));
    EXPECT_FALSE(ShownAt("Canvas/MainMenu/ContinueButton"));
    const GUICanvas& menu = Get<GUICanvas>("Canvas/MainMenu");
    ASSERT_TRUE(RunUntil([&] { return menu.spawnSettled(); }, 120));
    EXPECT_GT(At("Canvas/MainMenu/PlayButton").transform.localScale().x, 0.9f) << "Play is seen";
    Tap("Canvas/MainMenu/PlayButton");
    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
}

// The day's own kept run needs no question: the daily entry goes on with it.
TEST_F(KeptRunMenuTest, TodaysKeptDailyRunIsContinuedWithoutAQuestion) {
    StartWith("SAVEDDAILYRUN", KeptRun(DailyRun::Today()));
    if (HasFatalFailure()) return;
    Tap("Canvas/MainMenu/DailyButton");
    EXPECT_FALSE(Shown("Confirm"));
    EXPECT_EQ(GameManager::instance()->dailyDate, DailyRun::Today());
    EXPECT_EQ(ScoreHandler::instance()->score, kKeptScore);
}

// A past day's board asked for (a shared link, --daily) while another day's run is kept: the
// question names that day, not today; either answer plays the day it says, and a kept run
// gone unreadable by then gives the day asked for.
TEST_F(KeptRunMenuTest, APastDaysBoardAskedForNamesThatDayAndPlaysIt) {
    constexpr int kPastDay = 20000105;
    struct Case {
        const char* name;
        bool keep, unreadable;
        int dailyDate;
    };
    const Case cases[] = {
        {"finish the kept one", true, false, kEarlierDay},
        {"play the day asked for", false, false, kPastDay},
        {"kept one unreadable", true, true, kPastDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith("SAVEDDAILYRUN", KeptRun(kEarlierDay));
        if (HasFatalFailure()) return;
        Get<MainMenuGUI>("Canvas/MainMenu").OpenDailyRun(kPastDay);
        ASSERT_TRUE(Shown("Confirm"));
        const std::string message = Get<Text>("Canvas/Confirm/Panel/Message").shownText();
        EXPECT_NE(message.find("2000-01-05"), std::string::npos) << message;
        EXPECT_EQ(message.find("Today"), std::string::npos) << message;
        EXPECT_EQ(Get<Text>("Canvas/Confirm/Panel/ReplaceButton/Label").shownText(), "Play that day");
        if (c.unreadable) engine->storage().SetString("SAVEDDAILYRUN", "{\"layout\":1}");
        Tap(c.keep ? "Canvas/Confirm/Panel/KeepButton" : "Canvas/Confirm/Panel/ReplaceButton");
        EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
        EXPECT_EQ(GameManager::instance()->dailyDate, c.dailyDate);
    }
}

// The question in both languages: its words, the run's score and day filled in.
TEST_F(KeptRunMenuTest, TheQuestionSpeaksBothLanguages) {
    struct Case {
        const char* language;
        const char* title;
        const char* replace;
        const char* message;
    };
    const Case cases[] = {
        {"en", "Unfinished daily run", "Play today's", "Your run of 2000-01-01 UTC\nstands at 29 points."},
        {"zh", "每日挑战未完成", "今日挑战", "2000-01-01 UTC 的每日挑战\n已得 29 分，"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        StartWith("SAVEDDAILYRUN", KeptRun(kEarlierDay), c.language);
        if (HasFatalFailure()) return;
        Tap("Canvas/MainMenu/DailyButton");
        ASSERT_TRUE(Shown("Confirm"));
        EXPECT_EQ(Get<Text>("Canvas/Confirm/Panel/Title").shownText(), c.title);
        EXPECT_EQ(Get<Text>("Canvas/Confirm/Panel/ReplaceButton/Label").shownText(), c.replace);
        EXPECT_EQ(Get<Text>("Canvas/Confirm/Panel/Message").shownText().rfind(c.message, 0), 0u)
            << Get<Text>("Canvas/Confirm/Panel/Message").shownText();
    }
}

}  // namespace
}  // namespace bs::test
