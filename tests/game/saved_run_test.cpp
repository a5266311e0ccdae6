// The run kept in the store at every turn boundary: a restarted program continues it as it
// stood, and a kept run that cannot be read is dropped with a log line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "../platform/temp_folder.h"
#include "app/game_dump.h"
#include "flow/game_manager.h"
#include "playfield/saved_run.h"
#include "flow/score_handler.h"
#include "game/game_scene_test.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/data/json.h"
#include "platform/store/storage.h"
#include "platform/drawing/drawing.h"
#include "playfield/brick.h"
#include "playfield/colors_manager.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "screens/gui_manager.h"
#include "screens/one_more_chance_gui.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"
#include "shooting/turn_speed.h"

namespace bs::test {
namespace {

// Upper bound in frames for one volley, shared by PlayTurn's wait and the flight loop further
// down, so a volley that does not end fails its test instead of hanging it.
constexpr int kTurnFrames = 2400;
constexpr float kTolerance = 1e-4f;

// Gives false while there is no rows manager yet, so it can be polled from the first frame of a
// game.
bool RowsSettled() { return RowsManager::instance() && !RowsManager::instance()->isScrollingRows; }

// An absent key reads as the empty text, which is how the tests wait for the first keep.
std::string StoredRun(Storage& store) { return store.GetString(SavedRun::kDefaultStoreKey, ""); }

// The colour each brick shows, row by row.
Json BrickColors() {
    Json colors = Json::array();
    for (Row* row : RowsManager::instance()->liveRows())
        for (const Ref<RowObject>& o : row->rowObjects)
            if (o && o->brickComponent && o->brickComponent->spriteRenderer) {
                const Color c = o->brickComponent->spriteRenderer->color;
                colors.push_back({c.r, c.g, c.b, c.a});
            }
    return colors;
}

// The board as the dump shows it: rows and their objects, score, balls, launcher, continue
// flag; and the bricks' colours.
Json Board() {
    Json dump = DumpGameState(Engine::instance());
    Json board;
    for (const char* field : {"score", "ammos", "oneMoreChanceUsed", "rows"}) board[field] = dump[field];
    board["launcherX"] = dump["launcher"]["x"];
    board["brickColors"] = BrickColors();
    return board;
}

// Equal up to kTolerance in every number; `where` names the first difference.
bool SameBoard(const Json& a, const Json& b, std::string& where, const std::string& path = "") {
    // Comes before the type check, so a float and a whole number can still be equal: 1.0 matches
    // 1. The tolerance is absolute: 0.5 and 0.50005 match, 0.5 and 0.5002 do not.
    if (a.is_number_float() || b.is_number_float()) {
        if (!a.is_number() || !b.is_number() || std::abs(a.get<double>() - b.get<double>()) > kTolerance) {
            where = path + ": " + a.dump() + " vs " + b.dump();
            return false;
        }
        return true;
    }
    // Equal sizes make the passes below sufficient: every key of a found in b then means the same
    // set of keys, and every index of a is also valid in b.
    if (a.type() != b.type() || a.size() != b.size()) {
        where = path + ": " + a.dump() + " vs " + b.dump();
        return false;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Must come before the lookup in b: b is const, and reading a missing key of a const
            // object is not allowed.
            if (!b.contains(it.key())) {
                where = path + "." + it.key() + " missing";
                return false;
            }
            if (!SameBoard(it.value(), b[it.key()], where, path + "." + it.key())) return false;
        }
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameBoard(a[i], b[i], where, path + "[" + std::to_string(i) + "]")) return false;
        return true;
    }
    // What is left here are whole numbers, strings, booleans and null, which have to match
    // exactly.
    if (a != b) {
        where = path + ": " + a.dump() + " vs " + b.dump();
        return false;
    }
    return true;
}

