#pragma once
// The page's store writer: a page has no threads, so each change is written as it comes, on
// the main thread (one local-storage write of a few kilobytes). A change the browser refuses is
// kept, the latest value per key winning, and tried again with the next change and at every
// flush, so nothing is lost while the page runs.
#include <chrono>
#include <memory>
#include <string>

#include "platform/store/store_backlog.h"
#include "platform/store/store_file.h"
#include "platform/store/store_writer.h"

namespace bs {

class InlineStoreWriter : public StoreWriter {
public:
    InlineStoreWriter(std::unique_ptr<StoreFile> file, std::string name, std::chrono::milliseconds closeWait);
    /// Tries once more; what is still refused is logged as lost.
    ~InlineStoreWriter() override;
    InlineStoreWriter(const InlineStoreWriter&) = delete;
    InlineStoreWriter& operator=(const InlineStoreWriter&) = delete;

    void Put(std::string_view key, std::optional<StoreValue> value) override;
    void PutAll(StoreChanges changes) override;
    /// Writes what waits, at once: a write that cannot go through now is not waited for.
    bool Flush(std::chrono::milliseconds wait) override;
    size_t PendingCount() const override { return backlog_.size(); }
    /// A page keeps no spill file.
    void SpillTakenIn() override {}

private:
    std::unique_ptr<StoreFile> file_;
    std::chrono::milliseconds closeWait_;
    StoreBacklog backlog_;
};

}  // namespace bs
