#pragma once
// Writes the store's changes on a thread of its own, so that saving never holds up a frame.
// A change that cannot be written now (another program holds the store, the disk is full) is
// kept and tried again, the latest value per key winning, until it is written.
#include "platform/store/store_file.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace bs {

class StoreWriter {
public:
    /// Takes over `file` (nothing else may use it from now on); `name` goes into log lines.
    /// On destruction whatever is still waiting is written, waiting up to `closeWait` for a
    /// busy store; what cannot be written by then goes to the spill file `spill` (see
    /// StoreSpill), or, should that fail too, is logged by key.
    StoreWriter(std::unique_ptr<StoreFile> file, std::string name, std::filesystem::path spill,
                std::chrono::milliseconds closeWait);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    /// Queues a change (nullopt removes the key); returns at once.
    void Put(std::string_view key, std::optional<StoreValue> value);
    /// Queues changes together: no write takes some of them without the others.
    void PutAll(StoreChanges changes);
    /// Waits up to `wait` until every queued change is written; true when none is left.
    bool Flush(std::chrono::milliseconds wait);
    /// Changes queued or being written.
    size_t PendingCount() const;

private:
    void Run();

    std::unique_ptr<StoreFile> file_;
    std::string name_;
    std::filesystem::path spill_;
    std::chrono::milliseconds closeWait_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // a change was queued, or the writer is to stop
    std::condition_variable settled_;  // nothing is left to write
    StoreChanges pending_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point giveUpAt_;
    // Last, so it starts once everything it reads is in place.
    std::thread thread_;
};

}  // namespace bs