class SavedRunTest : public GameSceneTest {
protected:
    // One volley with the given aim, then until the next row has settled and is kept.
    void PlayTurn(float dx) {
        // Taken before the drag, because the wait below recognises the end of the turn by the
        // stored text becoming different from this one.
        std::string before = StoredRun(engine->storage());
        Drag({270, 520}, {dx, -150});
        // No ball is in play before the launch either, so the launch is awaited first; the count
        // of 0 below then means that the volley has come home.
        ASSERT_TRUE(RunUntil([&] { return BallsInPlay() > 0; }, 120));
        ASSERT_TRUE(RunUntil([&] { return BallsInPlay() == 0 && RowsSettled() && StoredRun(engine->storage()) != before; },
                             kTurnFrames));
        ASSERT_TRUE(RunUntil(RowsSettled, 120));
    }
};

TEST_F(SavedRunTest, ARestartedProgramContinuesTheRunExactlyAsItWasKept) {
    TempFolder folder;
    NewEngine(folder / "store.sqlite3", false);
    StartGame();
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    ShootHandler::instance()->ammos = 5;
    for (float dx : {20.0f, -30.0f, 10.0f}) {
        PlayTurn(dx);
        if (HasFatalFailure()) return;
    }
    ASSERT_EQ(GameManager::instance()->gameState, GameState::game);
    const Json kept = Board();
    const std::string keptText = StoredRun(engine->storage());
    const uint64_t keptState = Random::Shared().State();
    ASSERT_GT(kept["rows"].size(), 1u);
    EXPECT_TRUE(SavedRun::Validate(*ParseJson(keptText)).empty());
    // The board holds what a brick's colour depends on, beyond its life: bricks never hit from
    // rows dealt before this turn (the full-life colour though their life is below the score)
    // and bricks hit in an earlier turn.
    const int score = ScoreHandler::instance()->score;
    int olderUnhit = 0, hitEarlier = 0;
    for (Row* row : RowsManager::instance()->liveRows())
        for (const Ref<RowObject>& o : row->rowObjects)
            if (const Brick* b = o ? o->brickComponent.get() : nullptr) {
                if (b->colorScore == 0 && b->life < score) ++olderUnhit;
                if (b->colorScore > 0 && b->colorScore < score) ++hitEarlier;
            }
    EXPECT_GT(olderUnhit, 0);
    EXPECT_GT(hitEarlier, 0);

    // What the next turn gives when played on: the restarted run must give the same.
    PlayTurn(-40);
    if (HasFatalFailure()) return;
    const Json next = Board();

    // A new program on the same store, the kept run written back, the generator moved elsewhere.
    engine->storage().SetString(SavedRun::kDefaultStoreKey, keptText);
    NewEngine(folder / "store.sqlite3", false);
    Random::Shared().Seed(987654321);
    LoadGame();
    Frames(2);
    EXPECT_TRUE(SavedRun::instance()->present);
    ASSERT_TRUE(At("Canvas/MainMenu/ContinueButton").activeInHierarchy());
    Tap("Canvas/MainMenu/ContinueButton");
    Frames(2);
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
    EXPECT_EQ(Random::Shared().State(), keptState);
    std::string where;
    EXPECT_TRUE(SameBoard(kept, Board(), where)) << where;
    // Nothing new comes in before the first volley of the continued turn.
    Frames(60);
    EXPECT_TRUE(SameBoard(kept, Board(), where)) << where;

    PlayTurn(-40);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(SameBoard(next, Board(), where)) << where;
}

