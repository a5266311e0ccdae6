#include "platform/store/store_backlog.h"

#include "platform/base/log.h"

namespace bs {

void StoreBacklog::Put(std::string_view key, std::optional<StoreValue> value) {
    auto it = pending_.find(key);
    if (it == pending_.end()) pending_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

void StoreBacklog::PutAll(StoreChanges changes) {
    for (auto& [key, value] : changes) pending_.insert_or_assign(key, std::move(value));
}

StoreChanges StoreBacklog::Take() {
    StoreChanges batch;
    batch.swap(pending_);
    return batch;
}

void StoreBacklog::Refused(StoreChanges batch, const std::string& why) {
    // merge keeps the entries already queued: those are newer than the batch's.
    pending_.merge(batch);
    if (!failing_) {
        Log::Warning("store " + name_ + ": cannot save yet (" + why + "); " + std::to_string(pending_.size()) +
                     " changes are kept and saved as soon as the store can be written");
    }
    failing_ = true;
}

void StoreBacklog::Written() {
    if (failing_) Log::Info("store " + name_ + ": the waiting changes are saved now");
    failing_ = false;
}

}  // namespace bs
