#pragma once
// Base of everything that lives in a scene, and the weak reference that notices its end.
#include <memory>

namespace bs {

/// Base of GameObject and Component. Carries the token that Ref watches: a destroyed object's
/// references read as null once the engine has actually removed it.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// True once Destroy has been asked for; the object still exists until the next flush.
    bool destroyRequested() const { return destroyRequested_; }

private:
    template <class T> friend class Ref;
    friend class Engine;
    friend class GameObject;
    std::shared_ptr<char> life_;
    bool destroyRequested_ = false;
};

/// A reference to a scene object or component that reads as null after the target is removed.
/// Serialised fields that point at other objects use it, so a stale pointer can never be followed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly
    Ref(T* target) { reset(target); }  // NOLINT: raw pointers convert implicitly
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.life_) {}  // NOLINT

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (target) life_ = static_cast<const Object*>(target)->life_;
        else life_.reset();
    }
    /// The target, or null when unset or removed.
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace bs
