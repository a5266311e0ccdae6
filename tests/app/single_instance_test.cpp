// One program per data folder: a second one stops at once and says who holds the folder; the
// system frees the folder when the first one dies, even by SIGKILL.
#include "child_process.h"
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
    std::optional<int> RunSecond(std::string& log) {
        test::ChildProcess second({"--headless", "--frames", "5", "--data-dir", data_.string()}, folder_ / "second.txt");
        std::optional<int> status = second.Wait(30s);
        log = second.Log();
        return status;
    }
};

TEST_F(SingleInstanceTest, SecondProgramOnTheSameFolderStopsAndNamesTheFirst) {
    auto first = StartFirst();
    std::string log;
    EXPECT_EQ(RunSecond(log), 1) << log;
    EXPECT_NE(log.find(data_.string()), std::string::npos) << log;
    EXPECT_NE(log.find("process id " + std::to_string(first->pid())), std::string::npos) << log;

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
