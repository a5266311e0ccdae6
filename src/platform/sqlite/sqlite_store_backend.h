#pragma once
// The desktop store: a SQLite file (SqliteStoreFile) written on a thread of its own
// (BackgroundStoreWriter).
#include "platform/store/store_backend.h"

namespace bs {

class SqliteStoreBackend : public StoreBackend {
public:
    /// Creates the file's folders first. For readWrite, write permission bits missing on the
    /// file or its folder refuse the open as denied, for root too: a player who made the store
    /// read-only means it.
    Result<OpenedStore, StoreError> Open(const std::filesystem::path& file, StoreAccess access) const override;
    /// Every row of the table that can still be read, past its key index (SqliteStoreFile::Recover).
    RecoveredStore Recover(const std::filesystem::path& file) const override;
    /// Renames the file to "<file>.damaged-<UTC time>" (numbered when taken), its -wal and -shm
    /// beside it so the sqlite3 tool still finds them.
    Result<std::string> MoveAside(const std::filesystem::path& file) const override;
    std::unique_ptr<StoreWriter> MakeWriter(std::unique_ptr<StoreFile> file,
                                            StoreWriterSettings settings) const override;
};

}  // namespace bs