TEST_F(SavedRunTest, EveryTurnBoundaryKeepsAValidRunAndANewGameOrAGameOverRemovesIt) {
    StartGame();
    Storage& store = engine->storage();
    ASSERT_TRUE(RunUntil([&] { return !StoredRun(store).empty(); }, 10));
    std::string error;
    Json run = SavedRun::Parse(StoredRun(store), {}, &error);
    ASSERT_FALSE(run.is_null()) << error;
    EXPECT_EQ(run["score"], 1);
    EXPECT_EQ(run["layout"], SavedRun::kLayoutVersion);
    EXPECT_EQ(DumpGameState(Engine::instance())["savedRun"], (Json{{"present", true}, {"score", 1}}));

    // The bricks of the kept row carry their life, not the 0 of a brick that has not started.
    ASSERT_EQ(run["rows"].size(), 1u);
    for (const Json& o : run["rows"][0]["objects"])
        if (o["type"] == "BRICK") {
            EXPECT_EQ(o["life"], 1);
        }

    // Back to the menu: the run is offered; a new game, once asked, replaces it.
    Tap("Canvas/InGame/PauseButton");
    Tap("Canvas/Pause/Panel/HomeButton");
    ASSERT_TRUE(Shown("MainMenu"));
    EXPECT_TRUE(At("Canvas/MainMenu/ContinueButton").activeInHierarchy());
    Tap("Canvas/MainMenu/NewGameButton");
    Tap("Canvas/Confirm/Panel/ReplaceButton");
    EXPECT_EQ(Score(), 1);
    ASSERT_TRUE(RunUntil([&] { return !StoredRun(store).empty(); }, 10));

    // Game over: gone, and the menu offers only a new game.
    RowsGenerator& g = *RowsGenerator::instance();
    g.brickSpawnProbability = -1;
    g.plusBonusSpawnProbability = g.totalprob;
    g.coinBonusSpawnProbability = g.totalprob;
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    Row* row = RowsManager::instance()->liveRows().front();
    Vector3 p = row->transform().position();
    row->transform().setPosition({p.x, -3.5f, p.z});
    Frames(2);
    EXPECT_EQ(GameManager::instance()->gameState, GameState::gameover);
    EXPECT_FALSE(store.HasKey(SavedRun::kDefaultStoreKey));
    EXPECT_EQ(DumpGameState(Engine::instance())["savedRun"], (Json{{"present", false}}));
    // A continue watched to its end keeps the cleared board as the next turn's start; the game
    // over that follows removes it again.
    OneMoreChanceGUI::OnContinueVideoClosed(GUIManager::instance()->oneMoreChanceGUI->Targets(), true);
    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
    EXPECT_EQ(SavedRun::Parse(StoredRun(store), {}, &error)["score"], Score()) << error;
    Frames(2);
    RowsManager::instance()->CreateNewRow();
    Frames(2);
    row = RowsManager::instance()->liveRows().back();
    p = row->transform().position();
    row->transform().setPosition({p.x, -3.5f, p.z});
    Frames(2);
    ASSERT_EQ(GameManager::instance()->gameState, GameState::gameover);
    EXPECT_FALSE(store.HasKey(SavedRun::kDefaultStoreKey));
    Tap("Canvas/OneMoreChance/Panel/GameOverButton");
    ASSERT_TRUE(CloseHostOverlay());
    Tap("Canvas/GameOver/Panel/PlayButton");
    ASSERT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(At("Canvas/MainMenu/ContinueButton").activeInHierarchy());
}

