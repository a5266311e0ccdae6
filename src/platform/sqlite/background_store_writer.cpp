#include "platform/sqlite/background_store_writer.h"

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

BackgroundStoreWriter::BackgroundStoreWriter(std::unique_ptr<StoreFile> file, std::string name,
                                             std::filesystem::path spill, std::chrono::milliseconds closeWait)
    : file_(std::move(file)),
      spill_(std::move(spill)),
      closeWait_(closeWait),
      backlog_(std::move(name)),
      thread_([this] { Run(); }) {}

BackgroundStoreWriter::~BackgroundStoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        giveUpAt_ = Clock::now() + closeWait_;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundStoreWriter::Put(std::string_view key, std::optional<StoreValue> value) {
    {
        std::lock_guard lock(mutex_);
        backlog_.Put(key, std::move(value));
    }
    wake_.notify_one();
}

void BackgroundStoreWriter::PutAll(StoreChanges changes) {
    {
        std::lock_guard lock(mutex_);
        backlog_.PutAll(std::move(changes));
    }
    wake_.notify_one();
}

bool BackgroundStoreWriter::Flush(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return settled_.wait_for(lock, wait, [this] { return backlog_.empty() && inFlight_ == 0; });
}

size_t BackgroundStoreWriter::PendingCount() const {
    std::lock_guard lock(mutex_);
    return backlog_.size() + inFlight_;
}

void BackgroundStoreWriter::Spill(const std::string& why) {
    const std::string& name = backlog_.name();
    const StoreChanges& left = backlog_.pending();
    if (Result<void> kept = StoreSpill::Write(spill_, left)) {
        Log::Warning("store " + name + ": still cannot save (" + why + ") at exit; " + std::to_string(left.size()) +
                     " changes are kept in " + spill_.string() + " and saved at the next start");
    } else {
        std::string keys;
        for (const auto& entry : left) keys += (keys.empty() ? "\"" : ", \"") + entry.first + '"';
        Log::Error("store " + name + ": still cannot save (" + why + ") at exit, nor keep the changes aside (" +
                   kept.error().message + "); not saved: " + keys);
    }
    backlog_.Clear();
}

void BackgroundStoreWriter::Run() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds retry = kFirstRetry;
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !backlog_.empty(); });
        if (backlog_.empty()) break;  // stopping, and all is written

        StoreChanges batch = backlog_.Take();
        inFlight_ = batch.size();
        lock.unlock();
        Result<void, StoreError> written = file_->Write(batch);
        lock.lock();
        inFlight_ = 0;

        if (written) {
            backlog_.Written();
            retry = kFirstRetry;
        } else {
            backlog_.Refused(std::move(batch), written.error().message);
            if (stopping_ && Clock::now() >= giveUpAt_) Spill(written.error().message);
        }
        if (backlog_.empty()) settled_.notify_all();
        if (backlog_.failing() && !backlog_.empty()) {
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
