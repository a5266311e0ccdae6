#include "platform/scene/component.h"

#include "platform/base/log.h"
#include "platform/scene/component_type.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace bs {

const ComponentType& Component::StaticType() {
    static const ComponentType& t = ComponentRegistry::Instance().Register<Component>("Component");
    return t;
}

const ComponentType& Component::type() const { return StaticType(); }

Component::~Component() {
    // Frames of routines must never outlive their owner.
    if (!routines_.empty() && Engine::current()) StopAllRoutines();
    // A routine that destroyed its own owner is still on the stack and finishes later: it
    // must not reach back into this component then.
    for (auto& s : routines_) s->owner = nullptr;
}

Transform& Component::transform() const { return owner_->transform; }

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!Engine::current() || !awoken_) return;
    if (value && owner_->activeInHierarchy()) Engine::instance().BecameLive(*this);
    else if (!value && live_) Engine::instance().BecameDead(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    std::shared_ptr<RoutineState> state = routine.release();
    if (!owner_ || !owner_->activeInHierarchy()) {
        Log::Warning("routine not started: object \"" + (owner_ ? owner_->path() : std::string("?")) +
                     "\" is inactive");
        if (state && state->handle) {
            auto h = state->handle;
            state->handle = nullptr;
            h.destroy();
        }
        return {};
    }
    routines_.push_back(state);
    return Engine::instance().routines().Start(this, std::move(state));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.state() && handle.state()->owner == this) Engine::instance().routines().Stop(handle.state());
}

void Component::StopAllRoutines() {
    auto list = routines_;  // Stop edits routines_
    for (auto& s : list) s->stopped = true;  // none of them may resume while the others go
    for (auto& s : list) {
        s->stopped = false;
        Engine::instance().routines().Stop(s);
    }
}

}  // namespace bs
