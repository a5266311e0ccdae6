#pragma once
// Typed signals: a component says what happened, and whoever cares listens. The emitter never
// knows its listeners, so a lower layer tells a higher one without including it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/field_type.h"  // SignalBase

namespace bs {

/// A signal carrying `Args`. Emit calls the methods bound in data first (they were connected
/// when the scene loaded), then the listeners connected in code, in the order they connected
/// (listeners that connect in Awake therefore hear it in the execution order of their types). A listener lives as long as the object that owns it: once that object is removed it
/// is never called again, so nobody has to disconnect on the way out.
///
/// Safe to change while it is emitted: a listener connected during an emission first hears the
/// next one; one disconnected during it is not called any more; a listener may remove the
/// emitter's object at once.
template <class... Args>
class Signal : public SignalBase {
public:
    Signal() = default;

    /// Calls `listener` at every Emit until `owner` (a component or object) is removed or
    /// Disconnect(owner) is called.
    void Connect(const Object& owner, std::function<void(Args...)> listener) {
        if (!state_) state_ = std::make_shared<State>();
        Listener l{Ref<Object>(const_cast<Object*>(&owner)), &owner, std::move(listener)};
        (state_->emitting > 0 ? state_->joining : state_->listeners).push_back(std::move(l));
    }
    /// Calls `owner.method(args...)`; a method taking no parameters ignores the signal's arguments.
    template <class C, class... P>
    void Connect(C& owner, void (C::*method)(P...)) {
        if constexpr (sizeof...(P) == 0) {
            Connect(owner, [&owner, method](const Args&...) { (owner.*method)(); });
        } else {
            static_assert(sizeof...(P) == sizeof...(Args), "a method listens with all of the signal's arguments or none");
            Connect(owner, [&owner, method](Args... a) { (owner.*method)(std::forward<Args>(a)...); });
        }
    }
    /// Stops every listener that `owner` connected.
    void Disconnect(const Object& owner) {
        if (!state_) return;
        for (auto* list : {&state_->listeners, &state_->joining})
            for (Listener& l : *list)
                if (l.key == &owner) l.cut = true;
        if (state_->emitting == 0) state_->Settle();
    }
    /// Calls the data bindings, then every live listener with `args`.
    template <class... A>
    void Emit(A&&... args) {
        // What is called is held apart from the signal: a binding or a listener may remove the
        // object this signal belongs to, or load a scene.
        if (!bindings.empty()) {
            std::vector<MethodBinding> bound = bindings;
            for (const MethodBinding& b : bound) b.Invoke();
        }
        if (std::shared_ptr<State> s = state_) {
            ++s->emitting;
            for (size_t i = 0, n = s->listeners.size(); i < n; ++i) {
                Listener& l = s->listeners[i];
                if (!l.cut && l.owner) l.call(args...);
            }
            if (--s->emitting == 0) s->Settle();
        }
    }
    /// Listeners connected in code whose owners are still there.
    size_t listenerCount() const {
        size_t n = 0;
        if (state_)
            for (auto* list : {&state_->listeners, &state_->joining})
                for (const Listener& l : *list) n += !l.cut && l.owner;
        return n;
    }

private:
    struct Listener {
        Ref<Object> owner;
        const Object* key;  // identity for Disconnect, never followed
        std::function<void(Args...)> call;
        bool cut = false;
    };
    struct State {
        std::vector<Listener> listeners;
        std::vector<Listener> joining;  // connected during an emission
        int emitting = 0;
        void Settle() {
            std::erase_if(listeners, [](const Listener& l) { return l.cut || !l.owner; });
            for (Listener& l : joining)
                if (!l.cut && l.owner) listeners.push_back(std::move(l));
            joining.clear();
        }
    };
    std::shared_ptr<State> state_;  // made at the first Connect
};

}  // namespace bs
