#pragma once
// Routines: resumable tasks written as C++20 coroutines, owned by a component, stepped by the
// engine at fixed points of the frame.
#include "platform/base/coroutine.h"
#include <exception>
#include <memory>
#if __has_include(<source_location>)
#include <source_location>
#endif
#include <string>
#include <vector>

namespace bs {

class Component;
class Routine;

/// Resume at the end of this frame, after rendering (or the next frame's end when already there).
struct WaitForEndOfFrame {};
/// Resume in the next frame, after the updates.
struct WaitForNextFrame {};
/// Resume after the next physics step.
struct WaitForFixedUpdate {};
/// Resume once this many seconds of scaled game time have passed (never while timeScale is 0).
struct WaitForSeconds {
    float seconds = 0;
};

enum class WaitKind { none, nextFrame, endOfFrame, fixedStep, seconds, routine };

/// Book-keeping of one running routine, shared by its owner, the scheduler and its handles.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::none;
    double wakeTime = 0;             // for WaitForSeconds, in scaled seconds
    unsigned long long queuedFrame = 0;
    bool running = false;
    bool finished = false;           // ran to its end or was stopped
    bool stopped = false;
    std::exception_ptr error;
    /// The routine function's signature, for messages.
    const char* function = "";
    std::vector<std::shared_ptr<RoutineState>> waiters;  // routines waiting for this one
    ~RoutineState();
};

/// Refers to a started routine; lets another routine wait for it or its owner stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    /// True when the routine ran to its end or was stopped (or was never started).
    bool done() const { return !state_ || state_->finished; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

/// The return type of a routine function: `Routine Blink() { co_await WaitForSeconds{0.5f}; }`.
/// Hand it to Component::StartRoutine; inside a routine, `co_await OtherRoutine()` runs the
/// other one on the same owner and waits for its end.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        /// The default argument is taken where the coroutine is, so it names the routine.
#if __has_include(<source_location>)
        explicit promise_type(std::source_location where = std::source_location::current()) {
            state->function = where.function_name();
        }
#else
        // Without <source_location> (the browser build's libc++), the builtin behind it.
        explicit promise_type(const char* where = __builtin_FUNCTION()) { state->function = where; }
#endif

        Routine get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { state->error = std::current_exception(); }

        struct Suspend {
            RoutineState* self;
            WaitKind kind;
            float seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const;
            void await_resume() const noexcept {}
        };
        struct AwaitOther {
            std::shared_ptr<RoutineState> self;
            std::shared_ptr<RoutineState> other;
            bool await_ready() const noexcept { return !other || other->finished; }
            void await_suspend(std::coroutine_handle<>) const;
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitForEndOfFrame) { return {state.get(), WaitKind::endOfFrame, 0}; }
        Suspend await_transform(WaitForNextFrame) { return {state.get(), WaitKind::nextFrame, 0}; }
        Suspend await_transform(WaitForFixedUpdate) { return {state.get(), WaitKind::fixedStep, 0}; }
        Suspend await_transform(WaitForSeconds w) { return {state.get(), WaitKind::seconds, w.seconds}; }
        AwaitOther await_transform(const RoutineHandle& h) { return {state, h.state()}; }
        AwaitOther await_transform(Routine&& r);
    };

    Routine(Routine&& o) noexcept : state_(std::move(o.state_)) {}
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    /// A routine that was never started is destroyed with its return object.
    ~Routine();

private:
    friend class Component;
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> release() { return std::move(state_); }
    std::shared_ptr<RoutineState> state_;
};

/// Steps every routine of one engine at its wait points. Owned by the Engine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs a new routine for `owner` up to its first wait.
    RoutineHandle Start(Component* owner, std::shared_ptr<RoutineState> state);
    /// Stops a routine: its frame is destroyed (after it returns, if it is running now).
    /// Routines waiting for it go on at the next point of the frame where routines run.
    void Stop(const std::shared_ptr<RoutineState>& state);
    /// Phase runners, called by the frame loop.
    void RunFixedStep();
    void RunNextFrame();
    /// The frame loop sets the clock at the start of each frame; seconds waits count from it.
    void SetClock(double scaledTime, unsigned long long frame);
    void RunEndOfFrame();
    /// Number of routines parked at any wait (for tests and benchmarks).
    size_t pendingCount() const;

    void Park(RoutineState* state, WaitKind kind, float seconds);

    /// "Type::Routine" out of a routine function's signature.
    static std::string RoutineName(const char* function);

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    void RunList(std::vector<std::shared_ptr<RoutineState>>& list);
    /// Resumes the routines whose awaited routine was stopped since the last run point.
    void RunOrphans();

    std::vector<std::shared_ptr<RoutineState>> nextFrame_, endOfFrame_, fixed_, seconds_;
    std::vector<std::shared_ptr<RoutineState>> orphans_;  // their awaited routine was stopped
    std::vector<std::shared_ptr<RoutineState>> scratch_;
    double now_ = 0;
    unsigned long long frame_ = 0;
};

}  // namespace bs
