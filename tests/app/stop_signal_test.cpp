// SIGTERM and SIGINT sent to the running program: it ends at the next frame like a closed
// window, with the dump, the screenshot and every save made, and exits with 128 + the signal.
#include "child_process.h"
#include "platform/data/json.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <iterator>
#include <optional>

namespace bs {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct StopCase {
    const char* name;
    int signal;
    bool headless;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// The lifetime score in the store file, read as another program would; 0 while there is none.
int StoredLifetimeScore(const fs::path& file) {
    sqlite3* db = nullptr;
    int score = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT int_value FROM kv WHERE key = 'LIFETIMESCORE'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            score = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return score;
}

class StopSignalTest : public ::testing::TestWithParam<StopCase> {
protected:
    test::TempFolder folder_;
};

TEST_P(StopSignalTest, EndsAtAFrameBoundaryWithEverythingSaved) {
    const StopCase& c = GetParam();
    const fs::path data = folder_ / "data", dump = folder_ / "dump.json", picture = folder_ / "last.png";
    std::vector<std::string> args = {"--autoplay", "--games", "1000000", "--frames", "100000000", "--seed", "5",
                                     "--data-dir", data.string(), "--dump", dump.string(),
                                     "--screenshot", picture.string()};
    if (c.headless) args.push_back("--headless");
    // A window with SDL's invisible driver: SDL's own signal handling is in play, no screen needed.
    test::ChildProcess child(args, folder_ / "log.txt", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});

    // Mid-game: the bot has scored and the score has reached the file.
    ASSERT_TRUE(test::WaitFor([&] { return StoredLifetimeScore(data / "store.sqlite3") > 0 || child.Wait(0ms); },
                              60s))
        << child.Log();
    ASSERT_FALSE(child.Wait(0ms)) << "ended before the signal: " << child.Log();
    child.Signal(c.signal);
    std::optional<int> status = child.Wait(30s);
    ASSERT_TRUE(status) << "still running after the signal: " << child.Log();
    EXPECT_EQ(*status, 128 + c.signal) << child.Log();

    std::optional<std::string> text = [&]() -> std::optional<std::string> {
        std::ifstream in(dump);
        if (!in) return std::nullopt;
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }();
    ASSERT_TRUE(text) << "no dump: " << child.Log();
    Result<Json> state = ParseJson(*text);
    ASSERT_TRUE(state && state->is_object()) << *text;
    EXPECT_GT((*state)["frameCount"].get<long long>(), 0);
    ASSERT_TRUE((*state)["store"].contains("LIFETIMESCORE")) << *text;
    // Every save the game made up to its last frame is in the file.
    EXPECT_EQ(StoredLifetimeScore(data / "store.sqlite3"), (*state)["store"]["LIFETIMESCORE"].get<int>());
    EXPECT_GT(fs::file_size(picture), 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{"HeadlessTerm", SIGTERM, true},
                                           StopCase{"HeadlessInt", SIGINT, true},
                                           StopCase{"HeadlessHup", SIGHUP, true},
                                           StopCase{"WindowTerm", SIGTERM, false},
                                           StopCase{"WindowInt", SIGINT, false},
                                           StopCase{"WindowHup", SIGHUP, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// True once the process has its own handler for `signal` (its caught-signal mask says so).
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// A signal as soon as the program can take one, long before its first frame: it still ends as
// a closed window does, dump and picture made. Before the handler there is only the system
// loading the program and its libraries.
TEST(StopSignalAtStart, ASignalAsSoonAsTheProgramRunsStillGivesTheDumpAndThePicture) {
    test::TempFolder folder;
    const fs::path dump = folder / "dump.json", picture = folder / "last.png";
    test::ChildProcess child({"--headless", "--autoplay", "--games", "1000000", "--frames", "100000000",
                              "--data-dir", (folder / "data").string(), "--dump", dump.string(), "--screenshot",
                              picture.string()},
                             folder / "log.txt");
    ASSERT_TRUE(test::WaitFor([&] { return Catches(child.pid(), SIGTERM) || child.Wait(0ms); }, 30s)) << child.Log();
    child.Signal(SIGTERM);
    std::optional<int> status = child.Wait(30s);
    ASSERT_TRUE(status) << child.Log();
    EXPECT_EQ(*status, 128 + SIGTERM) << child.Log();
    EXPECT_GT(fs::file_size(dump), 0u) << child.Log();
    EXPECT_GT(fs::file_size(picture), 0u) << child.Log();
}

// Another program's hold on the store's write lock, as long as it lives.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        sqlite3_busy_timeout(db_, 10000);  // the game may be writing just then
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~WriteLockHolder() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;

private:
    sqlite3* db_ = nullptr;
};

struct SecondSignalCase {
    const char* name;
    int first, second;
};

void PrintTo(const SecondSignalCase& c, std::ostream* out) { *out << c.name; }

class SecondSignalTest : public ::testing::TestWithParam<SecondSignalCase> {
protected:
    test::TempFolder folder_;
};

// One game played to its end while another program holds the store: the game over's removal of
// the kept run and the last records wait in memory. The two signals come during the exit's wait
// for the store; whatever the second one is, everything waiting reaches the spill file first.
TEST_P(SecondSignalTest, DuringTheExitWaitForALockedStoreEveryChangeStillReachesTheSpill) {
    const SecondSignalCase& c = GetParam();
    const fs::path data = folder_ / "data", dump = folder_ / "dump.json", store = data / "store.sqlite3";
    test::ChildProcess child({"--headless", "--autoplay", "--games", "1", "--frames", "100000000", "--seed", "5",
                              "--data-dir", data.string(), "--dump", dump.string()},
                             folder_ / "log.txt");
    ASSERT_TRUE(test::WaitFor([&] { return StoredLifetimeScore(store) > 0 || child.Wait(0ms); }, 60s)) << child.Log();
    std::optional<WriteLockHolder> holder;
    holder.emplace(store);
    // The game ends by itself; the dump is made just before the store is closed.
    ASSERT_TRUE(test::WaitFor([&] { return fs::exists(dump) || child.Wait(0ms); }, 120s)) << child.Log();
    child.Signal(c.first);
    child.Signal(c.second);
    std::optional<int> status = child.Wait(30s);
    ASSERT_TRUE(status) << "still running after two signals: " << child.Log();
    // Sent at once, the two may be taken in either order.
    EXPECT_TRUE(*status == 128 + c.first || *status == 128 + c.second) << *status << child.Log();
    const std::string log = child.Log();
    EXPECT_NE(log.find("unsaved.json and saved at the next start"), std::string::npos) << log;

    std::ifstream in(dump);
    Result<Json> state = ParseJson(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(state && state->is_object());
    const Json& atExit = (*state)["store"];
    ASSERT_FALSE(atExit.contains("SAVEDRUN")) << "the game was over";
    holder.reset();
    // The next start sees exactly what the program held at its end: no finished game to continue.
    EXPECT_EQ(Storage::Open(store, SqliteStoreBackend())->AllAsJson(), atExit) << log;
}

INSTANTIATE_TEST_SUITE_P(Signals, SecondSignalTest,
                         ::testing::Values(SecondSignalCase{"TermThenInt", SIGTERM, SIGINT},
                                           SecondSignalCase{"IntThenTerm", SIGINT, SIGTERM},
                                           SecondSignalCase{"TermTwice", SIGTERM, SIGTERM}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace bs
