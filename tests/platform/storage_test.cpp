/*
 * Exercises the key-value store from outside, mostly on real SQLite files in a temporary folder. A
 * test opens a store, changes values and judges the outcome by the store's own getters, by closing
 * and reopening it, or by a separate SQLite connection that sees just what has been committed.
 * Setters show in the getters at once while the write to the file may come later, so a test
 * flushes or closes the store before it looks at the file. The damage tests spoil the bytes of a
 * closed store, open it again and follow the spoilt file, the entries saved from it and the
 * warning.
 */
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"

#include "platform/data/json.h"
#include "store_write_count.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace bs {
namespace {
namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
protected:
    // Must stay declared before file_, whose initializer uses it; members are built in declaration
    // order.
    test::TempFolder folder_;
    // Nested, so opening also has to create the folders.
    fs::path file_ = folder_ / "saves" / "store.sqlite3";

    // Replaces the whole file. The folder must already exist, since a stream creates the file but
    // no folders. The stream closes on return, so the bytes are there for whoever opens the file
    // next.
    static void WriteBytes(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return std::move(bytes).str();
    }
    // Looks in the store's folder, which must exist, or the iterator throws. The order of the
    // result is whatever the file system gives, so a caller that relies on positions sorts it
    // first.
    std::vector<fs::path> FilesNamed(std::string_view prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        }
        return found;
    }
};

TEST_F(StorageTest, ValuesOfBothKindsRoundTrip) {
    auto store = Storage::Open(file_, SqliteStoreBackend());
    store->SetInt("coins", 42);
    store->SetInt("lowest", INT_MIN);
    store->SetInt("highest", INT_MAX);
    store->SetString("name", "玩家一号");
    // A default string_view has a null data pointer and length 0. It must still count as a stored
    // value: HasKey is true below and the default is not returned.
    store->SetString("empty", std::string_view{});
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and hold just "a".
    store->SetString("bytes", std::string("a\0b", 3));

    EXPECT_EQ(store->GetInt("coins", 0), 42);
    EXPECT_EQ(store->GetInt("lowest", 0), INT_MIN);
    EXPECT_EQ(store->GetInt("highest", 0), INT_MAX);
    EXPECT_EQ(store->GetString("name", ""), "玩家一号");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("bytes", ""), std::string("a\0b", 3));
}

// The two kinds are never converted into each other: the text "7" read as an integer gives the
// default -3, and the integer 7 read as text gives "none".
TEST_F(StorageTest, MissingOrOtherKindGivesTheDefault) {
    auto store = Storage::Open(file_, SqliteStoreBackend());
    store->SetInt("number", 7);
    store->SetString("text", "7");

    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing", -3), -3);
    EXPECT_EQ(store->GetString("missing", "none"), "none");
    EXPECT_EQ(store->GetString("number", "none"), "none");
    EXPECT_EQ(store->GetInt("text", -3), -3);
}

// A key holds one value of one kind. Setting the other kind, in either direction, must leave
// nothing of the earlier value for its getter to find.
TEST_F(StorageTest, SettingAnotherKindReplacesTheValue) {
    auto store = Storage::Open(file_, SqliteStoreBackend());
    store->SetInt("level", 3);
    store->SetString("level", "three");
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetString("level", ""), "three");

    store->SetInt("level", 4);
    EXPECT_EQ(store->GetInt("level", -1), 4);
    EXPECT_EQ(store->GetString("level", "none"), "none");
}

TEST_F(StorageTest, DeleteRemovesOnlyThatKey) {
    auto store = Storage::Open(file_, SqliteStoreBackend());
    store->SetInt("a", 1);
    store->SetString("b", "2");
    store->DeleteKey("a");
    // Deleting a key that does not exist has to pass quietly and leave the other entries alone.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 0), 0);
    EXPECT_EQ(store->GetString("b", ""), "2");
}

