// Storage's rules for a medium that fails, seen through a backend of the test's own: the same
// rules serve the desktop's SQLite file and the page's local storage.
#include "platform/store/storage.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace bs {
namespace {

using Kind = StoreError::Kind;

// Writes land in `written`; a write fails while `refuse` is set.
struct MemoryMedium {
    // Stands for the disk: it belongs to the test and outlives the store, so it shows what really
    // got through.
    StoreEntries written;
    bool refuse = false;
    // Counts attempts, refused ones included, so zero proves that no write was even tried.
    int writes = 0;
};

// Holds only a reference, so the medium must outlive every file opened on it.
class MemoryFile : public StoreFile {
public:
    explicit MemoryFile(MemoryMedium& medium) : medium_(medium) {}
    Result<void, StoreError> Write(const StoreChanges& changes) override {
        ++medium_.writes;
        // Refuses before touching any entry, so a batch lands whole or not at all.
        if (medium_.refuse) return StoreError{Kind::busy, "refused"};
        for (const auto& [key, value] : changes) {
            // A change without a value is a removal.
            if (value) medium_.written[key] = *value;
            else medium_.written.erase(key);
        }
        return {};
    }
    uint64_t Sequence() const override { return 0; }

private:
    MemoryMedium& medium_;
};

// Writes at once, on the calling thread.
class DirectWriter : public StoreWriter {
public:
    explicit DirectWriter(std::unique_ptr<StoreFile> file) : file_(std::move(file)) {}
    void Put(std::string_view key, std::optional<StoreValue> value) override {
        PutAll(StoreChanges{{std::string(key), std::move(value)}});
    }
    void PutAll(StoreChanges changes) override { (void)file_->Write(changes); }
    // Nothing is ever pending, since PutAll has written before it returns.
    bool Flush(std::chrono::milliseconds) override { return true; }
    size_t PendingCount() const override { return 0; }
    void SpillTakenIn() override {}

private:
    std::unique_ptr<StoreFile> file_;
};

// Answers each open with the next scripted error, then opens.
class ScriptedBackend : public StoreBackend {
public:
    // Copied into a deque so that each open can take its error from the front.
    ScriptedBackend(MemoryMedium& medium, std::vector<StoreError> failures)
        : medium_(medium), failures_(failures.begin(), failures.end()) {}

    // Notes the access before deciding the outcome, so failed opens appear in the list too. The
    // path is ignored, and no real file is touched.
    Result<OpenedStore, StoreError> Open(const std::filesystem::path&, StoreAccess access) const override {
        accesses.push_back(access);
        if (!failures_.empty()) {
            StoreError next = failures_.front();
            failures_.pop_front();
            return next;
        }
        return OpenedStore{std::make_unique<MemoryFile>(medium_), medium_.written};
    }
    RecoveredStore Recover(const std::filesystem::path&) const override { return {medium_.written, std::nullopt}; }
    // Clears the medium in place of renaming a file, so the open that follows finds an empty
    // store.
    Result<std::string> MoveAside(const std::filesystem::path& file) const override {
        ++movedAside;
        medium_.written.clear();
        return file.string() + ".aside";
    }
    std::unique_ptr<StoreWriter> MakeWriter(std::unique_ptr<StoreFile> file, StoreWriterSettings) const override {
        return std::make_unique<DirectWriter>(std::move(file));
    }

    // Mutable because the backend interface is const, yet the test has to record calls.
    mutable std::vector<StoreAccess> accesses;
    mutable int movedAside = 0;

private:
    MemoryMedium& medium_;
    mutable std::deque<StoreError> failures_;
};

// A scripted medium and what Storage must make of it. Each failure is used up by one open; opens
// beyond the list succeed.
struct RuleCase {
    const char* name;
    std::vector<StoreError> failures;
    std::vector<StoreAccess> accesses;  // the opens Storage makes, in order
    bool keepsChanges;
    int movedAside;
};

class StorageRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StorageRulesTest, OpensAsTheRulesSay) {
    const RuleCase& c = GetParam();
    MemoryMedium medium;
    // An old value, different from the 9 set later, so that a change which never landed cannot
    // pass for one that did.
    medium.written["SPECIALPOINTS"] = 5LL;
    ScriptedBackend backend(medium, c.failures);
    ::testing::internal::CaptureStderr();
    // A zero wait keeps a busy medium from slowing the test.
    std::unique_ptr<Storage> store = Storage::Open("store", backend, StorageOptions{.lockWait = std::chrono::milliseconds(0)});
    ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(backend.accesses, c.accesses);
    EXPECT_EQ(backend.movedAside, c.movedAside);
    ASSERT_EQ(store->KeepsChanges(), c.keepsChanges);
    // The store must take and return the new value in every case, even where it cannot keep it.
    store->SetInt("SPECIALPOINTS", 9);
    EXPECT_EQ(store->GetInt("SPECIALPOINTS", 0), 9);
    // Looked up with count first, because operator[] alone would insert the missing key.
    const StoreValue* kept = medium.written.count("SPECIALPOINTS") ? &medium.written["SPECIALPOINTS"] : nullptr;
    if (c.keepsChanges) EXPECT_EQ(kept ? std::get<long long>(*kept) : -1, 9);
    else EXPECT_EQ(medium.writes, 0);
}

using A = StoreAccess;
// For "damaged" the first open fails, the medium is moved aside and the second open succeeds. In
// "damagedTwice" that second open fails too, and the medium is not moved again: the store runs
// without keeping changes. The denied and failed cases retry read-only and move nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageRulesTest,
    ::testing::Values(
        RuleCase{"healthy", {}, {A::readWrite}, true, 0},
        // A damaged medium goes aside once and an empty one takes its place, with changes kept.
        RuleCase{"damaged", {{Kind::damaged, "not a store"}}, {A::readWrite, A::readWrite}, true, 1},
        RuleCase{"damagedTwice", {{Kind::damaged, "x"}, {Kind::damaged, "x"}}, {A::readWrite, A::readWrite}, false, 1},
        RuleCase{"denied", {{Kind::denied, "read-only"}}, {A::readWrite, A::readOnly}, false, 0},
        // Readable but not writable (a full disk): read, and changes kept as for a busy medium.
        RuleCase{"failed", {{Kind::failed, "odd"}}, {A::readWrite, A::readOnly}, true, 0},
        RuleCase{"failedAndUnreadable", {{Kind::failed, "odd"}, {Kind::failed, "odd"}}, {A::readWrite, A::readOnly},
                 false, 0}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(StorageRules, AMediumStillBusyAfterTheWaitStopsTheOpen) {
    MemoryMedium medium;
    // A fourth open would succeed, so the throw also shows that Storage gives up within three
    // tries.
    ScriptedBackend backend(medium, {{Kind::busy, "locked"}, {Kind::busy, "locked"}, {Kind::busy, "locked"}});
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(Storage::Open("store", backend, StorageOptions{.lockWait = std::chrono::milliseconds(0)}),
                 std::runtime_error);
    ::testing::internal::GetCapturedStderr();
    // Giving up must leave the medium untouched.
    EXPECT_EQ(medium.writes, 0);
}

}  // namespace
}  // namespace bs
