#pragma once
// Where a Storage keeps its entries: the desktop's SQLite file (sqlite/), the page's local
// storage (web/). A backend only opens, reads (also what is left of a damaged medium), writes
// and moves its medium; what to do when that fails is Storage's rule, the same for every backend.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/result.h"
#include "platform/store/store_file.h"
#include "platform/store/store_writer.h"

namespace bs {

/// An opened medium and every entry it held.
struct OpenedStore {
    std::unique_ptr<StoreFile> file;
    StoreEntries entries;
    /// The medium's sequence when it was read (StoreFile::Sequence).
    uint64_t sequence = 0;
};

/// What could still be read of a damaged medium before it is moved aside.
struct RecoveredStore {
    StoreEntries entries;
    /// Its sequence, when that could be read too.
    std::optional<uint64_t> sequence;
};

/// What a writer is told about the store it takes changes to.
struct StoreWriterSettings {
    /// Names the store in log lines.
    std::string name;
    /// Where a backend that can keeps what a busy medium still refuses at the end (StoreSpill).
    std::filesystem::path spill;
    /// How long the end waits for a busy medium.
    std::chrono::milliseconds closeWait{1000};
    /// Asked while the end waits: true stops the wait at once (what is left goes to the spill).
    std::function<bool()> giveUp;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    /// Opens the medium named `file` and reads all its entries. readWrite creates it when
    /// missing; readOnly changes nothing.
    virtual Result<OpenedStore, StoreError> Open(const std::filesystem::path& file, StoreAccess access) const = 0;
    /// Reads what it can of a damaged medium, changing nothing: the entries that can still be
    /// read (none when nothing can) and, when it is readable, its sequence.
    virtual RecoveredStore Recover(const std::filesystem::path& file) const = 0;
    /// Moves a damaged medium out of the way, kept for a look; returns where it is now.
    virtual Result<std::string> MoveAside(const std::filesystem::path& file) const = 0;
    /// The writer that takes changes to `file` from now on (nothing else may use it). A file
    /// opened readOnly is opened for writing by the writer once the medium lets it.
    virtual std::unique_ptr<StoreWriter> MakeWriter(std::unique_ptr<StoreFile> file,
                                                    StoreWriterSettings settings) const = 0;
};

}  // namespace bs
