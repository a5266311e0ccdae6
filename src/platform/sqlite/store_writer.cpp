#include "platform/store/store_writer.h"

#include "platform/base/log.h"
#include "platform/store/store_spill.h"

#include <algorithm>
#include <utility>

namespace bs {

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kFirstRetry{20};
constexpr std::chrono::milliseconds kLongestRetry{1000};
}  // namespace

StoreWriter::StoreWriter(std::unique_ptr<StoreFile> file, std::string name, std::filesystem::path spill,
                         std::chrono::milliseconds closeWait)
    : file_(std::move(file)),
      name_(std::move(name)),
      spill_(std::move(spill)),
      closeWait_(closeWait),
      thread_([this] { Run(); }) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        giveUpAt_ = Clock::now() + closeWait_;
    }
    wake_.notify_all();
    thread_.join();
}

void StoreWriter::Put(std::string_view key, std::optional<StoreValue> value) {
    {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(key);
        if (it == pending_.end()) pending_.emplace(std::string(key), std::move(value));
        else it->second = std::move(value);
    }
    wake_.notify_one();
}

void StoreWriter::PutAll(StoreChanges changes) {
    {
        std::lock_guard lock(mutex_);
        for (auto& [key, value] : changes) pending_.insert_or_assign(key, std::move(value));
    }
    wake_.notify_one();
}

bool StoreWriter::Flush(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return settled_.wait_for(lock, wait, [this] { return pending_.empty() && inFlight_ == 0; });
}

size_t StoreWriter::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size() + inFlight_;
}

void StoreWriter::Run() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds retry = kFirstRetry;
    bool failing = false;
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) break;  // stopping, and all is written

        StoreChanges batch;
        batch.swap(pending_);
        inFlight_ = batch.size();
        lock.unlock();
        StoreFile::Status status = file_->Write(batch);
        lock.lock();
        inFlight_ = 0;

        if (status.ok()) {
            if (failing) Log::Info("store " + name_ + ": the waiting changes are saved now");
            failing = false;
            retry = kFirstRetry;
        } else {
            // Changes queued while this batch was tried are newer: merge keeps those.
            pending_.merge(batch);
            if (!failing) {
                Log::Warning("store " + name_ + ": cannot save yet (" + status.message + "); " +
                             std::to_string(pending_.size()) +
                             " changes are kept and saved as soon as the store can be written");
            }
            failing = true;
            if (stopping_ && Clock::now() >= giveUpAt_) {
                if (Result<void> kept = StoreSpill::Write(spill_, pending_)) {
                    Log::Warning("store " + name_ + ": still cannot save (" + status.message + ") at exit; " +
                                 std::to_string(pending_.size()) + " changes are kept in " + spill_.string() +
                                 " and saved at the next start");
                } else {
                    std::string keys;
                    for (const auto& entry : pending_) keys += (keys.empty() ? "\"" : ", \"") + entry.first + '"';
                    Log::Error("store " + name_ + ": still cannot save (" + status.message + ") at exit, nor keep the changes aside (" +
                               kept.error().message + "); not saved: " + keys);
                }
                pending_.clear();
            }
        }
        if (pending_.empty()) settled_.notify_all();
        if (failing && !pending_.empty()) {
            // Sleeps through new changes, which the next attempt takes along; only stopping
            // shortens the wait to the exit deadline.
            auto until = Clock::now() + retry;
            if (stopping_) until = std::min(until, giveUpAt_);
            wake_.wait_until(lock, until, [this, until] { return stopping_ && giveUpAt_ < until; });
            retry = std::min(retry * 2, kLongestRetry);
        }
    }
    settled_.notify_all();
}

}  // namespace bs
