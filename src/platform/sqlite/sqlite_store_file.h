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
    /// switches it to WAL; readOnly changes nothing on disk.
    static Result<OpenedStore, StoreError> Open(const std::filesystem::path& file, StoreAccess access);
    ~SqliteStoreFile() override;
    SqliteStoreFile(const SqliteStoreFile&) = delete;
    SqliteStoreFile& operator=(const SqliteStoreFile&) = delete;

    Result<void, StoreError> Write(const StoreChanges& changes) override;

private:
    struct Connection;
    explicit SqliteStoreFile(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace bs
