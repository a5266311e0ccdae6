// The store's writer in the browser build, where a page has no threads: each change is written
// as it comes, on the main thread (one local-storage write of a few kilobytes). A change the
// browser refuses is kept, the latest value per key winning, and tried again with the next
// change and at every flush, so nothing is lost while the page runs.
#include "platform/store/store_writer.h"

#include "platform/base/log.h"

namespace bs {

StoreWriter::StoreWriter(std::unique_ptr<StoreFile> file, std::string name, std::filesystem::path spill,
                         std::chrono::milliseconds closeWait)
    : file_(std::move(file)), name_(std::move(name)), spill_(std::move(spill)), closeWait_(closeWait) {}

StoreWriter::~StoreWriter() {
    if (!pending_.empty() && !Flush(closeWait_))
        Log::Warning("store " + name_ + ": " + std::to_string(pending_.size()) + " changes could not be saved");
}

void StoreWriter::Put(std::string_view key, std::optional<StoreValue> value) {
    auto it = pending_.find(key);
    if (it == pending_.end()) pending_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    Flush(std::chrono::milliseconds(0));
}

void StoreWriter::PutAll(StoreChanges changes) {
    // One batch, so the page's item takes all of them in one write or none.
    for (auto& [key, value] : changes) pending_.insert_or_assign(key, std::move(value));
    Flush(std::chrono::milliseconds(0));
}

bool StoreWriter::Flush(std::chrono::milliseconds) {
    if (pending_.empty()) return true;
    StoreFile::Status status = file_->Write(pending_);
    if (status.ok()) {
        if (stopping_) Log::Info("store " + name_ + ": the waiting changes are saved now");
        stopping_ = false;  // here: "a save was refused and is waiting"
        pending_.clear();
        return true;
    }
    if (!stopping_)
        Log::Warning("store " + name_ + ": cannot save yet (" + status.message + "); " +
                     std::to_string(pending_.size()) + " changes kept for the next try");
    stopping_ = true;
    return false;
}

size_t StoreWriter::PendingCount() const { return pending_.size(); }

void StoreWriter::Run() {}

}  // namespace bs
