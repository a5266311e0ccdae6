// Scores and player records: what is loaded, what is stored and when, and the displays.
#include "flow_scene_test.h"

#include <climits>
#include <vector>

#include "flow/record_text.h"
#include "flow/score_handler.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

// Marks a store value so that a test can tell "stored again" from "left alone".
constexpr int kUntouched = -12345;

class ScoreHandlerTest : public FlowSceneTest {
protected:
    ScoreHandler& scores() { return *ScoreHandler::instance(); }
};

TEST_F(ScoreHandlerTest, FreshStoreStartsEveryRecordAtZero) {
    Load();
    EXPECT_EQ(scores().score, 0);
    EXPECT_EQ(scores().highScore, 0);
    EXPECT_EQ(scores().lifetimeScore, 0);
    EXPECT_EQ(scores().specialPoints, 0);
    EXPECT_EQ(scores().numberOfGames, 0);
}

TEST_F(ScoreHandlerTest, RecordsAreLoadedFromTheStoreWhenCreated) {
    store().SetInt("HIGHSCORE", 12);
    store().SetInt("LIFETIMESCORE", 340);
    store().SetInt("SPECIALPOINTS", 55);
    store().SetInt("NUMBEROFGAMES", 3);
    Load();
    EXPECT_EQ(scores().score, 0);
    EXPECT_EQ(scores().highScore, 12);
    EXPECT_EQ(scores().lifetimeScore, 340);
    EXPECT_EQ(scores().specialPoints, 55);
    EXPECT_EQ(scores().numberOfGames, 3);
}

