#pragma once
// The SQLite file under the key-value store: opening it (read-write or read-only), reading every
// entry, and writing a batch of changes in one transaction. One thread at a time.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace bs {

/// A stored value: an integer or a string of any bytes.
using StoreValue = std::variant<long long, std::string>;
/// Every entry by key, in byte order.
using StoreEntries = std::map<std::string, StoreValue, std::less<>>;
/// Changes by key: a value to set, or nullopt to remove the key.
using StoreChanges = std::map<std::string, std::optional<StoreValue>, std::less<>>;

class StoreFile {
public:
    enum class Access { readWrite, readOnly };

    /// How an open or a write went, sorted by what the caller can do about it.
    struct Status {
        enum class Kind {
            ok,
            busy,     // another program holds a lock: try again later
            damaged,  // SQLite calls the file corrupt or not a database
            denied,   // the file or its folder may not be written (or read)
            failed,   // anything else: the file is left alone
        };
        Kind kind = Kind::ok;
        std::string message;  // SQLite's own words
        bool ok() const { return kind == Kind::ok; }
    };

    /// Opens `file` and reads all its entries into `entries`. readWrite creates the file and its
    /// table and switches it to WAL; readOnly changes nothing on disk. Null on failure, with the
    /// reason in `status`.
    static std::unique_ptr<StoreFile> Open(const std::filesystem::path& file, Access access,
                                           StoreEntries& entries, Status& status);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Applies every change in one transaction: all of them or, on failure, none.
    Status Write(const StoreChanges& changes);

private:
    struct Connection;
    explicit StoreFile(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace bs
