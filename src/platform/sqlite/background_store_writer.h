#pragma once
// The desktop store's writer: SQLite waits on a busy file and syncs to the disk, so changes are
// written on a thread of its own and a frame never waits for them. Failed writes are retried
// with growing pauses (20 ms to 1 s). Room for the spill file is kept on the disk beside it
// (kRoomBytes in "<store>.unsaved.room"), so a disk that fills up still takes the changes at exit.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/store/store_backend.h"
#include "platform/store/store_backlog.h"
#include "platform/store/store_file.h"
#include "platform/store/store_writer.h"

namespace bs {

class BackgroundStoreWriter : public StoreWriter {
public:
    /// Room kept for the spill file, bytes: a spill holds each waiting key's latest value, its
    /// strings hex-encoded (twice their bytes); a full board's kept run is about 8 KiB.
    static constexpr long kRoomBytes = 64 * 1024;

    /// Takes over `file`, and keeps the spill file's room (made now, or after the first write
    /// that goes through while the disk has none). On destruction whatever is still waiting is
    /// written, waiting up to the settings' closeWait for a busy store (less once their giveUp
    /// says so); what cannot be written by then goes to their spill file (see StoreSpill) in
    /// the room given up for it, or, should that fail too, is logged by key.
    BackgroundStoreWriter(std::unique_ptr<StoreFile> file, StoreWriterSettings settings);
    ~BackgroundStoreWriter() override;
    BackgroundStoreWriter(const BackgroundStoreWriter&) = delete;
    BackgroundStoreWriter& operator=(const BackgroundStoreWriter&) = delete;

    void Put(std::string_view key, std::optional<StoreValue> value) override;
    void PutAll(StoreChanges changes) override;
    bool Flush(std::chrono::milliseconds wait) override;
    size_t PendingCount() const override;
    void SpillTakenIn() override;

private:
    void Run();
    // At exit, after closeWait: keeps what is left in the spill file.
    void Spill(const std::string& why);
    // Makes the room file when it is missing or short; on the writer's thread only.
    void KeepRoom();

    std::unique_ptr<StoreFile> file_;
    std::filesystem::path spill_;
    std::filesystem::path room_;
    bool roomKept_ = false;  // the writer's thread's own
    std::chrono::milliseconds closeWait_;
    std::function<bool()> giveUp_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // a change was queued, or the writer is to stop
    std::condition_variable settled_;  // nothing is left to write
    StoreBacklog backlog_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    bool finished_ = false;       // the thread has written or spilled everything and ends
    bool spillTakenIn_ = false;   // the spill file's changes are queued: it goes at the next write
    std::condition_variable finishedCv_;
    std::chrono::steady_clock::time_point giveUpAt_;
    // Last, so it starts once everything it reads is in place.
    std::thread thread_;
};

}  // namespace bs
