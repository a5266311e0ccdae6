#pragma once
// Threads that run the parts of one physics step beside the calling thread.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bs::sweep {

class StepWorkers {
public:
    /// The thread count the stepper takes, 1 to 64 (a build without threads asks for 1: its
    /// start-up's choice).
    static int Clamp(int threads);

    /// Starts `count` threads, which wait for work.
    explicit StepWorkers(int count);
    /// Stops and joins them.
    ~StepWorkers();
    StepWorkers(const StepWorkers&) = delete;
    StepWorkers& operator=(const StepWorkers&) = delete;

    int count() const { return static_cast<int>(threads_.size()); }
    /// Runs job(0) on the calling thread and job(1) … job(parts - 1) on the workers, and returns
    /// when all are done. parts is at most count() + 1.
    void Run(int parts, const std::function<void(int)>& job);

private:
    void Work(int index);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    const std::function<void(int)>* job_ = nullptr;
    int parts_ = 0;
    unsigned generation_ = 0;  // a new job for every worker
    bool stopping_ = false;
    std::atomic<unsigned> published_{0};  // generation_, read without the lock while spinning
    std::atomic<int> pending_{0};         // workers still running the current job
};

}  // namespace bs::sweep
