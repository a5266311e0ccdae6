#pragma once
// The changes a store writer has not written yet, the latest value per key winning, and the
// log lines of writes that fail and recover: the part every writer shares, whatever thread it
// writes on. Not thread-safe; a writer with a thread guards it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_entries.h"

namespace bs {

class StoreBacklog {
public:
    /// `name` names the store in log lines.
    explicit StoreBacklog(std::string name) : name_(std::move(name)) {}

    /// Queues a change; a later one for the same key replaces it.
    void Put(std::string_view key, std::optional<StoreValue> value);
    void PutAll(StoreChanges changes);
    /// Takes every queued change for one write.
    StoreChanges Take();
    /// The write of `batch` was refused for `why`: its changes wait again behind any queued
    /// meanwhile (those are newer). The first refusal in a row is logged.
    void Refused(StoreChanges batch, const std::string& why);
    /// A write went through; after refusals the log says the waiting changes are saved.
    void Written();
    /// Drops every queued change (they were kept elsewhere, or are given up).
    void Clear() { pending_.clear(); }

    const StoreChanges& pending() const { return pending_; }
    bool empty() const { return pending_.empty(); }
    size_t size() const { return pending_.size(); }
    /// True from a refusal until the next write that goes through.
    bool failing() const { return failing_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    StoreChanges pending_;
    bool failing_ = false;
};

}  // namespace bs
