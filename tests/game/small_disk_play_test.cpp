// Bot games with the data folder on a 512 KiB file system: whatever the disk does meanwhile,
// the store holds at exit (or, when the disk stayed full, takes in at the next start) exactly
// the records the game played, and no run of a game that ended.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../app/child_process.h"
#include "../platform/small_disk.h"
#include "../platform/store_write_count.h"
#include "../platform/temp_folder.h"
#include "platform/data/json.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"
#include "platform/store/store_spill.h"
#include "playfield/saved_run.h"

namespace bs::test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A loaded machine may take seconds to start the program; only a stuck one takes this long.
constexpr auto kPatience = 120s;

struct DiskCase {
    const char* name;
    bool fullAtStart;
    // What happens to the disk while the program plays (the store at `file`).
    void (*whilePlaying)(SmallDisk& disk, const fs::path& file, ChildProcess& child);
    // A line the program's log must hold: the case did what it says.
    const char* logSays;
    // Whether the last changes are in the spill file rather than in the store: only when the
    // disk was still full at the end.
    bool spills;
};

void PrintTo(const DiskCase& c, std::ostream* out) { *out << c.name; }

void NothingWhilePlaying(SmallDisk&, const fs::path&, ChildProcess&) {}

// Freed once the program has played a while on the full disk, its changes waiting.
void FreeOncePlaying(SmallDisk& disk, const fs::path&, ChildProcess& child) {
    EXPECT_TRUE(WaitFor([&] { return child.Log().find("can only be read for now") != std::string::npos || child.Wait(0ms); },
                        kPatience))
        << child.Log();
    std::this_thread::sleep_for(2s);
    disk.Free();
}

// Filled once the store has taken a few turns, and left full until the program has ended.
void FillOncePlaying(SmallDisk& disk, const fs::path& file, ChildProcess& child) {
    EXPECT_TRUE(WaitFor([&] { return StoreWriteCount(file.string()) >= 4 || child.Wait(0ms); }, kPatience))
        << child.Log();
    disk.Fill(0);
}

class SmallDiskPlayTest : public ::testing::TestWithParam<DiskCase> {};

TEST_P(SmallDiskPlayTest, TheStoreEndsWithTheRecordsPlayedAndNoFinishedGamesRun) {
    const DiskCase& c = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a 512 KiB file system needs root";
    TempFolder folder;
    const fs::path data = folder / "data", file = data / "store.sqlite3", dump = folder / "dump.json";
    fs::create_directories(data);
    SmallDisk disk(data);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a 512 KiB file system here: " << disk.why();
    if (c.fullAtStart) disk.Fill(0);

    std::string log;
    {
        ChildProcess child({"--headless", "--autoplay", "--games", "3", "--seed", "7", "--data-dir", data.string(),
                            "--dump", dump.string()},
                           folder / "log.txt");
        c.whilePlaying(disk, file, child);
        const std::optional<int> status = child.Wait(kPatience);
        log = child.Log();
        ASSERT_EQ(status, 0) << log;
    }
    EXPECT_NE(log.find(c.logSays), std::string::npos) << log;
    std::ifstream in(dump);
    const Json played = Json::parse(in);
    ASSERT_EQ(played["gamesPlayed"], 3) << log;
    EXPECT_EQ(played["savedRun"]["present"], false);

    // The next start, on a disk with room again.
    disk.Free();
    EXPECT_EQ(fs::exists(StoreSpill::PathFor(file)), c.spills) << log;
    auto store = Storage::Open(file, SqliteStoreBackend());
    EXPECT_EQ(store->GetInt("HIGHSCORE", -1), played["highScore"].get<int>()) << log;
    EXPECT_EQ(store->GetInt("LIFETIMESCORE", -1), played["lifetimeScore"].get<int>()) << log;
    EXPECT_EQ(store->GetInt("SPECIALPOINTS", -1), played["specialPoints"].get<int>()) << log;
    EXPECT_FALSE(store->HasKey(SavedRun::kDefaultStoreKey)) << "a finished game is offered again";
    EXPECT_EQ(store->AllAsJson(), played["store"]);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, SmallDiskPlayTest,
    ::testing::Values(DiskCase{"RoomForTheStore", false, NothingWhilePlaying, "Autoplay: game 3 over", false},
                      DiskCase{"FullAtTheStartThenFreed", true, FreeOncePlaying, "can be written again", false},
                      DiskCase{"FillsUpWhilePlaying", false, FillOncePlaying, "saved at the next start", true}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace bs::test