TEST_F(StorageTest, ReopeningKeepsEveryValue) {
    {
        auto store = Storage::Open(file_, SqliteStoreBackend());
        store->SetString("name", "ball");
        store->SetInt("best", 120);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    // A healthy store leaves no log or index behind once closed.
    EXPECT_EQ(FilesNamed("store.sqlite3-"), std::vector<fs::path>{});
    auto store = Storage::Open(file_, SqliteStoreBackend());
    EXPECT_EQ(store->File(), file_);
    // Compared as text, so the order counts: "best" comes before "name" although "name" was set
    // first. The deleted key must be absent, not present as null.
    EXPECT_EQ(ToCompactText(store->AllAsJson()), R"({"best":120,"name":"ball"})");
}

TEST_F(StorageTest, EachSetReachesTheFileInWalMode) {
    auto store = Storage::Open(file_, SqliteStoreBackend());
    store->SetInt("coins", 5);
    // Without this wait the change could still be in memory, and the second connection below would
    // not find it.
    ASSERT_TRUE(store->Flush(std::chrono::seconds(10)));
    EXPECT_EQ(store->PendingCount(), 0u);

    // A second connection sees only what has been committed.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto queryText = [reader](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::string text;
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // into a std::string first. A query that fails or finds no row gives an empty text, which
        // fails the comparisons below.
        if (sqlite3_prepare_v2(reader, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return text;
    };
    // WAL mode is recorded in the database file itself, so a connection that never asked for it
    // reports it too.
    EXPECT_EQ(queryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(queryText("SELECT int_value FROM kv WHERE key = 'coins'"), "5");
    sqlite3_close(reader);
}

// The log beside the store is what a nearly full disk must find room for: a long game's turns
// keep it small, and one large value leaves it no larger than that once writing goes on.
TEST_F(StorageTest, TheLogStaysSmallWhileAGameWritesItsTurns) {
    constexpr uintmax_t kSmallLog = 160 * 1024;
    const fs::path log = file_.string() + "-wal";
    auto store = Storage::Open(file_, SqliteStoreBackend());
    uintmax_t largest = 0;
    // The kept run is one letter repeated, chosen by score % 26, so neighbouring turns differ: 25
    // gives 'z' and 26 gives 'a'. Flushing before measuring makes sure this turn's write is
    // counted.
    auto turn = [&](int score, size_t runBytes) {
        // The records and a kept run that differs every turn, as a game writes them.
        store->SetAll({{"LIFETIMESCORE", static_cast<long long>(score)},
                       {"SAVEDRUN", std::string(runBytes, static_cast<char>('a' + score % 26))}});
        ASSERT_TRUE(store->Flush(std::chrono::seconds(10)));
        largest = std::max(largest, fs::file_size(log));
    };
    // 300 turns of 8 KiB bring about 2400 KiB of values, fifteen times the limit of 160 KiB, so
    // the log passes only if its space is used again during the game.
    for (int score = 1; score <= 300; ++score) turn(score, 8 * 1024);
    EXPECT_LT(largest, kSmallLog) << "after 300 turns";

    // This value alone is larger than the limit, so the peak is not checked again. What counts is
    // the file's size after 19 more small turns: it has to have shrunk, not just stopped growing.
    turn(301, 600 * 1024);
    for (int score = 302; score <= 320; ++score) turn(score, 8 * 1024);
    EXPECT_LT(fs::file_size(log), kSmallLog) << "after a large value";
    EXPECT_EQ(store->GetInt("LIFETIMESCORE", 0), 320);
}

// The integer under `key` in the file, read by a connection of its own; nullopt when none.
std::optional<long long> IntInFile(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<long long> value;
    // SQLite usually hands out a connection even when opening fails, and it has to be closed too;
    // that is why sqlite3_close stands outside this block. Closing a null connection does nothing.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT int_value FROM kv WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// One event that must carry the waiting values to the file, with what it is expected to bring
// along.
struct NextChange {
    const char* name;
    // Takes the owning pointer by reference so that a case can close the store by resetting it;
    // the test then finds it null.
    void (*make)(std::unique_ptr<Storage>&);
    const char* alsoIn;  // the key the change itself brings, or null
};

// Values given to SetAllWithNextChange are visible to the program at once but wait for something
// else to take them along. Each case supplies a different something, and the file must hold the
// values afterwards.
TEST_F(StorageTest, ValuesForTheNextChangeGoWithItOrAtAFlushOrTheClose) {
    const NextChange cases[] = {
        {"a set", [](std::unique_ptr<Storage>& s) { s->SetString("run", "kept"); }, "run"},
        {"a SetAll", [](std::unique_ptr<Storage>& s) { s->SetAll({{"coins", 3LL}}); }, "coins"},
        {"a removal", [](std::unique_ptr<Storage>& s) { s->DeleteKey("old"); }, "old"},
        {"a flush", [](std::unique_ptr<Storage>& s) { EXPECT_TRUE(s->Flush(std::chrono::seconds(10))); }, nullptr},
        {"the close", [](std::unique_ptr<Storage>& s) { s.reset(); }, nullptr},
    };
    for (const NextChange& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so no case finds the values an earlier one stored.
        const fs::path file = folder_ / c.name / "store.sqlite3";
        auto store = Storage::Open(file, SqliteStoreBackend());
        store->SetInt("old", 1);
        // Gets "old" into the file before the watcher is added, so neither the watcher nor the
        // pending count below includes it.
        ASSERT_TRUE(store->Flush(std::chrono::seconds(10)));
        std::vector<StoreChanges> seen;
        store->Watch([&](const StoreChanges& change) { seen.push_back(change); });

        store->SetAllWithNextChange({{"points", 7LL}});
        store->SetAllWithNextChange({{"points", 8LL}, {"best", 8LL}});
        EXPECT_EQ(store->GetInt("points", 0), 8) << "the program sees them at once";
        // Pending entries are counted by key: "points" was given twice, as 7 and then 8, and
        // counts once beside "best".
        EXPECT_EQ(store->PendingCount(), 2u);
        EXPECT_TRUE(seen.empty()) << "queued before the next change";
        c.make(store);
        // Null after the close; that case is judged by the file alone.
        if (store) {
            EXPECT_TRUE(store->Flush(std::chrono::seconds(10)));
            // One change in all: the waiting values travel inside the event's own change, neither
            // before it nor as a second one after it.
            EXPECT_EQ(seen.size(), 1u) << "not one change with the next";
            if (!seen.empty()) {
                EXPECT_TRUE(seen[0].contains("points") && seen[0].contains("best"));
                if (c.alsoIn) {
                    EXPECT_TRUE(seen[0].contains(c.alsoIn));
                }
            }
        }
        EXPECT_EQ(IntInFile(file, "points"), 8);
        EXPECT_EQ(IntInFile(file, "best"), 8);
    }
}

// Keys and values full of quotes, SQL, wildcards and a parameter name must be taken as plain data.
// The empty string is a valid key as well.
TEST_F(StorageTest, KeysAndValuesAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "it's", R"(say "hi")", "'); DROP TABLE kv; --", "x' OR '1'='1", "%", "_", "?1", "",
    };
    auto store = Storage::Open(file_, SqliteStoreBackend());
    for (size_t i = 0; i < keys.size(); ++i) {
        // Checked before the key is set, while earlier ones are stored. Were "_" treated as a
        // pattern, it would match the one-character key "%" and be reported as present.
        EXPECT_FALSE(store->HasKey(keys[i])) << keys[i];
        store->SetString(keys[i], keys[i] + "'; --");
        store->SetInt(keys[i] + "#", static_cast<int>(i));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetString(keys[i], "missing"), keys[i] + "'; --") << keys[i];
        EXPECT_EQ(store->GetInt(keys[i] + "#", -1), static_cast<int>(i)) << keys[i];
    }
    // Eight keys, each stored once as text and once with "#" as an integer, make 16 entries; fewer
    // would mean that two keys fell together, or that some SQL ran.
    EXPECT_EQ(store->AllAsJson().size(), 2 * keys.size());
}

struct Damage {
    const char* name;
    // Turns a healthy store file into a damaged one.
    void (*apply)(const fs::path& file);
    // Part of SQLite's own words that the warning must carry.
    const char* reason;
    // Entries of the damaged file that can still be read and reach the new store.
    size_t recovered;
};

// GoogleTest finds this overload by the argument's type and prints the name in messages instead of
// the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void WriteGarbage(const fs::path& file) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "these are not the bytes of a database\n";
}
// Opened for both reading and writing so that the rest of the file survives. The first 4096 bytes,
// with SQLite's header, stay intact, so the file still looks like a database and the damage has to
// be found by checking its contents.
void OverwriteAPage(const fs::path& file) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(4096);
    std::string junk(512, '\xA5');
    io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Only the key index: every row can still be read past it.
void OverwriteTheKeyIndex(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Gives -1 when the query fails or has no row, which the check on the root page below then
    // catches.
    auto number = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        long long value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    };
    const long long page = number("PRAGMA page_size");
    const long long root = number("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'kv'");
    // Closed before the file is rewritten behind SQLite's back.
    sqlite3_close(db);
    ASSERT_GT(root, 1) << "no key index";
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so page 3 of a file with 4096-byte pages starts at byte 8192.
    // Page 1 holds the header and the schema, and the check above keeps it from being hit.
    io.seekp((root - 1) * page);
    std::string junk(static_cast<size_t>(page), '\xA5');
    io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

class StorageDamageTest : public StorageTest, public ::testing::WithParamInterface<Damage> {};

// The order matters: fill and close a healthy store, spoil its file, put a leftover log beside it,
// remember the bytes, then open. The spoilt files must survive unchanged under another name while
// a new store takes over the old path.
TEST_P(StorageDamageTest, DamagedFileIsMovedAsideAndWhatCanStillBeReadIsKept) {
    {
        auto store = Storage::Open(file_, SqliteStoreBackend());
        // 100 values of 200 bytes are 20,000 bytes, enough to spread over several pages and to
        // tell a full rescue from an empty one.
        for (int i = 0; i < 100; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    GetParam().apply(file_);
    fs::path wal = file_.string() + "-wal";
    WriteBytes(wal, "stale log");
    const std::string damagedBytes = ReadBytes(file_);

    ::testing::internal::CaptureStderr();
    auto store = Storage::Open(file_, SqliteStoreBackend());
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find(file_.string()), std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().reason), std::string::npos) << log;
    EXPECT_EQ(store->File(), file_);
    // What could still be read is in the new store, and the log says what.
    Json entries = store->AllAsJson();
    EXPECT_EQ(entries.size(), GetParam().recovered) << log;
    for (const auto& [key, value] : entries.items()) EXPECT_EQ(value, std::string(200, 'v')) << key;
    if (GetParam().recovered > 0) {
        EXPECT_NE(log.find(std::to_string(GetParam().recovered) + " entries could still be read"), std::string::npos)
            << log;
    }

    // The main file, its log and (when SQLite made one) the log's index, all under one name.
    auto aside = FilesNamed("store.sqlite3.damaged-");
    // The shared name is a prefix of the other two, so sorting puts the main file first, then
    // "-shm", then "-wal".
    std::sort(aside.begin(), aside.end());
    ASSERT_GE(aside.size(), 2u);
    EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
    EXPECT_EQ(aside[1], aside[0].string() + "-shm");
    EXPECT_EQ(aside.back(), aside[0].string() + "-wal");
    EXPECT_EQ(ReadBytes(aside.back()), "stale log");

    // The replacement is a working store that persists, with what was taken in.
    store->SetInt("fresh", 1);
    store.reset();
    auto reopened = Storage::Open(file_, SqliteStoreBackend());
    EXPECT_EQ(reopened->GetInt("fresh", 0), 1);
    // The rescued entries plus "fresh": 1 where nothing could be read, 101 where just the key
    // index was lost.
    EXPECT_EQ(reopened->AllAsJson().size(), GetParam().recovered + 1);
}

// Only the key index case expects entries back: its table rows are untouched, so all 100 can be
// read without the index.
INSTANTIATE_TEST_SUITE_P(Kinds, StorageDamageTest,
                         ::testing::Values(Damage{"NotADatabase", WriteGarbage, "file is not a database", 0},
                                           Damage{"OverwrittenPage", OverwriteAPage, "integrity check", 0},
                                           Damage{"OverwrittenKeyIndex", OverwriteTheKeyIndex, "integrity check", 100}),
                         [](const auto& kind) { return std::string(kind.param.name); });

TEST_F(StorageTest, ADamagedStoresReadableEntriesAndASpillKeptAgainstItReachTheNewStoreInOneChange) {
    {
        auto store = Storage::Open(file_, SqliteStoreBackend());
        for (int i = 0; i < 100; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    // The count of writes the file keeps in its header.
    auto writes = [&] { return test::StoreWriteCount(file_); };
    // Read before the damage and written into the spill file below, so the spill counts as kept
    // against this very state of the store and is not dropped as older.
    const long long sequence = writes();
    OverwriteTheKeyIndex(file_);
    // "key5" and "key7" in the file's hex: one changed, one removed since.
    WriteBytes(file_.string() + ".unsaved.json",
               R"({"sequence": )" + std::to_string(sequence) +
                   R"(, "unsaved": [{"key": "6b657935", "str": "7370696c6c6564"}, {"key": "6b657937", "remove": true}]})");

    ::testing::internal::CaptureStderr();
    auto store = Storage::Open(file_, SqliteStoreBackend());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->GetString("key5", ""), "spilled") << log;
    EXPECT_FALSE(store->HasKey("key7")) << log;
    // 100 rescued entries less the removed "key7" make 99; "key5" is replaced, not added.
    EXPECT_EQ(store->AllAsJson().size(), 99u) << log;
    store.reset();
    // The new file starts its own count, so 1 means a single write. Saving the rescued entries
    // first and the spill after them would give 2.
    EXPECT_EQ(writes(), 1) << "the new store took both in one write";
    EXPECT_TRUE(FilesNamed("store.sqlite3.unsaved.json").empty());
    auto reopened = Storage::Open(file_, SqliteStoreBackend());
    EXPECT_EQ(reopened->GetString("key5", ""), "spilled");
    EXPECT_EQ(reopened->AllAsJson().size(), 99u);
}

TEST_F(StorageTest, MemoryStoreWritesNoFile) {
    fs::path before = fs::current_path();
    // Works from inside the empty temporary folder, so a file created under a relative name would
    // be counted below.
    fs::current_path(file_.parent_path().parent_path());
    auto store = Storage::InMemory();
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k", ""), "v");
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::current_path()), fs::directory_iterator()), 0);
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(before);
}