TEST_F(ScoreHandlerTest, HighScoreIsStoredOnlyWhenBeaten) {
    struct Case {
        const char* name;
        int highScore, scoreBefore;
        int expectedHighScore;
        bool stored;
    };
    const Case cases[] = {
        {"below the record", 5, 2, 5, false},
        {"equal to the record", 5, 4, 5, false},
        {"one above the record", 5, 5, 6, true},
        {"first point ever", 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        store().SetInt("HIGHSCORE", c.highScore);
        Load();
        scores().score = c.scoreBefore;
        store().SetInt("HIGHSCORE", kUntouched);
        scores().increaseScore(1);
        EXPECT_EQ(scores().score, c.scoreBefore + 1);
        EXPECT_EQ(scores().highScore, c.expectedHighScore);
        EXPECT_EQ(store().GetInt("HIGHSCORE", 0), c.stored ? c.expectedHighScore : kUntouched);
    }
}

TEST_F(ScoreHandlerTest, EveryPointIsAddedToTheStoredLifetimeScore) {
    store().SetInt("LIFETIMESCORE", 100);
    Load();
    scores().increaseScore(1);
    scores().increaseScore(1);
    EXPECT_EQ(scores().lifetimeScore, 102);
    EXPECT_EQ(store().GetInt("LIFETIMESCORE", 0), 102);
    scores().reset();
    scores().increaseScore(1);
    EXPECT_EQ(scores().score, 1);
    EXPECT_EQ(store().GetInt("LIFETIMESCORE", 0), 103) << "a new game keeps adding to the lifetime score";
}

TEST_F(ScoreHandlerTest, CoinChangesAndWhichOfThemAreStored) {
    struct Case {
        const char* name;
        void (*change)(ScoreHandler&);
        int expectedBalance;
        int expectedStored;
    };
    const Case cases[] = {
        {"pickup", [](ScoreHandler& s) { s.increaseSpecialPoints(1); }, 11, 11},
        {"purchase", [](ScoreHandler& s) { s.removeSpecialPoints(4); }, 6, 10},
        {"purchase beyond the balance", [](ScoreHandler& s) { s.removeSpecialPoints(15); }, -5, 10},
        {"purchase, then a pickup", [](ScoreHandler& s) { s.removeSpecialPoints(4); s.increaseSpecialPoints(1); }, 7, 7},
        {"unstored reward, then an explicit save",
         [](ScoreHandler& s) { s.specialPoints += 100; s.saveSpecialPointsToDisks(); }, 110, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        store().SetInt("SPECIALPOINTS", 10);
        Load();
        c.change(scores());
        EXPECT_EQ(scores().specialPoints, c.expectedBalance);
        EXPECT_EQ(store().GetInt("SPECIALPOINTS", 0), c.expectedStored);
    }
}

TEST_F(ScoreHandlerTest, ResetZeroesOnlyTheCurrentScore) {
    Load();
    scores().increaseScore(4);
    scores().increaseSpecialPoints(2);
    scores().reset();
    EXPECT_EQ(scores().score, 0);
    EXPECT_EQ(scores().highScore, 4);
    EXPECT_EQ(scores().lifetimeScore, 4);
    EXPECT_EQ(scores().specialPoints, 2);
}

TEST_F(ScoreHandlerTest, NumberOfGamesIsCountedAndStored) {
    store().SetInt("NUMBEROFGAMES", 2);
    Load();
    scores().incrementNumberOfGames();
    EXPECT_EQ(scores().numberOfGames, 3);
    EXPECT_EQ(store().GetInt("NUMBEROFGAMES", 0), 3);
}

TEST_F(ScoreHandlerTest, StoredCountersStopAtTheLargestIntInsteadOfWrappingRound) {
    store().SetInt("LIFETIMESCORE", INT_MAX - 2);
    store().SetInt("HIGHSCORE", INT_MAX - 1);
    store().SetInt("SPECIALPOINTS", INT_MAX - 1);
    store().SetInt("NUMBEROFGAMES", INT_MAX);
    Load();
    scores().score = INT_MAX - 1;
    for (int i = 0; i < 5; ++i) {
        scores().increaseScore(1);
        scores().increaseSpecialPoints(3);
        scores().incrementNumberOfGames();
    }
    scores().increaseScore(INT_MAX);
    EXPECT_EQ(scores().score, INT_MAX);
    for (const char* key : {"LIFETIMESCORE", "HIGHSCORE", "SPECIALPOINTS", "NUMBEROFGAMES"}) {
        EXPECT_EQ(store().GetInt(key, 0), INT_MAX) << key;
    }
    // Spending from the top still counts down from there, and stops at the bottom as well.
    scores().removeSpecialPoints(INT_MAX);
    EXPECT_EQ(scores().specialPoints, 0);
    scores().removeSpecialPoints(INT_MAX);
    scores().removeSpecialPoints(INT_MAX);
    EXPECT_EQ(scores().specialPoints, INT_MIN);
}

TEST_F(ScoreHandlerTest, AStoredRecordOutsideItsRangeOrOfTheWrongKindIsClampedWithOneLogLine) {
    struct Case {
        const char* name;
        StoreValue stored;
        int loaded;
        const char* logged;  // empty: no line
    };
    const Case cases[] = {
        {"in range", 120LL, 120, ""},
        {"beyond int", 99999999999LL, INT_MAX, "\"SPECIALPOINTS\" holds 99999999999, outside 0 to 2147483647; 2147483647 is used"},
        {"negative", -50LL, 0, "\"SPECIALPOINTS\" holds -50, outside 0 to 2147483647; 0 is used"},
        {"far below int", -99999999999LL, 0, "holds -99999999999"},
        {"text", std::string("lots"), 0, "\"SPECIALPOINTS\" holds the text \"lots\" where a whole number belongs; 0 is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        store().SetAll({{"SPECIALPOINTS", c.stored}});
        std::vector<std::string> lines;
        Log::SetSink([&lines](LogLevel level, const std::string& line) {
            if (level != LogLevel::info) lines.push_back(line);
        });
        Load();
        Log::SetSink({});
        EXPECT_EQ(scores().specialPoints, c.loaded);
        if (*c.logged == 0) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        }
    }
}

TEST_F(ScoreHandlerTest, RenamedKeyMovesTheRecordAndLeavesTheOldKey) {
    store().SetInt("HIGHSCORE", 9);
    Load();
    scores().highScoreDisksName = "BEST";
    scores().loadHighScoreFromPrefs();
    EXPECT_EQ(scores().highScore, 0);
    scores().increaseScore(1);
    EXPECT_EQ(store().GetInt("BEST", 0), 1);
    EXPECT_EQ(store().GetInt("HIGHSCORE", 0), 9);
}

// Displays: the value in decimal from the next frame on, each its own record.
TEST_F(ScoreHandlerTest, DisplaysShowTheirValueEveryFrame) {
    store().SetInt("HIGHSCORE", 30);
    store().SetInt("SPECIALPOINTS", 5);
    Load();
    GameObject& hud = GameObject::Create("Hud");
    auto display = [&](const char* name, ScoreRecord record) -> Text& {
        Text& label = GameObject::Create(name, &hud).AddComponent<Text>();
        label.gameObject().AddComponent<RecordText>().record = record;
        return label;
    };
    Text& score = display("Score", ScoreRecord::score);
    Text& high = display("High", ScoreRecord::highScore);
    Text& coins = display("Coins", ScoreRecord::specialPoints);

    Frames(1);
    EXPECT_EQ(score.text, "0");
    EXPECT_EQ(high.text, "30");
    EXPECT_EQ(coins.text, "5");

    scores().increaseScore(12);
    scores().removeSpecialPoints(8);
    EXPECT_EQ(score.text, "0") << "displays change with the frame, not with the value";
    Frames(1);
    EXPECT_EQ(score.text, "12");
    EXPECT_EQ(high.text, "30");
    EXPECT_EQ(coins.text, "-3");
}

// A display takes the label on its own object only: without one it says so, naming the
// object, and writes to no other label, not even its parent's.
TEST_F(ScoreHandlerTest, DisplayWithoutALabelWarnsAndWritesNowhere) {
    Load();
    scores().increaseScore(7);
    Log::SetMinimumLevel(LogLevel::warning);
    for (ScoreRecord record : {ScoreRecord::score, ScoreRecord::highScore, ScoreRecord::specialPoints}) {
        const std::string& kind = EnumName(record);
        SCOPED_TRACE(kind);
        GameObject& hud = GameObject::Create("Hud" + kind);
        Text& parentLabel = hud.AddComponent<Text>();
        parentLabel.text = "untouched";
        GameObject& bare = GameObject::Create("Bare", &hud);
        ::testing::internal::CaptureStderr();
        bare.AddComponent<RecordText>().record = record;
        Frames(2);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("RecordText on \"Hud" + kind + "/Bare\": no Text"), std::string::npos) << log;
        EXPECT_EQ(parentLabel.text, "untouched");
        EXPECT_EQ(bare.GetComponent<Text>(), nullptr);
    }
}

}  // namespace
}  // namespace bs::test
