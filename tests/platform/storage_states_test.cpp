// The store in every state a player's file can be found in: what is read, what is kept, and
// that no saved record is ever lost on the way.
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"

#include "small_disk.h"
#include "store_write_count.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

namespace bs {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRecord = 31;
constexpr int kNewRecord = 41;
constexpr int kLaterRecord = 51;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

// Another program's connection to the store, holding a lock until released.
class LockHolder {
public:
    LockHolder(const fs::path& file, const char* sql) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    ~LockHolder() {
        if (releaser_.joinable()) releaser_.join();
        Release();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void ReleaseAfter(std::chrono::milliseconds delay) {
        releaser_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            Release();
        });
    }
    // Commits whatever the holder began and closes its connection.
    void Release() {
        std::lock_guard lock(mutex_);
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::thread releaser_;
};

class StoreStatesTest;

struct StoreState {
    const char* name;
    bool seeded;                                       // a store with records exists first
    void (*prepare)(StoreStatesTest&);                 // puts the file into the state
    void (*whileOpen)(StoreStatesTest&, Storage&);     // after the game changed a record
    void (*restore)(StoreStatesTest&);                 // undoes what the test may not leave behind
    bool smallDisk;                                    // the folder is on a disk of 512 KiB (root only)
    bool readsRecords, keepsChanges, movedAside;
    int recordAfterwards;                              // what the next healthy open finds
    const char* logSays;
};

void PrintTo(const StoreState& state, std::ostream* out) { *out << state.name; }

class StoreStatesTest : public ::testing::TestWithParam<StoreState> {
public:
    test::TempFolder folder_;
    fs::path dir_ = folder_ / "saves";
    fs::path file_ = dir_ / "store.sqlite3";
    std::unique_ptr<LockHolder> holder_;
    std::unique_ptr<test::SmallDisk> disk_;

    void Seed() {
        auto store = Storage::Open(file_, SqliteStoreBackend());
        store->SetInt("LIFETIMESCORE", kRecord);
        store->SetString("name", "玩家一号");
        // Enough pages that damage can hit one past the header.
        for (int i = 0; i < 100; ++i) store->SetString("filler" + std::to_string(i), std::string(200, 'v'));
    }
    std::vector<std::string> Names(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) names.push_back(name);
        }
        return names;
    }
};

// ---- the states ----

void Nothing(StoreStatesTest&) {}
void NothingWhileOpen(StoreStatesTest&, Storage&) {}