// Whatever a store took of the game's changes (a full disk refusing the rest, a crash), its
// records and its kept run are of one moment: a turn's points arrive with the turn's kept run,
// the last turn's with the run's removal, so a finished game is never offered again.
TEST_F(SavedRunTest, TheStoreHoldsARunOnlyWithTheRecordsOfItsTurnAndNoRunWithAFinishedGames) {
    std::vector<StoreChanges> changes;
    engine->storage().Watch([&](const StoreChanges& change) { changes.push_back(change); });
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return !StoredRun(engine->storage()).empty(); }, 10));
    for (float dx : {60.0f, -90.0f}) {
        PlayTurn(dx);
        if (HasFatalFailure()) return;
    }
    // The lowest row one step above the bottom line: the next row dealt ends the game.
    const RowsGenerator& g = *RowsGenerator::instance();
    Row* lowest = RowsManager::instance()->liveRows().front();
    Vector3 p = lowest->transform().position();
    lowest->transform().setPosition({p.x, -3.5f + g.brickSideSize() + g.spaceBetweenEachBrick, p.z});
    Drag({270, 520}, {30, -150});
    ASSERT_TRUE(RunUntil([] { return GameManager::instance()->gameState == GameState::gameover; }, kTurnFrames));
    const ScoreHandler& scores = *ScoreHandler::instance();
    ASSERT_GE(scores.lifetimeScore, 3);

    // What a store holds that took the first changes and no more, after each of them.
    StoreEntries held;
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("after change " + std::to_string(i));
        for (const auto& [key, value] : changes[i]) {
            if (value) held.insert_or_assign(key, *value);
            else held.erase(key);
        }
        if (changes[i].contains("LIFETIMESCORE")) {
            EXPECT_TRUE(changes[i].contains(SavedRun::kDefaultStoreKey)) << "points without the turn's kept run";
        }
        auto run = held.find(SavedRun::kDefaultStoreKey);
        if (run == held.end()) continue;
        // One game from an empty store: its lifetime score is the game's score.
        const Json kept = SavedRun::Parse(std::get<std::string>(run->second));
        ASSERT_FALSE(kept.is_null());
        const auto lifetime = held.find("LIFETIMESCORE");
        EXPECT_EQ(lifetime == held.end() ? 0 : std::get<long long>(lifetime->second), kept["score"].get<long long>());
    }
    EXPECT_FALSE(held.contains(SavedRun::kDefaultStoreKey)) << "the finished game is still kept";
    EXPECT_EQ(held["LIFETIMESCORE"], StoreValue(static_cast<long long>(scores.lifetimeScore)));
    EXPECT_EQ(held["HIGHSCORE"], StoreValue(static_cast<long long>(scores.highScore)));
}

TEST_F(SavedRunTest, WhileBallsFlyTheKeptRunNeverChanges) {
    StartGame();
    Storage& store = engine->storage();
    ASSERT_TRUE(RunUntil([&] { return !StoredRun(store).empty(); }, 10));
    ShootHandler::instance()->ammos = 8;
    // Frames until every ball is home, counting those in which the kept run changed.
    auto fly = [&](const std::string& kept) {
        int changed = 0;
        // isShooting keeps the loop going through moments when no ball is out but the volley still
        // has some to fire.
        for (int i = 0; i < kTurnFrames && (BallsInPlay() > 0 || ShootHandler::instance()->isShooting); ++i) {
            // Compared before the frame runs, so a keep made in the very frame that brings the
            // last ball home does not count as a change during the flight.
            if (StoredRun(store) != kept) ++changed;
            Frame();
        }
        EXPECT_EQ(BallsInPlay(), 0) << "the volley never ended";
        return changed;
    };
    // Aimed by the finger, the first one while the new row still slides down.
    for (float dx : {60.0f, -90.0f}) {
        const std::string kept = StoredRun(store);
        Drag({270, 520}, {dx, -150});
        ASSERT_GT(BallsInPlay(), 0);
        EXPECT_EQ(fly(kept), 0) << "kept while balls flew";
        // Also lets the next round start from the newly kept text rather than the one just
        // replaced.
        ASSERT_TRUE(RunUntil([&] { return StoredRun(store) != kept; }, 10)) << "the next turn is kept";
    }
    // A volley already under way when the new row's keep comes due, two frames after the deal.
    const std::string kept = StoredRun(store);
    const int score = Score();
    Drag({270, 520}, {30, -150});
    EXPECT_EQ(fly(kept), 0) << "kept while balls flew";
    // Stops at the frame of the deal, while the keep of the new row is still to come.
    ASSERT_TRUE(RunUntil([&] { return Score() == score + 1; }, 5)) << "the next row is dealt";
    // Started without a drag, so the balls are out in the same frame as the deal, ahead of the
    // keep that is due two frames later.
    ShootHandler::instance()->StartRoutine(ShootHandler::instance()->ShootBalls());
    ASSERT_GT(BallsInPlay(), 0);
    // Still compared with the text from before the previous volley: the keep of the row just dealt
    // is held back for this whole flight.
    EXPECT_EQ(fly(kept), 0) << "kept while balls flew";
}

struct BrokenRun {
    const char* name;
    std::string text;
    const char* logged;  // part of the log line
};

