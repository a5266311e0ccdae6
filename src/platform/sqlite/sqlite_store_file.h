#pragma once
// The store's medium on the desktop: one SQLite file with a table of keys and typed values,
// in WAL mode. Opened by SqliteStoreBackend.
#include <filesystem>
#include <memory>

#include "platform/store/store_backend.h"

namespace bs {

class SqliteStoreFile : public StoreFile {
public:
    /// Opens `file` and reads all its entries. readWrite creates the file and its table and
    /// switches it to WAL; readOnly changes nothing on disk, and its first Write opens the
    /// file for writing (failing as that open does while it cannot).
    static Result<OpenedStore, StoreError> Open(const std::filesystem::path& file, StoreAccess access);
    /// Reads, changing nothing, every row of the table that can still be read, scanning the
    /// table itself rather than its key index, up to the first damaged page; and the sequence.
    static RecoveredStore Recover(const std::filesystem::path& file);
    ~SqliteStoreFile() override;
    SqliteStoreFile(const SqliteStoreFile&) = delete;
    SqliteStoreFile& operator=(const SqliteStoreFile&) = delete;

    Result<void, StoreError> Write(const StoreChanges& changes) override;
    /// Kept in the file's header (PRAGMA user_version), raised by every Write.
    uint64_t Sequence() const override;

private:
    struct Connection;
    // Open without tidying up after a refused write-open.
    static Result<OpenedStore, StoreError> OpenAs(const std::filesystem::path& file, StoreAccess access);
    SqliteStoreFile(std::filesystem::path file, std::unique_ptr<Connection> connection, uint64_t sequence);
    std::filesystem::path file_;
    std::unique_ptr<Connection> connection_;
    uint64_t sequence_;
};

}  // namespace bs
