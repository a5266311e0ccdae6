// The daily run: one seed per date, its board the same for every player that day, its own best
// score per day, and a kept daily run apart from the normal one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include "app/daily_start.h"
#include "app/game_dump.h"
#include "device/native_share.h"
#include "platform/device/clipboard.h"
#include "platform/temp_folder.h"
#include "flow/daily_run.h"
#include "flow/game_manager.h"
#include "playfield/saved_run.h"
#include "flow/score_handler.h"
#include "game/game_scene_test.h"
#include "platform/base/random.h"
#include "platform/data/json.h"
#include "platform/i18n/strings.h"
#include "platform/store/storage.h"
#include "playfield/rows_manager.h"
#include "platform/ui/ui.h"
#include "screens/confirm_gui.h"
#include "screens/gui_manager.h"
#include "screens/main_menu_gui.h"
#include "shooting/shoot_handler.h"

namespace bs::test {
namespace {

TEST(DailyRunSeedTest, OneSeedPerDateAndAnotherForTheNextDay) {
    EXPECT_EQ(DailyRun::DateNumber(2026, 12, 25), 20261225);
    EXPECT_EQ(DailyRun::SeedFor(20261225), DailyRun::SeedFor(DailyRun::DateNumber(2026, 12, 25)));
    std::set<uint64_t> seeds;
    // A year of days, across a month's and a year's end: no two share a seed.
    int days = 0;
    for (int y : {2026, 2027})
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                if (int n = DailyRun::DateNumber(y, m, d)) {
                    seeds.insert(DailyRun::SeedFor(n));
                    ++days;
                }
    EXPECT_EQ(days, 730);
    EXPECT_EQ(seeds.size(), 730u);
    EXPECT_NE(DailyRun::SeedFor(20261231), DailyRun::SeedFor(20270101));
    EXPECT_EQ(DailyRun::DateNumber(2026, 2, 29), 0) << "no such day";
    EXPECT_EQ(DailyRun::DateNumber(2028, 2, 29), 20280229);
    EXPECT_NE(DailyRun::Today(), 0);
}

// The day is the UTC date wherever the machine is: two players an ocean apart share a board.
TEST(DailyRunDayTest, TheDayIsTheUtcDateWhateverTheMachinesZone) {
    struct Case {
        const char* zone;  // POSIX TZ: "UTC-14" is fourteen hours ahead of UTC
        std::time_t when;
        int day;
    };
    constexpr std::time_t kJan3At2000 = 1799006400;  // 2027-01-03 20:00 UTC
    constexpr std::time_t kJan3At0200 = 1798941600;  // 2027-01-03 02:00 UTC
    const Case cases[] = {
        {"UTC0", kJan3At2000, 20270103},
        {"UTC-14", kJan3At2000, 20270103},  // already the 4th there
        {"UTC+12", kJan3At0200, 20270103},  // still the 2nd there
        {"UTC+10", kJan3At0200, 20270103},
    };
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(DailyRun::DayAt(c.when), c.day);
    }
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(DailyRun::DateText(20270103), "2027-01-03");
    EXPECT_EQ(DailyRun::DateText(20261225), "2026-12-25");
}

class DailyRunGameTest : public GameSceneTest {
protected:
    void StartDaily() {
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        LoadGame();
        Frames(2);
        MainMenuGUI::instance()->OnDailyButtonClick();
        ASSERT_TRUE(RunUntil([] { return RowsManager::instance()->liveRows().size() == 1; }, 30));
    }
    static Json FirstRow() { return DumpGameState(Engine::instance())["rows"]; }
};

TEST_F(DailyRunGameTest, TheSameDayGivesTheSameBoardWhateverTheSeedBefore) {
    NewEngine();
    Random::Shared().Seed(1);
    StartDaily();
    const Json first = FirstRow();
    EXPECT_EQ(GameManager::instance()->dailyDate, DailyRun::Today());
    EXPECT_EQ(Random::Shared().CurrentSeed(), DailyRun::SeedFor(DailyRun::Today()));

    NewEngine();
    Random::Shared().Seed(99);
    StartDaily();
    EXPECT_EQ(FirstRow(), first) << "another player, the same day";
}

TEST_F(DailyRunGameTest, ItsScoreAndItsKeptRunStayApartFromTheNormalGames) {
    NewEngine();
    Storage& store = engine->storage();
    store.SetInt("HIGHSCORE", 50);
    const std::string normal =
        R"({"layout":1,"score":3,"ammos":1,"launcherX":0,"oneMoreChanceUsed":false,"random":{"seed":1,"state":2},"rows":[]})";
    store.SetString(SavedRun::kDefaultStoreKey, normal);  // untouched by a daily run
    StartDaily();
    const int today = DailyRun::Today();
    EXPECT_EQ(store.GetInt("DAILYBEST", 0), 1);
    EXPECT_EQ(store.GetInt("DAILYBESTDATE", 0), today);
    EXPECT_EQ(store.GetInt("HIGHSCORE", 0), 50) << "the game's record is not the daily best";
    // Its game over names the day's best.
    GUIManager::instance()->ShowGameOverGUI();
    SettleScreens();  // after the menu's exit
    Frame();
    EXPECT_EQ(Get<Text>("Canvas/GameOver/Panel/BestLabel").key, "gameOver.dailyBest");
    EXPECT_EQ(Get<Text>("Canvas/GameOver/Panel/BestValue").text, "1");
    GUIManager::instance()->HideGameOverGUI();
    ASSERT_TRUE(RunUntil([&] { return !store.GetString("SAVEDDAILYRUN", "").empty(); }, 10));
    Json daily = SavedRun::Parse(store.GetString("SAVEDDAILYRUN", ""));
    ASSERT_FALSE(daily.is_null());
    EXPECT_EQ(daily["daily"], today);
    EXPECT_EQ(store.GetString(SavedRun::kDefaultStoreKey, ""), normal);
    EXPECT_TRUE(SavedRun::instance()->present) << "the normal run is still offered";

    // A program started later the same day offers today's run through the daily entry.
    NewEngine();
    engine->storage().SetString("SAVEDDAILYRUN", daily.dump());
    engine->storage().SetInt("DAILYBEST", 1);
    engine->storage().SetInt("DAILYBESTDATE", today);
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Frames(2);
    EXPECT_TRUE(SavedRun::instance()->dailyPresent);
    EXPECT_FALSE(SavedRun::instance()->present);
    MainMenuGUI::instance()->OnDailyButtonClick();
    EXPECT_EQ(GameManager::instance()->dailyDate, today);
    EXPECT_EQ(ScoreHandler::instance()->score, 1) << "continued, not started anew";

}

// A daily run still being played at midnight is kept: the daily entry goes on with it as the
// run of its own day, and its score counts for that day's best unless a later day's is kept.
TEST_F(DailyRunGameTest, ADailyRunOfAnEarlierDayIsKeptAndCountsForItsOwnDay) {
    const int earlier = 20000101, today = DailyRun::Today();
    struct Case {
        const char* name;
        int bestDate, best;      // the day's best kept in the store
        int afterBest, afterDate;  // and after a point scored in the earlier day's run
    };
    const Case cases[] = {
        {"no best kept", 0, 0, 30, earlier},
        {"the earlier day's best, beaten", earlier, 20, 30, earlier},
        {"today's best, left be", today, 5, 5, today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        Storage& store = engine->storage();
        store.SetString("SAVEDDAILYRUN",
                        R"({"layout":1,"score":29,"ammos":46,"launcherX":0,"oneMoreChanceUsed":false,"daily":20000101,)"
                        R"("random":{"seed":1,"state":2},"rows":[]})");
        if (c.bestDate != 0) store.SetAll({{"DAILYBEST", c.best}, {"DAILYBESTDATE", c.bestDate}});
        store.SetInt("TUTORIALSHOWN", 1);
        LoadGame();
        Frames(2);
        ASSERT_TRUE(SavedRun::instance()->dailyPresent);
        EXPECT_EQ(SavedRun::instance()->dailyRunDate, earlier);
        // Asked whether to finish it or start today's: finished.
        MainMenuGUI::instance()->OnDailyButtonClick();
        ASSERT_TRUE(Shown("Confirm"));
        GUIManager::instance()->confirmGUI->OnKeepButtonClick();
        EXPECT_EQ(GameManager::instance()->dailyDate, earlier);
        EXPECT_EQ(ScoreHandler::instance()->score, 29) << "continued, not started anew";
        EXPECT_EQ(ShootHandler::instance()->ammos, 46);
        ScoreHandler::instance()->increaseScore(1);
        EXPECT_EQ(store.GetInt("DAILYBEST", 0), c.afterBest);
        EXPECT_EQ(store.GetInt("DAILYBESTDATE", 0), c.afterDate);
        ASSERT_TRUE(RunUntil([&] { return !store.GetString("SAVEDDAILYRUN", "").empty(); }, 10));
        EXPECT_EQ(SavedRun::Parse(store.GetString("SAVEDDAILYRUN", ""))["daily"], earlier) << "kept as its own day's";
    }
}

// While playing, the bar names the daily run and its day, and its crown holds the best the game is
// measured against; the game over says the same: the day, the score, the day's best.
TEST_F(DailyRunGameTest, TheBarAndTheGameOverSayWhichRunItIsAndMeasureItByItsBest) {
    const int today = DailyRun::Today(), earlier = 20000101;
    const std::string todayText = DailyRun::DateText(today);
    struct Case {
        const char* name;
        const char* language;
        int day;  // of the game: 0 normal, else a daily run of that day
        const char* title;  // on the bar and over the game over's score ("" in a normal game)
        const char* crown;
        const char* bestKey;
    };
    const std::string enToday = "Daily run · " + todayText + " UTC", zhToday = "每日挑战 · " + todayText + " UTC";
    const Case cases[] = {
        {"a normal game", "en", 0, "", "50", "menu.best"},
        {"today's run", "en", today, enToday.c_str(), "7", "gameOver.dailyBest"},
        {"today's run in Chinese", "zh", today, zhToday.c_str(), "7", "gameOver.dailyBest"},
        {"an earlier day's run, finished", "en", earlier, "Daily run · 2000-01-01 UTC", "31", "gameOver.dayBest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        engine->run().settings = {{"LANGUAGE", c.language}};
        Storage& store = engine->storage();
        store.SetAll({{"HIGHSCORE", 50}, {"TUTORIALSHOWN", 1}});
        store.SetAll({{"DAILYBEST", c.day == earlier ? 31 : 7}, {"DAILYBESTDATE", c.day == earlier ? earlier : today}});
        if (c.day == earlier)
            store.SetString("SAVEDDAILYRUN",
                            R"({"layout":1,"score":29,"ammos":4,"launcherX":0,"oneMoreChanceUsed":false,"daily":20000101,)"
                            R"("random":{"seed":1,"state":2},"rows":[]})");
        LoadGame();
        Frames(2);
        if (c.day == 0) {
            MainMenuGUI::instance()->OnPlayButtonClick();
        } else {
            MainMenuGUI::instance()->OnDailyButtonClick();
            if (c.day == earlier) GUIManager::instance()->confirmGUI->OnKeepButtonClick();
        }
        ASSERT_EQ(GameManager::instance()->dailyDate, c.day);
        Frames(2);
        EXPECT_EQ(Get<Text>("Canvas/InGame/DailyTitle").shownText(), c.title);
        EXPECT_EQ(Get<Text>("Canvas/InGame/Best").shownText(), c.crown);

        GameManager::instance()->oneMoreChanceUsed = true;
        GameManager::instance()->GameOver();
        SettleScreens();
        Frame();
        ASSERT_TRUE(Shown("GameOver"));
        const Text& scoreLabel = Get<Text>("Canvas/GameOver/Panel/ScoreLabel");
        EXPECT_EQ(scoreLabel.shownText(), c.day == 0 ? Strings::Text("gameOver.score") : std::string(c.title));
        EXPECT_EQ(Get<Text>("Canvas/GameOver/Panel/BestLabel").key, c.bestKey);
        EXPECT_EQ(Get<Text>("Canvas/GameOver/Panel/BestValue").text, c.crown);
    }
}

// A kept daily run whose day is no date is broken data: dropped with a line, never continued.
TEST_F(DailyRunGameTest, AKeptDailyRunWhoseDayIsNoDateIsDropped) {
    for (int day : {20261301, 20260230, 5}) {
        SCOPED_TRACE(day);
        NewEngine();
        engine->storage().SetString("SAVEDDAILYRUN",
                                    R"({"layout":1,"score":2,"ammos":1,"launcherX":0,"oneMoreChanceUsed":false,"daily":)" +
                                        std::to_string(day) + R"(,"random":{"seed":1,"state":2},"rows":[]})");
        LoadGame();
        Frames(1);
        EXPECT_FALSE(SavedRun::instance()->dailyPresent);
        EXPECT_FALSE(engine->storage().HasKey("SAVEDDAILYRUN"));
    }
}

// A daily score above every best kept raises the day's best only: the game's record stays
// what the normal games made it, in the store and on screen.
TEST_F(DailyRunGameTest, BeatingTheRecordInADailyRunRaisesTheDaysBestAndLeavesTheRecord) {
    NewEngine();
    Storage& store = engine->storage();
    store.SetInt("DAILYBEST", 40);
    store.SetInt("DAILYBESTDATE", 20000101);  // another day's: today starts from 0
    StartDaily();
    ASSERT_EQ(ScoreHandler::instance()->score, 1);
    EXPECT_EQ(store.GetInt("DAILYBEST", 0), 1);
    EXPECT_EQ(store.GetInt("DAILYBESTDATE", 0), DailyRun::Today());
    EXPECT_FALSE(store.HasKey("HIGHSCORE")) << "the daily score is no record of the game";
    EXPECT_EQ(ScoreHandler::instance()->highScore, 0);
}

}  // namespace
}  // namespace bs::test

namespace bs::test {
namespace {

// --daily (the page's ?daily=) opens that day's board once the menu is up; its game over
// offers the daily share in place of the plain one, whose line names the day, the score and the
// day's best, and in a page the link back to that day's board.
class DailyShareTest : public DailyRunGameTest {
protected:
    TempFolder temp;
};

TEST_F(DailyShareTest, ALinkedDayOpensItsBoardAndItsGameOverSharesTheDayScoreAndBest) {
    constexpr int kDay = 20000101;
    struct Case {
        const char* language;
        const char* page;  // the page's address, "" on the desktop
        const char* shared;
    };
    const Case cases[] = {
        {"en", "", "Brickshot daily run of 2000-01-01 UTC: I scored 1, the day's best is 40. Same board for everyone "
                   "that day: can you beat it?"},
        {"zh", "https://127.0.0.1:8080/play/",
         "《砖块弹弹乐》2000-01-01 UTC 每日挑战：我得了 1 分，当日最佳 40 分。这一天人人同一盘，你能超过吗？\n"
         "https://127.0.0.1:8080/play/?daily=20000101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        NewEngine();
        engine->run().dataFolder = temp / "data";
        engine->run().settings = {{"LANGUAGE", c.language}};
        engine->run().pageAddress = c.page;
        engine->storage().SetAll({{"TUTORIALSHOWN", 1}, {"DAILYBEST", 40}, {"DAILYBESTDATE", kDay}});
        Random::Shared().Seed(5);
        auto daily = std::make_unique<DailyStart>(kDay);
        const DailyStart& start = *daily;
        engine->AddModule(std::move(daily));
        LoadGame();
        ASSERT_TRUE(RunUntil([] { return RowsManager::instance()->liveRows().size() == 1; }, 30));
        EXPECT_TRUE(start.opened());
        EXPECT_EQ(GameManager::instance()->dailyDate, kDay);
        EXPECT_EQ(Random::Shared().CurrentSeed(), DailyRun::SeedFor(kDay)) << "that day's board";

        GameManager::instance()->oneMoreChanceUsed = true;
        GameManager::instance()->GameOver();
        SettleScreens();
        Frame();
        ASSERT_TRUE(Shown("GameOver"));
        EXPECT_FALSE(At("Canvas/GameOver/Panel/ShareButton").activeInHierarchy());
        ASSERT_TRUE(At("Canvas/GameOver/Panel/DailyShareButton").activeInHierarchy());
        Tap("Canvas/GameOver/Panel/DailyShareButton");
        Frames(2);
        EXPECT_EQ(Clipboard::instance()->GetText(), std::string(c.shared) + "\n" + NativeShare::getPath());
        EXPECT_EQ(engine->storage().GetInt("DAILYBEST", 0), 40) << "a share writes no record";
    }
    // A normal game's game over keeps the plain share.
    NewEngine();
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Frames(2);
    MainMenuGUI::instance()->OnPlayButtonClick();
    GameManager::instance()->oneMoreChanceUsed = true;
    GameManager::instance()->GameOver();
    SettleScreens();
    Frame();
    ASSERT_TRUE(Shown("GameOver"));
    EXPECT_TRUE(At("Canvas/GameOver/Panel/ShareButton").activeInHierarchy());
    EXPECT_FALSE(At("Canvas/GameOver/Panel/DailyShareButton").activeInHierarchy());
}

}  // namespace
}  // namespace bs::test