std::string ValidRunWith(const std::string& field, const std::string& value) {
    // Its brick has life 4 at score 4, the highest allowed, so the case with life 5 is just over
    // the limit.
    Json run = Json::parse(R"({"layout":1,"score":4,"ammos":3,"launcherX":0.5,"oneMoreChanceUsed":false,
        "random":{"seed":1,"state":2},
        "rows":[{"x":0,"y":1.5,"objects":[{"type":"BRICK","life":4,"column":2,"x":-0.76,"y":0,"rotation":90,"used":false}]}]})");
    if (field.empty()) return ToCompactText(run);
    Json* at = &run;
    std::string rest = field;
    // Walks down to the parent of the last part. For rows/0/objects/0/type it steps through rows,
    // 0, objects and 0 to the brick and leaves type in rest; in a list the part is read as an
    // index.
    for (size_t dot; (dot = rest.find('/')) != std::string::npos; rest = rest.substr(dot + 1)) {
        std::string part = rest.substr(0, dot);
        at = at->is_array() ? &(*at)[std::stoul(part)] : &(*at)[part];
    }
    // Removes by key, so the last part of a path has to name a field of an object, not a place in
    // a list.
    if (value == "<none>") at->erase(rest);
    else (*at)[rest] = Json::parse(value);
    return ToCompactText(run);
}

// The valid run with `rows` copies of its row, each holding `objects` copies of its brick.
std::string ManyRows(int rows, int objects) {
    Json run = *ParseJson(ValidRunWith("", ""));
    Json row = run["rows"][0];
    // A count of 0 gives an empty list. A row then takes about 29 bytes, so 9000 of them stay near
    // 261,000 bytes and get past the size check to the check on the number of rows.
    row["objects"] = Json(std::vector<Json>(static_cast<size_t>(objects), row["objects"][0]));
    run["rows"] = Json(std::vector<Json>(static_cast<size_t>(rows), row));
    return ToCompactText(run);
}

