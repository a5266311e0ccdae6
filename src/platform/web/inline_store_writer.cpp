#include "platform/web/inline_store_writer.h"

#include "platform/base/log.h"

namespace bs {

InlineStoreWriter::InlineStoreWriter(std::unique_ptr<StoreFile> file, std::string name,
                                     std::chrono::milliseconds closeWait)
    : file_(std::move(file)), closeWait_(closeWait), backlog_(std::move(name)) {}

InlineStoreWriter::~InlineStoreWriter() {
    if (!backlog_.empty() && !Flush(closeWait_))
        Log::Warning("store " + backlog_.name() + ": " + std::to_string(backlog_.size()) + " changes could not be saved");
}

void InlineStoreWriter::Put(std::string_view key, std::optional<StoreValue> value) {
    backlog_.Put(key, std::move(value));
    Flush(std::chrono::milliseconds(0));
}

void InlineStoreWriter::PutAll(StoreChanges changes) {
    // One batch, so the page's item takes all of them in one write or none.
    backlog_.PutAll(std::move(changes));
    Flush(std::chrono::milliseconds(0));
}

bool InlineStoreWriter::Flush(std::chrono::milliseconds) {
    if (backlog_.empty()) return true;
    StoreChanges batch = backlog_.Take();
    Result<void, StoreError> written = file_->Write(batch);
    if (written) {
        backlog_.Written();
        return true;
    }
    backlog_.Refused(std::move(batch), written.error().message);
    return false;
}

}  // namespace bs
