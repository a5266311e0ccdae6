// The kept run as the real program leaves it: killed at any moment it leaves a whole run or
// none, and a later start offers it and continues it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../app/child_process.h"
#include "../platform/temp_folder.h"
#include "playfield/saved_run.h"
#include "platform/data/json.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"

namespace bs::test {
namespace {

namespace fs = std::filesystem;

// Starts the program on the game scene (past the splash) with `args`, its output thrown away;
// returns its process id.
pid_t Spawn(std::vector<std::string> args) {
    args.insert(args.end(), {"--scene", std::string(BRICKSHOT_SOURCE_DIR) + "/assets/scenes/game.json"});
    pid_t pid = fork();
    // Only the child enters this block, and it never returns from it: it either becomes the
    // program or exits. The parent goes straight on with the child's process id.
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        std::vector<char*> argv;
        std::string program = BRICKSHOT_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Set after the fork, so the test process keeps its own environment. The final 1 replaces
        // any value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process, and RunProgram then reports 127.
        _exit(127);
    }
    return pid;
}

int RunProgram(const std::vector<std::string>& args) {
    pid_t pid = Spawn(args);
    int status = 0;
    waitpid(pid, &status, 0);
    // A run ended by a signal gives -1, so a crash never looks like an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// Looks at the names directly inside the folder, without descending. The iterator throws when the
// folder is missing, so the caller first asserts that the store file exists.
bool AnyDamagedStore(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("damaged") != std::string::npos) return true;
    return false;
}

// What the running program has stored so far, read beside it as another reader of the file;
// nothing before it has made its store.
StoreEntries StoredSoFar(const fs::path& file) {
    if (!fs::exists(file)) return {};
    Result<OpenedStore, StoreError> opened = SqliteStoreBackend().Open(file, StoreAccess::readOnly);
    return opened ? std::move(opened->entries) : StoreEntries{};
}

TEST(SavedRunProcess, AProgramKilledAtAnyMomentLeavesAWholeRunOrNone) {
    TempFolder folder;
    std::mt19937 draw(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(0, 1350);
    // A loaded machine may take seconds to start the program; only a stuck one takes this long.
    constexpr std::chrono::seconds kPatience{60};
    int whole = 0;
    for (int kill = 0; kill < 8; ++kill) {
        // Half the kills land at a random moment of play (mid-write among them), counted from
        // when the program has made its store; the others as soon as it has kept a turn, so
        // that some kills surely meet a kept run.
        const bool atRandom = kill % 2 == 0;
        const int delay = atRandom ? delayMs(draw) : 0;
        SCOPED_TRACE("kill " + std::to_string(kill) +
                     (atRandom ? " " + std::to_string(delay) + " ms after the store was made" : " at a kept turn"));
        const fs::path data = folder.path() / ("data" + std::to_string(kill));
        const fs::path file = data / "store.sqlite3";
        pid_t pid = Spawn({"--headless", "--autoplay", "--seed", std::to_string(40 + kill), "--games", "1000",
                           "--frames", "100000000", "--data-dir", data.string()});
        ASSERT_GT(pid, 0);
        const bool reached =
            atRandom ? WaitFor([&] { return fs::exists(file); }, kPatience)
                     : WaitFor([&] { return StoredSoFar(file).contains(SavedRun::kDefaultStoreKey); }, kPatience);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(reached) << (atRandom ? "the program made no store" : "the program kept no turn");
        ASSERT_TRUE(WIFSIGNALED(status)) << "the program ended by itself before it was killed";

        EXPECT_FALSE(AnyDamagedStore(data));
        std::unique_ptr<Storage> store = Storage::Open(file, SqliteStoreBackend());
        if (!store->HasKey(SavedRun::kDefaultStoreKey)) continue;
        std::string error;
        Json run = SavedRun::Parse(store->GetString(SavedRun::kDefaultStoreKey, ""), {}, &error);
        EXPECT_FALSE(run.is_null()) << error << "\n" << store->GetString(SavedRun::kDefaultStoreKey, "");
        if (!run.is_null()) ++whole;
    }
    RecordProperty("killsFindingAWholeRun", whole);
    // Killing only ever where no run is kept would prove nothing.
    EXPECT_GE(whole, 1);
}

TEST(SavedRunProcess, TheNextStartOffersTheKeptRunAndContinuesItAsKept) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    ASSERT_EQ(RunProgram({"--headless", "--autoplay", "--seed", "5", "--frames", "700", "--data-dir", data.string(),
                   "--dump", (folder.path() / "played.json").string()}),
              0);
    Json played = ReadJson(folder.path() / "played.json");
    ASSERT_EQ(played["gameState"], "game") << "the seeded game ended early; pick fewer frames";
    ASSERT_EQ(played["savedRun"]["present"], true);
    EXPECT_EQ(played["savedRun"]["score"], played["score"]);
    std::unique_ptr<Storage> store = Storage::Open(data / "store.sqlite3", SqliteStoreBackend());
    std::string error;
    const Json kept = SavedRun::Parse(store->GetString(SavedRun::kDefaultStoreKey, ""), {}, &error);
    ASSERT_FALSE(kept.is_null()) << error;
    store.reset();

    // A tap on the continue button: with a run kept it is the main one, where Play stands
    // without one.
    const fs::path tap = folder.path() / "tap.json";
    std::ofstream(tap) << R"([{"frame": 20, "type": "down", "x": 270, "y": 265},
                             {"frame": 21, "type": "up", "x": 270, "y": 265}])";
    ASSERT_EQ(RunProgram({"--headless", "--frames", "10", "--data-dir", data.string(), "--dump",
                   (folder.path() / "menu.json").string()}),
              0);
    Json menu = ReadJson(folder.path() / "menu.json");
    EXPECT_EQ(menu["gameState"], "menu");
    EXPECT_EQ(menu["savedRun"], played["savedRun"]);
    ASSERT_EQ(RunProgram({"--headless", "--frames", "40", "--input", tap.string(), "--data-dir", data.string(), "--dump",
                   (folder.path() / "continued.json").string()}),
              0);
    Json continued = ReadJson(folder.path() / "continued.json");
    EXPECT_EQ(continued["gameState"], "game");
    EXPECT_EQ(continued["score"], kept["score"]);
    EXPECT_EQ(continued["ammos"], kept["ammos"]);
    EXPECT_EQ(continued["oneMoreChanceUsed"], kept["oneMoreChanceUsed"]);
    EXPECT_NEAR(continued["launcher"]["x"].get<double>(), kept["launcherX"].get<double>(), 1e-4);
    ASSERT_EQ(continued["rows"].size(), kept["rows"].size());
    for (size_t i = 0; i < kept["rows"].size(); ++i) {
        const Json& want = kept["rows"][i];
        const Json& got = continued["rows"][i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_NEAR(got["y"].get<double>(), want["y"].get<double>(), 1e-4);
        ASSERT_EQ(got["objects"].size(), want["objects"].size());
        for (size_t k = 0; k < want["objects"].size(); ++k) {
            EXPECT_EQ(got["objects"][k]["type"], want["objects"][k]["type"]);
            if (want["objects"][k].contains("life")) {
                EXPECT_EQ(got["objects"][k]["life"], want["objects"][k]["life"]);
            }
            EXPECT_NEAR(got["objects"][k]["x"].get<double>(), want["x"].get<double>() + want["objects"][k]["x"].get<double>(), 1e-4);
        }
    }
}

}  // namespace
}  // namespace bs::test
