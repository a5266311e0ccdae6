// One program per data folder: a second one stops at once and says who holds the folder; the
// system frees the folder when the first one dies, even by SIGKILL.
#include "app/desktop/already_open.h"
#include "child_process.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>

namespace bs {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SingleInstanceTest : public ::testing::Test {
protected:
    test::TempFolder folder_;
    fs::path data_ = folder_ / "data";

    // A headless bot that keeps playing until it is stopped.
    std::unique_ptr<test::ChildProcess> StartFirst() {
        auto first = std::make_unique<test::ChildProcess>(
            std::vector<std::string>{"--headless", "--autoplay", "--games", "1000000", "--frames", "100000000",
                                     "--data-dir", data_.string()},
            folder_ / "first.txt");
        // The lock file carries the holder's id once the lock is taken.
        const fs::path lock = data_ / "brickshot.lock";
        EXPECT_TRUE(test::WaitFor(
            [&] {
                std::ifstream in(lock);
                std::string pid;
                return (in >> pid) && pid == std::to_string(first->pid());
            },
            20s))
            << first->Log();
        return first;
    }
    // A second program on the same folder, with `more` arguments and `env` added.
    std::optional<int> RunSecond(std::string& log, std::vector<std::string> more = {"--headless"},
                                 std::vector<std::string> env = {}) {
        std::vector<std::string> args = {"--frames", "5", "--data-dir", data_.string()};
        args.insert(args.end(), more.begin(), more.end());
        test::ChildProcess second(args, folder_ / "second.txt", std::move(env));
        std::optional<int> status = second.Wait(30s);
        log = second.Log();
        return status;
    }
};

TEST_F(SingleInstanceTest, SecondProgramOnTheSameFolderStopsAndNamesTheFirst) {
    // The player chose Chinese in an earlier run.
    Storage::Open(data_ / "store.sqlite3", SqliteStoreBackend())->SetString("LANGUAGE", "zh");
    auto first = StartFirst();
    std::string log;
    EXPECT_EQ(RunSecond(log), kAlreadyOpenStatus) << log;
    EXPECT_NE(log.find(data_.string()), std::string::npos) << log;
    EXPECT_NE(log.find("process id " + std::to_string(first->pid())), std::string::npos) << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << "headless, the log line is all: " << log;

    // With a window it says so in a message box, in the language chosen (stored, or the run's
    // own); with no display to show one on, the log says that too, and it stops the same way.
    const std::vector<std::string> noDisplay = {"DISPLAY=", "WAYLAND_DISPLAY="};
    struct Case {
        std::vector<std::string> args;
        const char* title;
    };
    const Case windowed[] = {{{}, "砖块弹弹乐已经打开了"}, {{"--lang", "en"}, "Brickshot is already open"}};
    for (const Case& c : windowed) {
        EXPECT_EQ(RunSecond(log, c.args, noDisplay), kAlreadyOpenStatus) << log;
        EXPECT_NE(log.find("process id " + std::to_string(first->pid())), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("cannot show the message box \"") + c.title + "\""), std::string::npos) << log;
    }

    // The first goes on undisturbed, and ends normally.
    EXPECT_FALSE(first->Wait(0ms));
    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(30s), 128 + SIGTERM) << first->Log();

    // A folder of its own is no problem at the same time.
    test::ChildProcess other({"--headless", "--frames", "5", "--data-dir", (folder_ / "other").string()},
                             folder_ / "other.txt");
    EXPECT_EQ(other.Wait(30s), 0) << other.Log();
}

TEST_F(SingleInstanceTest, FolderIsFreeAgainWhenTheFirstIsKilled) {
    auto first = StartFirst();
    first->Signal(SIGKILL);
    ASSERT_EQ(first->Wait(10s), 1000 + SIGKILL);
    // The lock file stays with the dead program's id; only the lock itself is gone.
    EXPECT_TRUE(fs::exists(data_ / "brickshot.lock"));

    std::string log;
    EXPECT_EQ(RunSecond(log), 0) << log;
    EXPECT_EQ(log.find("in use by another"), std::string::npos) << log;
}

}  // namespace
}  // namespace bs
