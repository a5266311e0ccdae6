#include "platform/sweep/step_workers.h"

#include <algorithm>
#include <chrono>

namespace bs::sweep {

namespace {
// Steps that follow one another at once (a sped-up or finished volley) find the workers still
// awake: waiting this long costs less than putting them to sleep and waking them.
constexpr auto kSpin = std::chrono::microseconds(200);
}  // namespace

int StepWorkers::Clamp(int threads) { return std::clamp(threads, 1, 64); }

StepWorkers::StepWorkers(int count) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this, i] { Work(i + 1); });
}

StepWorkers::~StepWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        ++generation_;
        published_.store(generation_, std::memory_order_release);
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void StepWorkers::Run(int parts, const std::function<void(int)>& job) {
    parts = std::clamp(parts, 1, count() + 1);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &job;
        parts_ = parts;
        pending_.store(count(), std::memory_order_relaxed);
        ++generation_;
        published_.store(generation_, std::memory_order_release);
    }
    wake_.notify_all();
    job(0);
    // The workers' parts are as long as this one: waiting for them is short.
    while (pending_.load(std::memory_order_acquire) > 0) std::this_thread::yield();
}

void StepWorkers::Work(int index) {
    unsigned seen = 0;
    for (;;) {
        auto until = std::chrono::steady_clock::now() + kSpin;
        while (published_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        const std::function<void(int)>* job;
        int parts;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            if (stopping_) return;
            job = job_;
            parts = parts_;
        }
        if (index < parts) (*job)(index);
        pending_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace bs::sweep
