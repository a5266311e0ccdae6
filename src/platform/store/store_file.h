#pragma once
// The medium under the key-value store, as one backend opened it: it writes a batch of changes
// whole or not at all. One thread at a time.
#include <cstdint>
#include <string>

#include "platform/base/result.h"
#include "platform/store/store_entries.h"

namespace bs {

/// How the store's medium is opened.
enum class StoreAccess { readWrite, readOnly };

/// Why the medium could not be opened or written, sorted by what Storage does about it.
struct StoreError {
    enum class Kind {
        busy,     ///< another program holds a lock: try again later
        damaged,  ///< the medium holds something that is no store: move it aside
        denied,   ///< the medium may not be written (or read)
        failed,   ///< anything else: the medium is left alone
    };
    Kind kind = Kind::failed;
    /// The backend's own words.
    std::string message;
};

class StoreFile {
public:
    virtual ~StoreFile() = default;
    /// Applies every change in one transaction: all of them or, on failure, none. The medium
    /// raises its sequence (see Sequence) in the same transaction.
    virtual Result<void, StoreError> Write(const StoreChanges& changes) = 0;
    /// A number the medium keeps and raises with every batch it takes, so that changes kept
    /// aside against one state of it (the spill file) are known to be older once it moved on;
    /// always 0 for a medium that keeps no such number.
    virtual uint64_t Sequence() const = 0;
};

}  // namespace bs
