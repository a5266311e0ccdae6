#include "platform/store/storage.h"

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/data/json.h"
#include "platform/store/store_spill.h"
#include "platform/store/store_writer.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace bs {
namespace fs = std::filesystem;

namespace {
constexpr const char* kMemory = ":memory:";
constexpr std::chrono::milliseconds kLockRetry{100};
using Kind = StoreFile::Status::Kind;

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::string Seconds(std::chrono::milliseconds wait) {
    std::string text = std::to_string(wait.count() / 1000);
    if (wait.count() % 1000) text += "." + std::to_string(wait.count() % 1000 / 100);
    return text + " s";
}

// Why the store at `file` may not be written, or empty when it may. Write permission bits are
// honoured even for root, who could write anyway: a player who made the store read-only means it.
std::string WhyNotWritable(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::pair<const fs::path*, std::string> checks[] = {{&folder, "its folder " + folder.string()},
                                                              {&file, "the file"}};
    for (const auto& [path, what] : checks) {
        struct stat info {};
        if (::stat(path->c_str(), &info) != 0) continue;  // a missing file is created
        std::string why;
        if (::access(path->c_str(), W_OK) != 0) why = std::strerror(errno);
        else if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) why = "no write permission";
        else continue;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return what + " may not be written (mode " + mode + ", " + why + ")";
    }
    return {};
}

// "<file>.damaged-<stamp>", numbered when that name is taken; -wal and -shm follow the main file
// so the sqlite3 tool still finds them beside it.
bool MoveAside(const fs::path& file) {
    std::string stem = file.string() + ".damaged-" + UtcStamp();
    std::string target = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = stem + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        Log::Error("cannot move the damaged store " + file.string() + " aside: " + ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, target + suffix, ec);
        if (ec) Log::Warning("cannot move " + companion.string() + " aside: " + ec.message());
    }
    Log::Warning("the damaged store was kept as " + target);
    return true;
}
}  // namespace

std::unique_ptr<Storage> Storage::Open(const fs::path& file) { return Open(file, StorageOptions{}); }

std::unique_ptr<Storage> Storage::Open(const fs::path& file, const StorageOptions& options) {
    if (file == kMemory) return std::unique_ptr<Storage>(new Storage(file, {}, nullptr));
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const std::string name = file.string();
    std::string readOnlyReason = WhyNotWritable(file);
    const auto lockDeadline = std::chrono::steady_clock::now() + options.lockWait;
    bool toldWaiting = false, movedAside = false;
    for (;;) {
        auto access = readOnlyReason.empty() ? StoreFile::Access::readWrite : StoreFile::Access::readOnly;
        StoreEntries entries;
        StoreFile::Status status;
        std::unique_ptr<StoreFile> opened = StoreFile::Open(file, access, entries, status);
        switch (status.kind) {
            case Kind::ok:
                if (access == StoreFile::Access::readOnly) {
                    Log::Warning("store " + name + " can only be read: " + readOnlyReason +
                                 "; the saved values are used, but changes will not be kept");
                    return WithSpill(std::unique_ptr<Storage>(new Storage(file, std::move(entries), nullptr)), options);
                }
                if (toldWaiting) Log::Info("store " + name + " is free now");
                return WithSpill(std::unique_ptr<Storage>(new Storage(
                                     file, std::move(entries),
                                     std::make_unique<StoreWriter>(std::move(opened), name, StoreSpill::PathFor(file),
                                                                   options.closeWait))),
                                 options);
            case Kind::busy:
                if (std::chrono::steady_clock::now() < lockDeadline) {
                    if (!toldWaiting) {
                        Log::Warning("store " + name + " is locked by another program (" + status.message +
                                     "); waiting up to " + Seconds(options.lockWait) + " for it");
                    }
                    toldWaiting = true;
                    std::this_thread::sleep_for(kLockRetry);
                    continue;
                }
                throw std::runtime_error("store " + name + " is still locked by another program after " +
                                         Seconds(options.lockWait) + " (" + status.message +
                                         "); nothing was changed: close that program and start again");
            case Kind::denied:
                if (access == StoreFile::Access::readWrite) {
                    readOnlyReason = status.message;
                    continue;
                }
                break;
            case Kind::damaged:
                Log::Warning("store " + name + " is damaged: " + status.message + "; starting an empty store");
                if (!movedAside && MoveAside(file)) {
                    movedAside = true;
                    readOnlyReason = WhyNotWritable(file);
                    continue;
                }
                break;
            case Kind::failed: break;
        }
        Log::Error("cannot use the store " + name + ": " + status.message +
                   "; it is left as it is, and changes will not be kept beyond this run");
        return std::unique_ptr<Storage>(new Storage({}, {}, nullptr));
    }
}

std::unique_ptr<Storage> Storage::WithSpill(std::unique_ptr<Storage> store, const StorageOptions& options) {
    const fs::path spill = StoreSpill::PathFor(store->file_);
    if (!Files::Exists(spill)) return store;
    Result<StoreChanges> changes = StoreSpill::Read(spill);
    if (!changes) {
        Log::Error("cannot take the changes a previous run could not save: " + changes.error().message +
                   "; the file is left as it is");
        return store;
    }
    // Made after the file's values were, so they win.
    for (auto& [key, value] : *changes) {
        if (value) store->Store(key, std::move(*value));
        else store->DeleteKey(key);
    }
    if (!store->KeepsChanges()) {
        Log::Warning("the " + std::to_string(changes->size()) + " changes in " + spill.string() +
                     " are used for this run; the file stays until the store can be written");
        return store;
    }
    // Until they are in the store the spill file stays; an exit before that writes it again.
    if (store->Flush(options.closeWait)) {
        std::error_code ec;
        fs::remove(spill, ec);
        Log::Info("saved the " + std::to_string(changes->size()) + " changes a previous run kept in " + spill.string());
    }
    return store;
}

Storage::Storage(fs::path file, StoreEntries entries, std::unique_ptr<StoreWriter> writer)
    : file_(std::move(file)), entries_(std::move(entries)), writer_(std::move(writer)) {}

Storage::~Storage() = default;

int Storage::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const long long* value = std::get_if<long long>(&it->second);
    // Only SetInt writes integers, but the file may have been edited by hand.
    if (!value || *value < INT_MIN || *value > INT_MAX) return defaultValue;
    return static_cast<int>(*value);
}

std::string Storage::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool Storage::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Storage::SetInt(std::string_view key, int value) { Store(key, static_cast<long long>(value)); }

void Storage::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

void Storage::SetAll(const StoreEntries& entries) {
    StoreChanges changes;
    for (const auto& [key, value] : entries) {
        changes.emplace(key, value);
        entries_.insert_or_assign(key, value);
    }
    if (writer_) writer_->PutAll(std::move(changes));
}

void Storage::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    if (writer_) writer_->Put(key, std::nullopt);
}

void Storage::Store(std::string_view key, StoreValue value) {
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

bool Storage::Flush(std::chrono::milliseconds wait) { return !writer_ || writer_->Flush(wait); }

size_t Storage::PendingCount() const { return writer_ ? writer_->PendingCount() : 0; }

}  // namespace bs
