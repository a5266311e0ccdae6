#pragma once
// Takes the store's changes to its medium, so that saving never holds up a frame. A change
// that cannot be written now (another program holds the store, the disk is full) is kept and
// tried again, the latest value per key winning, until it is written.
#include <chrono>
#include <optional>
#include <string_view>

#include "platform/store/store_entries.h"

namespace bs {

class StoreWriter {
public:
    /// Writes what is still waiting before it goes (how long it waits is the backend's).
    virtual ~StoreWriter() = default;
    /// Queues a change (nullopt removes the key); returns at once.
    virtual void Put(std::string_view key, std::optional<StoreValue> value) = 0;
    /// Queues changes together: no write takes some of them without the others.
    virtual void PutAll(StoreChanges changes) = 0;
    /// Waits up to `wait` until every queued change is written; true when none is left.
    virtual bool Flush(std::chrono::milliseconds wait) = 0;
    /// Changes queued or being written.
    virtual size_t PendingCount() const = 0;
    /// The changes of the spill file have just been queued: the file goes once they are
    /// written, or holds what is still waiting at the end. A writer that keeps no spill file
    /// does nothing.
    virtual void SpillTakenIn() = 0;
};

}  // namespace bs