TEST_F(SavedRunTest, AKeptRunThatCannotBeReadIsDroppedWithALogLineAndOnlyANewGameIsOffered) {
    const BrokenRun cases[] = {
        {"not JSON", "{\"layout\":1,\"score\":", "cannot be parsed"},
        {"not an object", "[1,2,3]", "is not an object"},
        {"older layout", ValidRunWith("layout", "0"), "layout 0"},
        {"no layout", ValidRunWith("layout", "<none>"), "missing \"layout\""},
        {"no score", ValidRunWith("score", "<none>"), "missing \"score\""},
        {"no balls", ValidRunWith("ammos", "0"), "\"ammos\""},
        {"random state lost", ValidRunWith("random/state", "<none>"), "random: missing \"state\""},
        {"rows not a list", ValidRunWith("rows", "{}"), "\"rows\" is {}, not a list"},
        {"unknown object", ValidRunWith("rows/0/objects/0/type", "\"DRAGON\""), "rows[0].objects[0]: \"type\""},
        {"brick without life", ValidRunWith("rows/0/objects/0/life", "<none>"), "missing \"life\""},
        {"position not a number", ValidRunWith("rows/0/y", "\"high\""), "rows[0]: \"y\""},
        // Beyond what a game can reach: each once crashed or stalled the continue.
        {"launcher beyond a float", ValidRunWith("launcherX", "1e39"), "\"launcherX\" is 1e+39, not a number from"},
        {"launcher far beyond a float", ValidRunWith("launcherX", "1e308"), "\"launcherX\""},
        {"launcher beside the play area", ValidRunWith("launcherX", "3.5"), "\"launcherX\" is 3.5"},
        {"row far beyond a float", ValidRunWith("rows/0/y", "1e39"), "rows[0]: \"y\" is 1e+39"},
        {"brick above the play area", ValidRunWith("rows/0/y", "40"), "rows[0].objects[0]: lies at (-0.76, 40), outside the play area"},
        {"brick beside the play area", ValidRunWith("rows/0/objects/0/x", "-3"), "outside the play area"},
        {"rotation beyond a float", ValidRunWith("rows/0/objects/0/rotation", "-1e300"), "\"rotation\""},
        {"a billion balls", ValidRunWith("ammos", "1000000000"), "\"ammos\" is 1000000000, not a whole number from 1 to 29"},
        {"balls beyond an int", ValidRunWith("ammos", "99999999999"), "\"ammos\""},
        {"score beyond an int", ValidRunWith("score", "2147483648"), "\"score\""},
        {"brick above the score", ValidRunWith("rows/0/objects/0/life", "5"), "\"life\" is 5, not a whole number from 1 to 4"},
        {"column beyond the row", ValidRunWith("rows/0/objects/0/column", "7"), "\"column\" is 7"},
        {"colour taken beyond the score", ValidRunWith("rows/0/objects/0/colorScore", "5"), "\"colorScore\" is 5"},
        {"ten thousand rows", ManyRows(10000, 1), "bytes long, more than a run can be"},
        {"more rows than fit", ManyRows(23, 1), "not a list of at most 22"},
        {"a hundred thousand objects", ManyRows(1, 100000), "bytes long, more than a run can be"},
        {"nine thousand rows below a megabyte", ManyRows(9000, 0), "\"rows\" is"},
        {"eight objects in seven columns", ManyRows(1, 8), "\"objects\""},
        {"a run of more than a megabyte", ValidRunWith("pad", "\"" + std::string(1 << 20, 'x') + "\""), "bytes long"},
    };
    EXPECT_TRUE(SavedRun::Validate(*ParseJson(ValidRunWith("", ""))).empty());
    for (const BrokenRun& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        engine->storage().SetString(SavedRun::kDefaultStoreKey, c.text);
        Log::SetMinimumLevel(LogLevel::warning);
        ::testing::internal::CaptureStderr();
        LoadGame();
        Frames(2);
        const std::string log = ::testing::internal::GetCapturedStderr();
        Log::SetMinimumLevel(LogLevel::error);
        EXPECT_NE(log.find("SavedRun"), std::string::npos) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("dropped"), std::string::npos) << log;
        EXPECT_FALSE(engine->storage().HasKey(SavedRun::kDefaultStoreKey));
        EXPECT_FALSE(At("Canvas/MainMenu/ContinueButton").activeInHierarchy());
        EXPECT_TRUE(At("Canvas/MainMenu/PlayButton").activeInHierarchy());
        EXPECT_EQ(DumpGameState(Engine::instance())["savedRun"], (Json{{"present", false}}));
    }
    // The valid form of the same run is offered and continues at its score with its brick.
    NewEngine();
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    engine->storage().SetString(SavedRun::kDefaultStoreKey, ValidRunWith("", ""));
    LoadGame();
    Frames(2);
    ASSERT_TRUE(At("Canvas/MainMenu/ContinueButton").activeInHierarchy());
    Tap("Canvas/MainMenu/ContinueButton");
    Frames(2);
    EXPECT_EQ(Score(), 4);
    EXPECT_EQ(ShootHandler::instance()->ammos, 3);
    Json rows = DumpGameState(Engine::instance())["rows"];
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]["objects"].size(), 1u);
    EXPECT_EQ(rows[0]["objects"][0]["life"], 4);
    EXPECT_NEAR(rows[0]["objects"][0]["y"].get<double>(), 1.5, kTolerance);
}

