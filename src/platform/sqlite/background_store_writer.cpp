#include "platform/sqlite/background_store_writer.h"

#include "platform/base/log.h"
#include "platform/store/store_spill.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace bs {

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kFirstRetry{20};
constexpr std::chrono::milliseconds kLongestRetry{1000};
constexpr std::chrono::milliseconds kGiveUpPoll{10};
}  // namespace

BackgroundStoreWriter::BackgroundStoreWriter(std::unique_ptr<StoreFile> file, StoreWriterSettings settings)
    : file_(std::move(file)),
      spill_(std::move(settings.spill)),
      room_(std::filesystem::path(spill_).replace_extension(".room")),
      closeWait_(settings.closeWait),
      giveUp_(std::move(settings.giveUp)),
      backlog_(std::move(settings.name)),
      thread_([this] { Run(); }) {}

BackgroundStoreWriter::~BackgroundStoreWriter() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    giveUpAt_ = Clock::now() + closeWait_;
    wake_.notify_all();
    // What says to stop waiting (a second stop signal) cannot wake anyone, so it is asked often.
    while (!finished_) {
        if (giveUp_ && giveUpAt_ > Clock::now() && giveUp_()) {
            giveUpAt_ = Clock::now();
            wake_.notify_all();
        }
        finishedCv_.wait_for(lock, kGiveUpPoll);
    }
    lock.unlock();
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

void BackgroundStoreWriter::SpillTakenIn() {
    std::lock_guard lock(mutex_);
    spillTakenIn_ = true;
}

void BackgroundStoreWriter::KeepRoom() {
    // Blocks given to the file now, so the room is there whatever fills the disk later.
    int fd = ::open(room_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    roomKept_ = ::posix_fallocate(fd, 0, kRoomBytes) == 0;
    ::close(fd);
    // Only a missing or short file can be refused. What the call took goes back to the disk:
    // those are the blocks the store's next write needs.
    std::error_code ec;
    if (!roomKept_) std::filesystem::remove(room_, ec);
}

void BackgroundStoreWriter::Spill(const std::string& why) {
    const std::string& name = backlog_.name();
    const StoreChanges& left = backlog_.pending();
    // The spill file takes the room kept for it.
    std::error_code ec;
    std::filesystem::remove(room_, ec);
    roomKept_ = false;
    // Against the store as this writer last found it, so a later run knows whether it moved on.
    if (Result<void> kept = StoreSpill::Write(spill_, {left, file_->Sequence()})) {
        spillTakenIn_ = false;  // the file holds what is waiting now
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
    KeepRoom();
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
            // The disk had room for the write: it may have some for the spill's too.
            if (!roomKept_) KeepRoom();
            if (spillTakenIn_) {
                // The store holds the spill's changes (or newer ones) now; the file would only
                // put older values back.
                std::error_code ec;
                std::filesystem::remove(spill_, ec);
                spillTakenIn_ = false;
            }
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
    finished_ = true;
    settled_.notify_all();
    finishedCv_.notify_all();
}

}  // namespace bs