void WriteGarbage(StoreStatesTest& t) {
    std::ofstream(t.file_, std::ios::binary | std::ios::trunc) << "these are not the bytes of a database\n";
}
void MakeForeignTable(StoreStatesTest& t) {
    fs::remove(t.file_);
    sqlite3* db = nullptr;
    sqlite3_open(t.file_.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv(k TEXT, v BLOB); INSERT INTO kv VALUES('LIFETIMESCORE', 31)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}
void FileMode444(StoreStatesTest& t) { fs::permissions(t.file_, fs::perms(0444)); }
void FileMode000(StoreStatesTest& t) { fs::permissions(t.file_, fs::perms::none); }
void FolderMode555(StoreStatesTest& t) { fs::permissions(t.dir_, fs::perms(0555)); }
void RestoreModes(StoreStatesTest& t) {
    fs::permissions(t.dir_, fs::perms(0755));
    fs::permissions(t.file_, fs::perms(0644));
}
// Longer than a single SQLite busy wait, so only waiting in a loop gets the store.
void LockExclusivelyForAWhile(StoreStatesTest& t) {
    t.holder_ = std::make_unique<LockHolder>(
        t.file_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv;");
    t.holder_->ReleaseAfter(2500ms);
}
// Readers go on in WAL mode; only writers have to wait.
void HoldTheWriteLock(StoreStatesTest& t) {
    t.holder_ = std::make_unique<LockHolder>(
        t.file_, "BEGIN IMMEDIATE; REPLACE INTO kv(key, int_value) VALUES('OTHER', 5);");
}
// Full before the start: no room for the log's index, a little for a file of changes.
void FillTheDisk(StoreStatesTest& t) { t.disk_->Fill(8); }
// Not a byte left: what the run changes has only the room its store kept.
void FillTheDiskToTheLastByte(StoreStatesTest& t) { t.disk_->Fill(0); }
void FreeTheDisk(StoreStatesTest& t) { t.disk_.reset(); }
void FillTheDiskWhileOpen(StoreStatesTest& t, Storage& store) {
    EXPECT_TRUE(store.Flush(10s));
    t.disk_->Fill(0);
    store.SetInt("LIFETIMESCORE", kLaterRecord);
    EXPECT_FALSE(store.Flush(300ms)) << "written to a full disk";
}
void FreeTheDiskWhileOpen(StoreStatesTest& t, Storage& store) {
    EXPECT_FALSE(store.Flush(300ms)) << "written to a full disk";
    t.disk_->Free();
    EXPECT_TRUE(store.Flush(10s)) << "not written once the disk had room";
}
void ReleaseOnceTheChangeWaits(StoreStatesTest& t, Storage& store) {
    // The change waits in memory instead of holding up the caller.
    EXPECT_EQ(store.PendingCount(), 1u);
    EXPECT_FALSE(store.Flush(300ms));
    t.holder_->Release();
    EXPECT_TRUE(store.Flush(10s));
}

TEST_P(StoreStatesTest, RecordsAreReadAndNeverLost) {
    const StoreState& state = GetParam();
    if (state.smallDisk && ::geteuid() != 0) GTEST_SKIP() << "mounting a 512 KiB file system needs root";
    if (state.seeded) Seed();
    if (state.smallDisk) {
        fs::create_directories(dir_);
        disk_ = std::make_unique<test::SmallDisk>(dir_);
        if (!disk_->mounted()) GTEST_SKIP() << "cannot mount a 512 KiB file system here: " << disk_->why();
    }
    const std::string bytesSeeded = state.seeded ? ReadBytes(file_) : "";
    state.prepare(*this);
    // A file of mode 000 cannot be read back here but by root; its bytes are the seeded ones.
    const std::string bytesBefore = ::access(file_.c_str(), R_OK) == 0 ? ReadBytes(file_) : bytesSeeded;
    const auto filesBefore = fs::exists(dir_) ? Names("") : std::vector<std::string>{};

    ::testing::internal::CaptureStderr();
    auto store = Storage::Open(file_, SqliteStoreBackend());
    EXPECT_EQ(store->GetInt("LIFETIMESCORE", 0), state.readsRecords ? kRecord : 0);
    EXPECT_EQ(store->KeepsChanges(), state.keepsChanges);
    store->SetInt("LIFETIMESCORE", kNewRecord);
    EXPECT_EQ(store->GetInt("LIFETIMESCORE", 0), kNewRecord) << "the game sees its own change either way";
    state.whileOpen(*this, *store);
    store.reset();
    const std::string log = ::testing::internal::GetCapturedStderr();
    holder_.reset();
    state.restore(*this);

    EXPECT_NE(log.find(state.logSays), std::string::npos) << log;
    EXPECT_EQ(Names("store.sqlite3.damaged-").empty(), !state.movedAside);
    if (!state.keepsChanges && !state.movedAside) {
        EXPECT_TRUE(ReadBytes(file_) == bytesBefore) << "a store that is not written is left as it was";
        EXPECT_EQ(Names(""), filesBefore) << "and nothing is made beside it";
    }
    auto reopened = Storage::Open(file_, SqliteStoreBackend());
    EXPECT_EQ(reopened->GetInt("LIFETIMESCORE", 0), state.recordAfterwards) << log;
    if (std::string(state.name) == "WalHeldByAnotherWriter") {
        EXPECT_EQ(reopened->GetInt("OTHER", 0), 5) << "the other program's write is kept too";
    }
}

// Root may write whatever the mode says, yet a store made read-only by the player is only read;
// root can also read a file of mode 000, which nobody else can.
const bool kRoot = ::geteuid() == 0;

INSTANTIATE_TEST_SUITE_P(
    States, StoreStatesTest,
    ::testing::Values(
        StoreState{"Fresh", false, Nothing, NothingWhileOpen, Nothing, false, false, true, false, kNewRecord, ""},
        StoreState{"NotADatabase", true, WriteGarbage, NothingWhileOpen, Nothing, false, false, true, true, kNewRecord,
                   "file is not a database"},
        StoreState{"ForeignTable", true, MakeForeignTable, NothingWhileOpen, Nothing, false, false, false, false, 0,
                   "no such column"},
        StoreState{"FileMode444", true, FileMode444, NothingWhileOpen, RestoreModes, false, true, false, false, kRecord,
                   "changes will not be kept"},
        StoreState{"FileMode000", true, FileMode000, NothingWhileOpen, RestoreModes, false, kRoot, false, false, kRecord,
                   "will not be kept"},
        StoreState{"ReadOnlyFolder", true, FolderMode555, NothingWhileOpen, RestoreModes, false, true, false, false,
                   kRecord, "changes will not be kept"},
        StoreState{"LockedThenFreed", true, LockExclusivelyForAWhile, NothingWhileOpen, Nothing, false, true, true, false,
                   kNewRecord, "locked by another program"},
        StoreState{"WalHeldByAnotherWriter", true, HoldTheWriteLock, ReleaseOnceTheChangeWaits, Nothing, false, true,
                   true, false, kNewRecord, "saved as soon as the store can be written"},
        // The log's index cannot be made: read, and the run's changes kept beside the store.
        StoreState{"DiskFullAtStart", true, FillTheDisk, NothingWhileOpen, FreeTheDisk, true, true, true, false,
                   kNewRecord, "can only be read for now"},
        StoreState{"DiskFullThenFreed", true, FillTheDisk, FreeTheDiskWhileOpen, FreeTheDisk, true, true, true, false,
                   kNewRecord, "can be written again"},
        // The changes go to the spill file in the room kept for it.
        StoreState{"DiskFullToTheLastByte", true, FillTheDiskToTheLastByte, NothingWhileOpen, FreeTheDisk, true, true,
                   true, false, kNewRecord, "saved at the next start"},
        StoreState{"DiskFillsUpWhileOpen", true, Nothing, FillTheDiskWhileOpen, FreeTheDisk, true, true, true, false,
                   kLaterRecord, "saved at the next start"}),
    [](const auto& state) { return std::string(state.param.name); });

// ---- locks that do not go away ----

class StoreLockTest : public StoreStatesTest {};

TEST_F(StoreLockTest, StoreLockedForTooLongStopsTheOpenAndChangesNothing) {
    Seed();
    const std::string bytesBefore = ReadBytes(file_);
    holder_ = std::make_unique<LockHolder>(file_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 1 FROM kv;");

    ::testing::internal::CaptureStderr();
    try {
        Storage::Open(file_, SqliteStoreBackend(), StorageOptions{.lockWait = 300ms});
        ADD_FAILURE() << "opened a store another program holds";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file_.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("still locked"), std::string::npos) << e.what();
    }
    ::testing::internal::GetCapturedStderr();
    holder_.reset();
    EXPECT_TRUE(ReadBytes(file_) == bytesBefore);
    EXPECT_TRUE(Names("store.sqlite3.damaged-").empty());
}

TEST_F(StoreLockTest, ChangesMadeWhileTheStoreIsHeldAreWrittenLatestValueFirst) {
    Seed();
    auto store = Storage::Open(file_, SqliteStoreBackend());
    holder_ = std::make_unique<LockHolder>(file_, "BEGIN IMMEDIATE; DELETE FROM kv WHERE key = 'filler0';");
    ::testing::internal::CaptureStderr();
    store->SetInt("LIFETIMESCORE", 32);
    store->SetInt("LIFETIMESCORE", 33);
    store->SetString("name", "player");
    store->SetInt("filler1", 1);
    store->DeleteKey("filler1");
    store->DeleteKey("filler2");
    std::this_thread::sleep_for(200ms);  // several attempts fail meanwhile
    EXPECT_EQ(store->PendingCount(), 4u);
    holder_->Release();
    ASSERT_TRUE(store->Flush(10s));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("saved now"), std::string::npos) << log;
    store.reset();

    auto reopened = Storage::Open(file_, SqliteStoreBackend());
    EXPECT_EQ(reopened->GetInt("LIFETIMESCORE", 0), 33);
    EXPECT_EQ(reopened->GetString("name", ""), "player");
    EXPECT_FALSE(reopened->HasKey("filler1"));
    EXPECT_FALSE(reopened->HasKey("filler2"));
    EXPECT_FALSE(reopened->HasKey("filler0"));
    EXPECT_TRUE(reopened->HasKey("filler3"));
}

TEST_F(StoreLockTest, ChangesAStoreHeldPastTheExitCannotTakeAreKeptForTheNextStart) {
    Seed();
    auto store = Storage::Open(file_, SqliteStoreBackend(), StorageOptions{.closeWait = 200ms});
    holder_ = std::make_unique<LockHolder>(file_, "BEGIN IMMEDIATE; DELETE FROM kv WHERE key = 'filler0';");
    ::testing::internal::CaptureStderr();
    store->SetInt("SPECIALPOINTS", 7);
    store->SetString("name", std::string("\xff\0bytes", 7));
    store->DeleteKey("filler5");
    store.reset();
    const std::string log = ::testing::internal::GetCapturedStderr();
    const fs::path spill = file_.string() + ".unsaved.json";
    EXPECT_NE(log.find("kept in " + spill.string()), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(spill));

    // Still held at the next start: the changes are in use, and the spill file stays.
    ::testing::internal::CaptureStderr();
    auto held = Storage::Open(file_, SqliteStoreBackend(), StorageOptions{.closeWait = 200ms});
    EXPECT_EQ(held->GetInt("SPECIALPOINTS", 0), 7);
    held.reset();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::exists(spill));

    holder_.reset();
    auto freed = Storage::Open(file_, SqliteStoreBackend());
    EXPECT_EQ(freed->GetInt("SPECIALPOINTS", 0), 7);
    EXPECT_EQ(freed->GetString("name", ""), std::string("\xff\0bytes", 7));
    EXPECT_FALSE(freed->HasKey("filler5"));
    EXPECT_EQ(freed->GetInt("LIFETIMESCORE", 0), kRecord);
    EXPECT_FALSE(fs::exists(spill)) << "removed once its changes are in the store";
    freed.reset();
    EXPECT_EQ(Storage::Open(file_, SqliteStoreBackend())->GetInt("SPECIALPOINTS", 0), 7);
}

}  // namespace
}  // namespace bs