// What the store file holds under the kept run's key, read as another program would.
std::optional<std::string> KeptRunInFile(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::optional<std::string> text;
    // A separate read-only connection sees what has been committed to the file, not what the
    // engine's storage still has to write.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // Table, column and key are spelled out here, so a change to the store's table or to
        // SavedRun::kDefaultStoreKey has to be repeated in this query.
        if (sqlite3_prepare_v2(db, "SELECT str_value FROM kv WHERE key = 'SAVEDRUN'", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // By now the text has been copied into a string, as the column's pointer is not valid
        // beyond this call. After a failed prepare the statement is null, and finalizing that does
        // nothing.
        sqlite3_finalize(statement);
    }
    // Called after a failed open as well, since SQLite may hand out a connection even then.
    sqlite3_close(db);
    return text;
}

TEST_F(SavedRunTest, AContinuedRunIsOutOfTheFileWhileItIsRebuiltAndBackOnceTheBoardHasRun) {
    TempFolder folder;
    const std::filesystem::path file = folder / "store.sqlite3";
    NewEngine(file, false);
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    engine->storage().SetString(SavedRun::kDefaultStoreKey, ValidRunWith("", ""));
    // Puts the run into the file before the tap. Otherwise its absence there later on could simply
    // mean that it had not been written yet.
    ASSERT_TRUE(engine->storage().Flush(std::chrono::seconds(10)));
    LoadGame();
    Frames(2);
    // Every change of the kept run from the tap on, with what the file and the board held then.
    struct Seen {
        bool set;
        bool inFile;
        size_t rows;
    };
    std::vector<Seen> seen;
    engine->storage().Watch([&](const StoreChanges& changes) {
        // The changes map a key to its new value, with no value for a removal. Changes that do not
        // touch the kept run are skipped, so they do not disturb the count of two below.
        auto it = changes.find(SavedRun::kDefaultStoreKey);
        if (it == changes.end()) return;
        // File and board are read inside the callback because their state at the moment of the
        // change is what counts; after the frames below both would have moved on.
        seen.push_back({it->second.has_value(), KeptRunInFile(file).has_value(), RowsManager::instance()->liveRows().size()});
    });
    Tap("Canvas/MainMenu/ContinueButton");
    Frames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].set) << "the run leaves the store first";
    EXPECT_EQ(seen[0].rows, 0u) << "before anything is built";
    EXPECT_TRUE(seen[1].set) << "and comes back";
    EXPECT_EQ(seen[1].rows, 1u) << "once the board is rebuilt";
    // The file held the run before the tap, so finding none now proves that the removal was
    // written out. Should the program end during the rebuild, its next start would not find that
    // run again.
    EXPECT_FALSE(seen[1].inFile) << "the removal reached the file before the rebuilt board ran";
    ASSERT_TRUE(engine->storage().Flush(std::chrono::seconds(10)));
    std::optional<std::string> back = KeptRunInFile(file);
    ASSERT_TRUE(back);
    std::string error;
    // Read with the limits of the loaded scene rather than the default ones, so the run that came
    // back must also fit this board.
    Json run = SavedRun::Parse(*back, SavedRun::instance()->SceneLimits(), &error);
    ASSERT_FALSE(run.is_null()) << error;
    EXPECT_EQ(run["score"], 4);
    EXPECT_EQ(run["ammos"], 3);
}

// A continued brick shows the colour its life had at the score its colour was taken at; a run
// kept by a version that did not keep that score shows what that version showed.
TEST_F(SavedRunTest, AContinuedBrickShowsTheColourOfItsLastHit) {
    struct Case {
        const char* name;
        const char* colorScore;  // as kept, or "<none>"
        float share;             // of the way from the last-life colour to the full-life one
    };
    // A brick of life 2 on a board at score 4.
    const Case cases[] = {
        {"never hit", "0", 1.0f},
        {"hit at score 2", "2", 0.5f},
        {"hit at score 4", "4", 0.25f},
        {"kept before the colour's score was", "<none>", 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewEngine();
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        Json run = *ParseJson(ValidRunWith("rows/0/objects/0/colorScore", c.colorScore));
        run["rows"][0]["objects"][0]["life"] = 2;
        engine->storage().SetString(SavedRun::kDefaultStoreKey, ToCompactText(run));
        LoadGame();
        Frames(2);
        Tap("Canvas/MainMenu/ContinueButton");
        Frames(2);
        const ColorsManager& colors = *ColorsManager::instance();
        const Color expected = Color::Lerp(colors.brickColorOnMinLife, colors.brickColorOnMaxLife, c.share);
        const Json shown = BrickColors();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NEAR(shown[0][0].get<float>(), expected.r, kTolerance);
        EXPECT_NEAR(shown[0][1].get<float>(), expected.g, kTolerance);
        EXPECT_NEAR(shown[0][2].get<float>(), expected.b, kTolerance);
    }
}

TEST_F(SavedRunTest, EveryKindOfRowObjectComesBackAsThatKind) {
    Json run = *ParseJson(ValidRunWith("", ""));
    Json objects = Json::array();
    const char* kinds[] = {"BRICK", "PLUS", "COIN", "HORIZONTALBONUS", "VERTICALBONUS", "BOUNCEBONUS"};
    float x = -2.4f;
    for (const char* kind : kinds) {
        objects.push_back({{"type", kind}, {"life", 4}, {"x", x}, {"y", 0}, {"rotation", 0}, {"used", false}});
        x += 0.8f;
    }
    run["rows"][0]["objects"] = objects;
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    engine->storage().SetString(SavedRun::kDefaultStoreKey, ToCompactText(run));
    LoadGame();
    Frames(2);
    Tap("Canvas/MainMenu/ContinueButton");
    Frames(2);
    Json rows = DumpGameState(Engine::instance())["rows"];
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]["objects"].size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(rows[0]["objects"][i]["type"], kinds[i]);
}

