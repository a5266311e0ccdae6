#pragma once
// The persistent key-value store of integers and strings: one SQLite file, every set committed
// at once, so a crash never loses or half-writes a saved value. Main thread only.
#include "platform/json_fwd.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace bs {

class Storage {
public:
    /// Opens or creates the store at `file`, creating its folders. A damaged or unreadable file
    /// is logged, moved aside to "<file>.damaged-<UTC time>" (with its -wal and -shm) and
    /// replaced by an empty store. Never null: when no file can be used at all, the store lives
    /// in memory for this run and the failure is logged.
    static std::unique_ptr<Storage> Open(const std::filesystem::path& file);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    /// The integer under `key`, or `defaultValue` when the key is missing or holds a string.
    int GetInt(std::string_view key, int defaultValue) const;
    /// Stores an integer, replacing any value of either kind; committed before returning.
    void SetInt(std::string_view key, int value);
    /// The string under `key`, or `defaultValue` when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// Stores a string (any bytes), replacing any value of either kind; committed before returning.
    void SetString(std::string_view key, std::string_view value);
    /// True when the key holds a value of either kind.
    bool HasKey(std::string_view key) const;
    /// Removes the key; nothing happens when it is missing.
    void DeleteKey(std::string_view key);
    /// Every entry as one object, keys in byte order, integers as numbers and strings as strings.
    Json AllAsJson() const;

    /// The file in use, or an empty path for the in-memory fallback.
    const std::filesystem::path& File() const { return file_; }

private:
    struct Connection;
    Storage(std::filesystem::path file, std::unique_ptr<Connection> connection);
    void Set(std::string_view key, std::variant<int, std::string_view> value);
    // Logs SQLite's error text for the failed action, naming the file and the key (when given).
    void ReportError(std::string_view action, std::string_view key) const;

    std::filesystem::path file_;
    // Null only when SQLite could not even open a store in memory; every call then does nothing.
    std::unique_ptr<Connection> connection_;
};

}  // namespace bs
