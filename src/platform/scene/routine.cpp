#include "platform/scene/routine.h"

#include <algorithm>
#include <string_view>

#include "platform/data/data_error.h"
#include "platform/scene/component.h"
#include "platform/scene/component_type.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace bs {

RoutineState::~RoutineState() = default;

Routine::~Routine() {
    // Never handed to StartRoutine: nobody else will destroy the frame.
    if (state_ && state_->handle) {
        auto h = state_->handle;
        state_->handle = nullptr;
        h.destroy();
    }
}

void Routine::promise_type::Suspend::await_suspend(std::coroutine_handle<>) const {
    Engine::instance().routines().Park(self, kind, seconds);
}

void Routine::promise_type::AwaitOther::await_suspend(std::coroutine_handle<>) const {
    self->wait = WaitKind::routine;
    other->waiters.push_back(self);
}

Routine::promise_type::AwaitOther Routine::promise_type::await_transform(Routine&& r) {
    Component* owner = state->owner;
    RoutineHandle h = owner->StartRoutine(std::move(r));
    return {state, h.state()};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto* list : {&nextFrame_, &endOfFrame_, &fixed_, &seconds_})
        for (auto& s : *list)
            if (s->handle && !s->running) {
                auto h = s->handle;
                s->handle = nullptr;
                h.destroy();
            }
}

RoutineHandle RoutineScheduler::Start(Component* owner, std::shared_ptr<RoutineState> state) {
    state->owner = owner;
    Resume(state);
    return RoutineHandle(std::move(state));
}

void RoutineScheduler::Park(RoutineState* s, WaitKind kind, float seconds) {
    s->wait = kind;
    s->queuedFrame = frame_;
    auto sp = s->shared_from_this();
    switch (kind) {
        case WaitKind::nextFrame: nextFrame_.push_back(std::move(sp)); break;
        case WaitKind::endOfFrame: endOfFrame_.push_back(std::move(sp)); break;
        case WaitKind::fixedStep: fixed_.push_back(std::move(sp)); break;
        case WaitKind::seconds:
            s->wakeTime = now_ + static_cast<double>(seconds);
            seconds_.push_back(std::move(sp));
            break;
        default: break;
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->finished || !s->handle) return;
    s->wait = WaitKind::none;
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->stopped) {
        // Stopped from inside itself: the frame could only go once it had returned.
        auto h = s->handle;
        s->handle = nullptr;
        h.destroy();
        Finish(s);
        return;
    }
    if (s->handle.done()) {
        std::exception_ptr error = s->error;
        std::string where;
        if (error) {
            // Named now: Finish forgets the owner.
            where = "routine " + RoutineName(s->function);
            if (const Component* owner = s->owner)
                where += " of " + owner->type().name + " on \"" + owner->gameObject().path() + "\"";
            where += " failed: ";
        }
        auto h = s->handle;
        s->handle = nullptr;
        h.destroy();
        Finish(s);
        if (error) {
            // The program stops on it (app main), with the routine and its owner named; data
            // faults keep their kind and exit status.
            try {
                std::rethrow_exception(error);
            } catch (const DataError& e) {
                throw DataError(where + e.what());
            } catch (const std::exception& e) {
                throw std::runtime_error(where + e.what());
            } catch (...) {
                throw std::runtime_error(where + "an exception that is no std::exception");
            }
        }
    }
}

std::string RoutineScheduler::RoutineName(const char* function) {
    std::string signature = function;
    // Clang spells an unnamed namespace with a space and parentheses, GCC with braces; either
    // would be read as the parameter list or the end of the return type.
    for (std::string_view unnamed : {"(anonymous namespace)::", "{anonymous}::"})
        for (size_t at; (at = signature.find(unnamed)) != std::string::npos;) signature.erase(at, unnamed.size());
    std::string_view f = signature;
    size_t open = f.find('(');
    std::string_view head = f.substr(0, open);
    if (size_t space = head.rfind(' '); space != std::string_view::npos) head.remove_prefix(space + 1);
    // Class and function only, whatever namespaces hold them.
    size_t last = head.rfind("::");
    if (last != std::string_view::npos && last > 0) {
        size_t before = head.rfind("::", last - 1);
        if (before != std::string_view::npos) head.remove_prefix(before + 2);
    }
    return std::string(head);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& s) {
    if (s->finished) return;
    s->finished = true;
    if (Component* owner = s->owner) {
        auto& list = owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    s->owner = nullptr;
    // Routines waiting for this one go on: at once when it ran to its end, at the next run
    // point when it was stopped, so no routine runs in the middle of a teardown.
    auto waiters = std::move(s->waiters);
    for (auto& w : waiters) {
        if (w->finished || w->stopped || w->wait != WaitKind::routine) continue;
        if (s->stopped) orphans_.push_back(w);
        else Resume(w);
    }
}

void RoutineScheduler::RunOrphans() {
    while (!orphans_.empty()) {
        std::vector<std::shared_ptr<RoutineState>> batch;
        batch.swap(orphans_);
        for (auto& w : batch)
            if (!w->finished && !w->stopped && w->wait == WaitKind::routine) Resume(w);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->finished || s->stopped) return;
    s->stopped = true;
    if (s->running) return;  // Resume destroys it when it returns
    if (s->handle) {
        auto h = s->handle;
        s->handle = nullptr;
        h.destroy();
    }
    Finish(s);
}

void RoutineScheduler::RunList(std::vector<std::shared_ptr<RoutineState>>& list) {
    // Routines that wait again land in the emptied list, for the next round; the two buffers
    // trade places so that neither is reallocated every frame.
    std::vector<std::shared_ptr<RoutineState>> batch = std::move(scratch_);
    batch.clear();
    batch.swap(list);
    for (auto& s : batch)
        if (!s->finished) Resume(s);
    batch.clear();
    scratch_ = std::move(batch);
}

void RoutineScheduler::SetClock(double scaledTime, unsigned long long frame) {
    now_ = scaledTime;
    frame_ = frame;
}

void RoutineScheduler::RunFixedStep() {
    RunOrphans();
    RunList(fixed_);
}

void RoutineScheduler::RunNextFrame() {
    RunOrphans();
    double scaledTime = now_;
    unsigned long long frame = frame_;
    // Parked earlier in this same frame: that is this frame, not the next one.
    if (!nextFrame_.empty()) {
        std::vector<std::shared_ptr<RoutineState>> later, due;
        for (auto& s : nextFrame_) {
            if (s->finished) continue;
            (s->queuedFrame < frame ? due : later).push_back(s);
        }
        nextFrame_.swap(later);
        for (auto& s : due)
            if (!s->finished) Resume(s);
    }
    if (seconds_.empty()) return;
    std::vector<std::shared_ptr<RoutineState>> due, keep;
    for (auto& s : seconds_) {
        if (s->finished) continue;
        // A small tolerance so that six frames of 1/60 s make 0.1 s.
        if (s->queuedFrame < frame && scaledTime + 1e-9 >= s->wakeTime) due.push_back(s);
        else keep.push_back(s);
    }
    seconds_.swap(keep);
    for (auto& s : due)
        if (!s->finished) Resume(s);
}

void RoutineScheduler::RunEndOfFrame() {
    RunOrphans();
    RunList(endOfFrame_);
}

size_t RoutineScheduler::pendingCount() const {
    size_t n = 0;
    for (const auto* list : {&nextFrame_, &endOfFrame_, &fixed_, &seconds_})
        for (const auto& s : *list)
            if (!s->finished) ++n;
    return n;
}

}  // namespace bs
