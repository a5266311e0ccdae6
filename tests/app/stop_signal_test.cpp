// SIGTERM and SIGINT sent to the running program: it ends at the next frame like a closed
// window, with the dump, the screenshot and every save made, and exits with 128 + the signal.
#include "child_process.h"
#include "platform/data/json.h"
#include "platform/store/storage.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>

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
                                           StopCase{"WindowTerm", SIGTERM, false},
                                           StopCase{"WindowInt", SIGINT, false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace bs
