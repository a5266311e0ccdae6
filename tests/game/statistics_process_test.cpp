// The lifetime statistics of real runs: after bot games they match what the games did (their
// dump) and a new start reads them back; under kills at any moment none of them goes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <thread>

#include "../app/child_process.h"
#include "../platform/temp_folder.h"
#include "platform/data/json.h"
#include "platform/sqlite/sqlite_store_backend.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

const char* const kCounts[] = {"NUMBEROFGAMES", "BRICKSBROKEN", "BALLSFIRED",    "COINSEARNED",
                               "COINSSPENT",    "CONTINUESWATCHED", "LONGESTVOLLEY", "LIFETIMESCORE",
                               "HIGHSCORE",     "SPECIALPOINTS"};

std::vector<std::string> GameArgs(const fs::path& data, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--data-dir", data.string(), "--scene",
                                     std::string(BRICKSHOT_SOURCE_DIR) + "/assets/scenes/game.json"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

Json RunToDump(const fs::path& data, const fs::path& dump, std::vector<std::string> more) {
    more.insert(more.end(), {"--dump", dump.string()});
    ChildProcess child(GameArgs(data, more), dump.string() + ".log");
    EXPECT_EQ(child.Wait(std::chrono::seconds(120)), std::optional<int>(0)) << child.Log();
    std::ifstream in(dump);
    return Json::parse(in);
}

long long Count(const StoreEntries& store, const std::string& key) {
    auto it = store.find(key);
    return it == store.end() ? 0 : std::get<long long>(it->second);
}

TEST(StatisticsProcess, BotGamesCountWhatTheyPlayedAndTheNextStartReadsItBack) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    const Json played = RunToDump(data, folder.path() / "played.json",
                                  {"--autoplay", "--seed", "7", "--games", "3", "--frames", "100000000"});
    const Json& stats = played["statistics"];
    // Every game began and finished on this store: its counts are the games' own.
    EXPECT_EQ(played["numberOfGames"], played["gamesPlayed"]);
    EXPECT_EQ(played["numberOfGames"], 3);
    ASSERT_EQ(stats["lastGames"].size(), 3u);
    int sum = 0, best = 0;
    for (const Json& s : stats["lastGames"]) {
        sum += s.get<int>();
        best = std::max(best, s.get<int>());
    }
    EXPECT_EQ(played["lifetimeScore"], sum);
    EXPECT_EQ(played["highScore"], best);
    EXPECT_DOUBLE_EQ(stats["averageOfLastGames"].get<double>(), sum / 3.0);
    EXPECT_EQ(stats["continuesWatched"], played["videosWatched"]);
    EXPECT_EQ(stats["coinsEarned"].get<int>() - stats["coinsSpent"].get<int>(), played["specialPoints"].get<int>());
    // Each volley fires at least one ball and the bot fires every volley it aims.
    EXPECT_GE(stats["ballsFired"].get<int>(), played["shotsFired"].get<int>());
    EXPECT_GT(stats["bricksBroken"].get<int>(), 0);
    EXPECT_GT(stats["longestVolley"].get<int>(), 0);
    EXPECT_LE(stats["longestVolley"].get<int>(), stats["bricksBroken"].get<int>());

    // A start that plays nothing finds the same statistics in the store.
    const Json again = RunToDump(data, folder.path() / "again.json", {"--frames", "5"});
    EXPECT_EQ(again["statistics"], stats);
    EXPECT_EQ(again["numberOfGames"], played["numberOfGames"]);
}

TEST(StatisticsProcess, KillsAtAnyMomentNeverTakeACountBack) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path file = data / "store.sqlite3";
    std::mt19937 draw(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(200, 1500);
    StoreEntries before;
    for (int kill = 0; kill < 5; ++kill) {
        const int delay = delayMs(draw);
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(delay) + " ms");
        // Each start takes up the kept run the kill left, as a player would.
        ChildProcess child(GameArgs(data, {"--autoplay", "--seed", std::to_string(3 + kill), "--games", "1000",
                                           "--frames", "100000000"}),
                           folder.path() / ("run" + std::to_string(kill) + ".log"));
        ASSERT_TRUE(WaitFor([&] { return fs::exists(file); }, std::chrono::seconds(60)));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        child.Signal(SIGKILL);
        ASSERT_EQ(child.Wait(std::chrono::seconds(10)), std::optional<int>(1000 + SIGKILL));
        Result<OpenedStore, StoreError> opened = SqliteStoreBackend().Open(file, StoreAccess::readOnly);
        ASSERT_TRUE(opened);
        const StoreEntries now = opened->entries;
        for (const char* key : kCounts)
            EXPECT_GE(Count(now, key), Count(before, key)) << key << " went back";
        before = now;
    }
    // Kills that found nothing counted would prove nothing.
    EXPECT_GT(Count(before, "BALLSFIRED"), 0);
    EXPECT_GT(Count(before, "NUMBEROFGAMES"), 0);
}

}  // namespace
}  // namespace bs::test
