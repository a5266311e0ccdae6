#pragma once
// The persistent key-value store of integers and strings, read whole when opened and then
// served from memory. A change goes to the backend's writer at once and reaches the medium
// within moments (one transaction each time, so a crash never half-writes a saved value); one
// that cannot be written yet is kept and written when the medium frees. The rules for a medium
// that is busy, damaged or read-only live here, the same for every backend. Main thread only.
#include "platform/data/json_fwd.h"
#include "platform/store/store_backend.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace bs {

struct StorageOptions {
    /// How long opening waits for a store another program has locked.
    std::chrono::milliseconds lockWait{10000};
    /// How long closing waits for a busy store to take the last changes before it keeps them
    /// in the spill file; also how long opening waits to write the spilled ones.
    std::chrono::milliseconds closeWait{1000};
    /// Asked while closing waits: true ends the wait at once, the changes still waiting going to
    /// the spill file (the program was asked a second time to stop). Empty: never.
    std::function<bool()> giveUpWaiting = {};
};

class Storage {
public:
    /// Opens or creates the store `file` of `backend` (the SQLite file, the page's item). Never
    /// null:
    /// - a medium the backend calls damaged is logged, what can still be read of it is taken
    ///   into a new store (StoreBackend::Recover), and it is moved aside (MoveAside);
    /// - one that may not be written is read, and the log says that changes will not be kept;
    /// - one that cannot be opened for writing for another reason (a full disk) but can be read
    ///   is read, and its changes are kept as for a busy one: written once it takes them, else
    ///   kept in the spill file at the end; the log says so;
    /// - any other that cannot be used is left as it is and the store lives in memory for this
    ///   run, which the log says;
    /// - one locked by another program is waited for up to `lockWait`; still locked, the open
    ///   throws std::runtime_error naming the file, having changed nothing;
    /// - changes an earlier run could not write at exit (kept in "<file>.unsaved.json") are
    ///   taken in when the store has not been written since they were kept (its sequence, see
    ///   StoreFile::Sequence), else dropped as older than what it holds; the file goes once
    ///   the store holds them.
    static std::unique_ptr<Storage> Open(const std::filesystem::path& file, const StoreBackend& backend,
                                         const StorageOptions& options = {});
    /// A store in memory only, gone with the program.
    static std::unique_ptr<Storage> InMemory();
    /// Writes what is still waiting (see StorageOptions::closeWait); what a busy store cannot
    /// take by then the desktop's writer keeps in "<file>.unsaved.json" for the next open.
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    /// The integer under `key`, or `defaultValue` when the key is missing. A value beyond
    /// `min` to `max` is clamped to them, and a string under the key gives `defaultValue`,
    /// either with a log line naming the key and the value: a store edited by hand.
    int GetInt(std::string_view key, int defaultValue, int min = INT_MIN, int max = INT_MAX) const;
    /// Stores an integer, replacing any value of either kind; returns at once.
    void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// Stores a string (any bytes), replacing any value of either kind; returns at once.
    void SetString(std::string_view key, std::string_view value);
    /// Sets every entry (an integer or a string under a key) and queues them as one change:
    /// they reach the file in a single transaction, so after a crash the file holds all of them
    /// or none. Returns at once.
    void SetAll(const StoreEntries& entries);
    /// Sets every entry now, as SetAll does, but sends them to the file only with the next
    /// change made here (a set, a SetAll, a removal), in one write with it, or at the next
    /// Flush or the close: for values that must not reach the file before the change that goes
    /// with them (a turn's points, before the turn's kept run). A crash before then loses both.
    void SetAllWithNextChange(const StoreEntries& entries);
    /// True when the key holds a value of either kind.
    bool HasKey(std::string_view key) const;
    /// Removes the key; nothing happens when it is missing.
    void DeleteKey(std::string_view key);
    /// Every entry as one object, keys in byte order, integers as numbers and strings as strings.
    Json AllAsJson() const;

    /// The file in use (also when only read), or an empty path for the in-memory fallback.
    const std::filesystem::path& File() const { return file_; }
    /// True when changes are written to File() and outlast the program.
    bool KeepsChanges() const { return writer_ != nullptr; }
    /// Waits up to `wait` until every change is in the file; true when none is waiting.
    bool Flush(std::chrono::milliseconds wait);
    /// Changes not yet in the file (0 when changes are not kept at all).
    size_t PendingCount() const;
    /// Calls `watcher` with every change as it is queued (one call per SetInt, SetString,
    /// DeleteKey or SetAll, holding what SetAllWithNextChange left waiting for it); changes
    /// reach the file in that order and none of them in part, so whatever a crash leaves is the
    /// opening state and a run of the first ones. Empty: none.
    void Watch(std::function<void(const StoreChanges&)> watcher);

private:
    Storage(std::filesystem::path file, StoreEntries entries, std::unique_ptr<StoreWriter> writer);
    // Takes in the changes an earlier run kept beside the file because the store was busy,
    // when the store is still at `sequence` they were kept against (unknown: taken in), together
    // with `due` (what a damaged store still held) as one change.
    static std::unique_ptr<Storage> WithSpill(std::unique_ptr<Storage> store, std::optional<uint64_t> sequence,
                                              const StorageOptions& options, StoreChanges due = {});
    // What could be read of a damaged store as changes for the new one, with a log line saying
    // what it was.
    static StoreChanges Recovered(const std::string& name, const StoreEntries& entries);
    // Applies the changes here and queues them for the file as one change.
    void Queue(StoreChanges changes);
    // Queues `changes` for the file (and shows them to the watcher) as one change, with what
    // waits for the next one.
    void Send(StoreChanges changes);
    // True the first time `key` is reported as holding an unusable value.
    bool FirstReport(std::string_view key) const;
    // Sets the value here and queues it for the file.
    void Store(std::string_view key, StoreValue value);

    std::filesystem::path file_;
    StoreEntries entries_;
    // Null when changes are not kept: in memory, or a file that can only be read.
    std::unique_ptr<StoreWriter> writer_;
    // Set here already, and sent with the next change (SetAllWithNextChange).
    StoreChanges waiting_;
    // Keys whose stored value was reported as unusable: each once a run, however often it is
    // read (the start-up and the settings both read the language, for one).
    mutable std::set<std::string, std::less<>> reported_;
    std::function<void(const StoreChanges&)> watcher_;
};

}  // namespace bs