namespace bs {
namespace {

// Three starts in a row: a spill kept while the store was held, the next run taking it
// in while still held and saving newer values once it is freed, and the run after that.
TEST_F(StoreLockTest, ASpillIsTakenInOnceAndNeverPutsACounterBack) {
    Seed();
    const fs::path spill = file_.string() + ".unsaved.json";
    ::testing::internal::CaptureStderr();
    {
        auto first = Storage::Open(file_, SqliteStoreBackend(), StorageOptions{.closeWait = 200ms});
        holder_ = std::make_unique<LockHolder>(file_, "BEGIN IMMEDIATE; DELETE FROM kv WHERE key = 'filler0';");
        first->SetInt("LIFETIMESCORE", 92);
        first->SetInt("SPECIALPOINTS", 10);
    }
    ASSERT_TRUE(fs::exists(spill));
    {
        // Still held at the next start; freed during the run, which then saves newer values.
        auto second = Storage::Open(file_, SqliteStoreBackend(), StorageOptions{.closeWait = 200ms});
        EXPECT_EQ(second->GetInt("LIFETIMESCORE", 0), 92);
        EXPECT_TRUE(fs::exists(spill));
        holder_->Release();
        second->SetInt("LIFETIMESCORE", 128);
        second->SetInt("SPECIALPOINTS", 13);
        ASSERT_TRUE(second->Flush(10s));
        EXPECT_FALSE(fs::exists(spill)) << "gone once the store holds its values or newer ones";
    }
    auto third = Storage::Open(file_, SqliteStoreBackend());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(third->GetInt("LIFETIMESCORE", 0), 128) << log;
    EXPECT_EQ(third->GetInt("SPECIALPOINTS", 0), 13) << log;
    EXPECT_EQ(log.find("saved the 2 changes a previous run kept"), std::string::npos) << "applied a second time: " << log;
}

TEST_F(StoreLockTest, ASpillKeptBeforeTheStoresLastSaveIsDroppedAndOneKeptAfterItIsTakenIn) {
    Seed();
    const fs::path spill = file_.string() + ".unsaved.json";
    auto SpillOf = [&](const std::string& text) { std::ofstream(spill, std::ios::trunc) << text; };
    // "LIFETIMESCORE" and "SPECIALPOINTS" in the file's hex.
    const std::string older =
        R"({"unsaved": [{"key": "4c49464554494d4553434f5245", "int": 20}, {"key": "5350454349414c504f494e5453", "int": 4}]})";
    auto sequence = [&] { return test::StoreWriteCount(file_); };
    ASSERT_GT(sequence(), 0) << "the seeded store has been written";

    struct Case {
        const char* name;
        std::string text;
        int lifetimeAfter;
        bool dropped;
    };
    const long long now = sequence();
    const Case cases[] = {
        // A run killed between saving and removing the file it had taken in leaves it behind.
        {"kept one write before", R"({"sequence": )" + std::to_string(now - 1) + ", " + older.substr(1), kRecord, true},
        // Written before files kept a sequence: that of a store that never counted.
        {"from an older version", older, kRecord, true},
        {"kept against the store as it is", R"({"sequence": )" + std::to_string(now) + ", " + older.substr(1), 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpillOf(c.text);
        ::testing::internal::CaptureStderr();
        auto store = Storage::Open(file_, SqliteStoreBackend());
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(store->GetInt("LIFETIMESCORE", 0), c.lifetimeAfter) << log;
        EXPECT_EQ(log.find("newer, so they are dropped") != std::string::npos, c.dropped) << log;
        EXPECT_FALSE(fs::exists(spill));
    }
}

}  // namespace
}  // namespace bs
