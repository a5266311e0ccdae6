#include "platform/store/storage.h"

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/store/store_spill.h"

#include <climits>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace bs {
namespace fs = std::filesystem;

namespace {
constexpr std::chrono::milliseconds kLockRetry{100};
using Kind = StoreError::Kind;

std::string Seconds(std::chrono::milliseconds wait) {
    std::string text = std::to_string(wait.count() / 1000);
    if (wait.count() % 1000) text += "." + std::to_string(wait.count() % 1000 / 100);
    return text + " s";
}
}  // namespace

std::unique_ptr<Storage> Storage::InMemory() { return std::unique_ptr<Storage>(new Storage({}, {}, nullptr)); }

std::unique_ptr<Storage> Storage::Open(const fs::path& file, const StoreBackend& backend, const StorageOptions& options) {
    const std::string name = file.string();
    const fs::path spill = StoreSpill::PathFor(file);
    const StoreWriterSettings settings{name, spill, options.closeWait, options.giveUpWaiting};
    // Set once a write-open was refused: the store is then only read, and changes are not kept.
    std::string readOnlyReason;
    // Set once a write-open failed otherwise (a full disk): the store is read, changes kept aside.
    std::string unwritableReason;
    // What could be read of a damaged store before it went aside, for the one that replaces it.
    std::optional<RecoveredStore> recovered;
    const auto lockDeadline = std::chrono::steady_clock::now() + options.lockWait;
    bool toldWaiting = false;
    for (;;) {
        auto access = readOnlyReason.empty() && unwritableReason.empty() ? StoreAccess::readWrite : StoreAccess::readOnly;
        Result<OpenedStore, StoreError> opened = backend.Open(file, access);
        if (opened) {
            // A spill was kept against the store as it was found, the damaged one included.
            const std::optional<uint64_t> sequence = recovered ? recovered->sequence : opened->sequence;
            if (!readOnlyReason.empty()) {
                Log::Warning("store " + name + " can only be read: " + readOnlyReason +
                             "; the saved values are used, but changes will not be kept");
                return WithSpill(std::unique_ptr<Storage>(new Storage(file, std::move(opened->entries), nullptr)),
                                 sequence, options);
            }
            if (!unwritableReason.empty()) {
                Log::Warning("store " + name + " can only be read for now: " + unwritableReason +
                             "; the saved values are used, and this run's changes are kept and saved as soon as "
                             "the store can be written, else kept in " + spill.string() + " at exit");
            } else if (toldWaiting) {
                Log::Info("store " + name + " is free now");
            }
            std::unique_ptr<StoreWriter> writer = backend.MakeWriter(std::move(opened->file), settings);
            auto store = std::unique_ptr<Storage>(new Storage(file, std::move(opened->entries), std::move(writer)));
            return WithSpill(std::move(store), sequence, options, recovered ? Recovered(name, recovered->entries) : StoreChanges{});
        }
        const StoreError& error = opened.error();
        switch (error.kind) {
            case Kind::busy:
                if (std::chrono::steady_clock::now() < lockDeadline) {
                    if (!toldWaiting) {
                        Log::Warning("store " + name + " is locked by another program (" + error.message +
                                     "); waiting up to " + Seconds(options.lockWait) + " for it");
                    }
                    toldWaiting = true;
                    std::this_thread::sleep_for(kLockRetry);
                    continue;
                }
                throw std::runtime_error("store " + name + " is still locked by another program after " +
                                         Seconds(options.lockWait) + " (" + error.message +
                                         "); nothing was changed: close that program and start again");
            case Kind::denied:
                if (access == StoreAccess::readWrite) {
                    readOnlyReason = error.message;
                    continue;
                }
                break;
            case Kind::damaged:
                Log::Warning("store " + name + " is damaged: " + error.message + "; starting a new store");
                if (!recovered) {
                    // Read before it moves, into memory; written into the new store once it is open.
                    recovered = backend.Recover(file);
                    if (Result<std::string> kept = backend.MoveAside(file)) {
                        Log::Warning("the damaged store was kept as " + *kept);
                        readOnlyReason.clear();
                        unwritableReason.clear();
                        continue;
                    } else {
                        Log::Error("cannot move the damaged store " + name + " aside: " + kept.error().message);
                    }
                }
                break;
            case Kind::failed:
                if (access == StoreAccess::readWrite) {
                    unwritableReason = error.message;
                    continue;
                }
                break;
        }
        Log::Error("cannot use the store " + name + ": " + error.message +
                   "; it is left as it is, and changes will not be kept beyond this run");
        return InMemory();
    }
}

StoreChanges Storage::Recovered(const std::string& name, const StoreEntries& entries) {
    if (entries.empty()) {
        Log::Warning("store " + name + ": nothing could be read from the damaged store");
        return {};
    }
    std::string keys;
    StoreChanges changes;
    for (const auto& [key, value] : entries) {
        keys += (keys.empty() ? "" : ", ") + key;
        changes.emplace(key, value);
    }
    Log::Warning("store " + name + ": " + std::to_string(entries.size()) +
                 " entries could still be read from the damaged store and are in the new one: " + Log::Excerpt(keys));
    return changes;
}