TEST_F(StorageTest, UnusableLocationFallsBackToMemory) {
    // A file where the folder should be: neither root nor anyone else can create the store.
    fs::create_directories(file_.parent_path());
    WriteBytes(file_.parent_path() / "blocker", "");
    ::testing::internal::CaptureStderr();
    auto store = Storage::Open(file_.parent_path() / "blocker" / "store.sqlite3", SqliteStoreBackend());
    const std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_NE(store, nullptr);
    // An empty path is how a store that lives only in memory shows itself; opening still returns a
    // usable store, not null.
    EXPECT_TRUE(store->File().empty());
    EXPECT_NE(log.find("blocker"), std::string::npos) << log;
    store->SetInt("coins", 3);
    EXPECT_EQ(store->GetInt("coins", 0), 3);
}

}  // namespace
}  // namespace bs

namespace bs {
namespace {

TEST_F(StorageTest, SetAllStoresEveryEntryTogether) {
    auto store = Storage::Open(file_, SqliteStoreBackend());
    store->SetInt("coins", 500);
    // Mixes both kinds in one call, and both an existing key, whose 500 is replaced, and a new
    // one.
    store->SetAll({{"coins", 200LL}, {"bought", std::string("Moon,")}});
    EXPECT_EQ(store->GetInt("coins", 0), 200);
    EXPECT_EQ(store->GetString("bought", ""), "Moon,");
    store.reset();
    auto reopened = Storage::Open(file_, SqliteStoreBackend());
    EXPECT_EQ(reopened->GetInt("coins", 0), 200);
    EXPECT_EQ(reopened->GetString("bought", ""), "Moon,");
}

// Coins and purchase stand for values that must change together. With the second entry refused,
// the file must keep the old pair while the program already sees the new one, and the whole change
// must arrive later.
TEST_F(StorageTest, ASetAllTheFileRefusesInPartLeavesTheFileWithNoneOfIt) {
    auto store = Storage::Open(file_, SqliteStoreBackend());
    store->SetInt("coins", 500);
    store->SetString("bought", "Star,");
    ASSERT_TRUE(store->Flush(std::chrono::seconds(10)));
    // Another program makes writing the second entry fail, after the first has gone through.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    auto run = [other](const char* sql) { return sqlite3_exec(other, sql, nullptr, nullptr, nullptr); };
    // Asks the file through the other connection, past anything the store holds in memory. -1
    // means no row was read, which cannot be mistaken for 500 or 200.
    auto coinsInFile = [other] {
        sqlite3_stmt* statement = nullptr;
        int coins = -1;
        if (sqlite3_prepare_v2(other, "SELECT int_value FROM kv WHERE key = 'coins'", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            coins = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return coins;
    };
    // Refuses just the "bought" entry, so "coins" could go in by itself. RAISE(ABORT) undoes only
    // the statement that hit it, not earlier ones in the same transaction, so a half-written
    // change would show here as 200.
    ASSERT_EQ(run("CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'bought' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              SQLITE_OK);

    store->SetAll({{"coins", 200LL}, {"bought", std::string("Star,Moon,")}});
    EXPECT_FALSE(store->Flush(std::chrono::milliseconds(300)));
    EXPECT_EQ(coinsInFile(), 500) << "the balance went in without the purchase";
    EXPECT_EQ(store->GetInt("coins", 0), 200) << "the program goes on with the new values";

    // Once the file takes them, both arrive.
    ASSERT_EQ(run("DROP TRIGGER refuse"), SQLITE_OK);
    // Nothing is set again after the trigger is gone: the refused change has stayed pending and is
    // tried once more.
    EXPECT_TRUE(store->Flush(std::chrono::seconds(10)));
    EXPECT_EQ(coinsInFile(), 200);
    sqlite3_close(other);
}

}  // namespace
}  // namespace bs