// A late game kept at 400 points with 400 balls, on a board as a long game leaves it: rows of
// bricks worth about 400, extra-ball pickups, and the stuck-ball rescue's bounce pickup below the
// bottom line, on the launcher. Continued at x8 with a drag every 300 steps, every drag made on
// a settled board fires, the launcher's own ball stays on the launcher, and the game plays on to
// its game over.
TEST_F(SavedRunTest, ALateRunContinuedAtX8FiresEveryDragUntilItsGameOver) {
    Result<std::string> kept = Files::ReadAll(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/saved_run/late_game.json");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(SavedRun::Validate(*ParseJson(*kept)).empty());
    NewEngine({}, false);
    engine->storage().SetString(SavedRun::kDefaultStoreKey, *kept);
    LoadGame();
    Frames(2);
    Tap("Canvas/MainMenu/ContinueButton");
    ASSERT_EQ(GameManager::instance()->gameState, GameState::game);
    ASSERT_EQ(Score(), 400);
    ASSERT_EQ(ShootHandler::instance()->ammos, 400);
    TurnSpeed::instance()->startSpeed = 8;
    const GameObject& launcherBall = *MainBall::instance()->launcherBall();
    const Transform& launcher = Pointer::instance()->transform();

    const float aims[] = {-60, 40, 80, -20, 10, -90};
    int drags = 0, readyDrags = 0, fired = 0, topSpeed = 1, knockedOff = 0;
    unsigned long long next = engine->frameCount() + 10;
    for (int frame = 0; frame < 60000 && GameManager::instance()->gameState == GameState::game; ++frame) {
        if (engine->frameCount() >= next) {
            next = engine->frameCount() + 300;
            const bool ready = BallsInPlay() == 0 && !ShootHandler::instance()->isShooting && RowsSettled() &&
                               RowsManager::instance()->waitingForVolley;
            Drag({270, 520}, {aims[drags++ % std::size(aims)], -150});
            if (ready) {
                ++readyDrags;
                if (RunUntil([&] { return BallsInPlay() > 0; }, 3)) ++fired;
            }
        } else {
            Frame();
        }
        topSpeed = std::max(topSpeed, engine->stepsPerFrame);
        const Vector3 at = launcherBall.transform.position(), home = launcher.position();
        if (launcherBall.activeInHierarchy() && (at.x != home.x || at.y != home.y)) ++knockedOff;
    }
    EXPECT_EQ(GameManager::instance()->gameState, GameState::gameover) << "score " << Score() << " after " << drags << " drags";
    EXPECT_GT(Score(), 402) << "turns ended";
    EXPECT_GE(readyDrags, 3);
    EXPECT_EQ(fired, readyDrags) << "a drag on a settled board fired nothing";
    EXPECT_EQ(topSpeed, 8);
    EXPECT_EQ(knockedOff, 0) << "frames the launcher's ball was off the launcher";
}

}  // namespace
}  // namespace bs::test
