#pragma once
// Where a Storage keeps its entries: the desktop's SQLite file (sqlite/), the page's local
// storage (web/). A backend only opens, reads, writes and moves its medium; what to do when
// that fails is Storage's rule, the same for every backend.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/result.h"
#include "platform/store/store_file.h"
#include "platform/store/store_writer.h"

namespace bs {

/// An opened medium and every entry it held.
struct OpenedStore {
    std::unique_ptr<StoreFile> file;
    StoreEntries entries;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    /// Opens the medium named `file` and reads all its entries. readWrite creates it when
    /// missing; readOnly changes nothing.
    virtual Result<OpenedStore, StoreError> Open(const std::filesystem::path& file, StoreAccess access) const = 0;
    /// Moves a damaged medium out of the way, kept for a look; returns where it is now.
    virtual Result<std::string> MoveAside(const std::filesystem::path& file) const = 0;
    /// The writer that takes changes to `file` from now on (nothing else may use it). `name`
    /// goes into log lines; what a busy medium still refuses after `closeWait` at the end goes
    /// to the spill file `spill` (see StoreSpill), where the backend can keep it.
    virtual std::unique_ptr<StoreWriter> MakeWriter(std::unique_ptr<StoreFile> file, std::string name,
                                                    std::filesystem::path spill,
                                                    std::chrono::milliseconds closeWait) const = 0;
};

}  // namespace bs