namespace {
// Adds the changes of the spill file `spill` to `due` when the store is still at the sequence
// they were kept against (unknown: taken); returns how many, or nothing when none were taken.
std::optional<size_t> TakeSpill(const fs::path& spill, std::optional<uint64_t> sequence, StoreChanges& due) {
    if (!Files::Exists(spill)) return std::nullopt;
    Result<StoreSpill::Contents> contents = StoreSpill::Read(spill);
    if (!contents) {
        Log::Error("cannot take the changes a previous run could not save: " + contents.error().message +
                   "; the file is left as it is");
        return std::nullopt;
    }
    const size_t count = contents->changes.size();
    if (sequence && contents->sequence != *sequence) {
        // The store was saved after they were kept (by a run that took them in): applying
        // them would put older values back.
        std::error_code ec;
        fs::remove(spill, ec);
        Log::Warning("the " + std::to_string(count) + " changes in " + spill.string() +
                     " were kept before the store's last save (at its write " + std::to_string(contents->sequence) +
                     ", it is at " + std::to_string(*sequence) + "); the store's values are newer, so they are dropped");
        return std::nullopt;
    }
    // Made after the file's values were, so they win.
    for (auto& [key, value] : contents->changes) due.insert_or_assign(key, std::move(value));
    return count;
}
}  // namespace

std::unique_ptr<Storage> Storage::WithSpill(std::unique_ptr<Storage> store, std::optional<uint64_t> sequence,
                                            const StorageOptions& options, StoreChanges due) {
    const fs::path spill = StoreSpill::PathFor(store->file_);
    const std::optional<size_t> taken = TakeSpill(spill, sequence, due);
    // One change, so the store takes all of it in one write or none: a write of a part would
    // make the spill look older than the store while the store still lacked the rest.
    if (!due.empty()) store->Queue(std::move(due));
    if (!taken) return store;
    const std::string count = std::to_string(*taken);
    if (!store->KeepsChanges()) {
        Log::Warning("the " + count + " changes in " + spill.string() +
                     " are used for this run; the file stays until the store can be written");
        return store;
    }
    // The writer removes the file once they are written, or writes it again at exit.
    store->writer_->SpillTakenIn();
    if (store->Flush(options.closeWait)) Log::Info("saved the " + count + " changes a previous run kept in " + spill.string());
    return store;
}

Storage::Storage(fs::path file, StoreEntries entries, std::unique_ptr<StoreWriter> writer)
    : file_(std::move(file)), entries_(std::move(entries)), writer_(std::move(writer)) {}

Storage::~Storage() {
    if (!waiting_.empty()) Send({});
}

int Storage::GetInt(std::string_view key, int defaultValue, int min, int max) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // Only SetInt writes integers here, but the file may have been edited by hand.
    const long long* value = std::get_if<long long>(&it->second);
    if (!value) {
        if (FirstReport(key))
            Log::Warning("store: \"" + std::string(key) + "\" holds the text \"" +
                         Log::Excerpt(std::get<std::string>(it->second), 40) + "\" where a whole number belongs; " +
                         std::to_string(defaultValue) + " is used");
        return defaultValue;
    }
    if (*value >= min && *value <= max) return static_cast<int>(*value);
    const int clamped = *value < min ? min : max;
    if (FirstReport(key))
        Log::Warning("store: \"" + std::string(key) + "\" holds " + std::to_string(*value) + ", outside " +
                     std::to_string(min) + " to " + std::to_string(max) + "; " + std::to_string(clamped) +
                     " is used");
    return clamped;
}

std::string Storage::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    if (FirstReport(key))
        Log::Warning("store: \"" + std::string(key) + "\" holds the number " +
                     std::to_string(std::get<long long>(it->second)) + " where a text belongs; \"" +
                     Log::Excerpt(defaultValue, 40) + "\" is used");
    return std::string(defaultValue);
}

bool Storage::FirstReport(std::string_view key) const { return reported_.emplace(key).second; }

bool Storage::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Storage::SetInt(std::string_view key, int value) { Store(key, static_cast<long long>(value)); }

void Storage::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void Storage::SetAll(const StoreEntries& entries) {
    StoreChanges changes;
    for (const auto& [key, value] : entries) changes.emplace(key, value);
    Queue(std::move(changes));
}

void Storage::SetAllWithNextChange(const StoreEntries& entries) {
    for (const auto& [key, value] : entries) {
        entries_.insert_or_assign(key, value);
        waiting_.insert_or_assign(key, value);
    }
}

void Storage::Queue(StoreChanges changes) {
    for (const auto& [key, value] : changes) {
        if (value) entries_.insert_or_assign(key, *value);
        else if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    }
    Send(std::move(changes));
}

void Storage::Send(StoreChanges changes) {
    if (!waiting_.empty()) {
        // The change's own values are the newer ones.
        changes.merge(waiting_);
        waiting_.clear();
    }
    if (watcher_) watcher_(changes);
    if (writer_) writer_->PutAll(std::move(changes));
}

void Storage::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (!waiting_.empty()) return Queue({{std::string(key), std::nullopt}});
    entries_.erase(it);
    if (watcher_) watcher_({{std::string(key), std::nullopt}});
    if (writer_) writer_->Put(key, std::nullopt);
}

void Storage::Store(std::string_view key, StoreValue value) {
    // What waits for the next change goes with this one.
    if (!waiting_.empty()) return Queue({{std::string(key), std::move(value)}});
    if (watcher_) watcher_({{std::string(key), value}});
    if (writer_) writer_->Put(key, value);
    auto it = entries_.find(key);
    if (it == entries_.end()) entries_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

Json Storage::AllAsJson() const {
    Json entries = Json::object();
    for (const auto& [key, value] : entries_) {
        if (const long long* number = std::get_if<long long>(&value)) entries[key] = *number;
        else entries[key] = std::get<std::string>(value);
    }
    return entries;
}

bool Storage::Flush(std::chrono::milliseconds wait) {
    if (!waiting_.empty()) Send({});
    return !writer_ || writer_->Flush(wait);
}

size_t Storage::PendingCount() const { return writer_ ? waiting_.size() + writer_->PendingCount() : 0; }

void Storage::Watch(std::function<void(const StoreChanges&)> watcher) { watcher_ = std::move(watcher); }

}  // namespace bs
