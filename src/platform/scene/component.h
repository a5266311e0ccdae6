#pragma once
// Base class of every behaviour attached to a GameObject, with its lifecycle hooks.
#include <memory>
#include <vector>

#include "platform/base/object.h"
#include "platform/scene/routine.h"

namespace bs {

class GameObject;
class Transform;
class ComponentType;
class Collider2D;
struct Collision2D;
template <class T> class TypeBuilder;

/// A behaviour on a GameObject. Lifecycle, in this order: Awake when created (on load, copy or
/// instantiation, at once) → OnEnable each time it becomes active and enabled → Start once,
/// at the start of the frame after it was first enabled → FixedUpdate / Update / LateUpdate
/// while active and enabled → OnDisable → OnDestroy. Deactivation stops its routines.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    /// The registered type of this component (fields, bindable methods, execution order).
    virtual const ComponentType& type() const;
    static const ComponentType& StaticType();
    static void DescribeAll(ComponentType&) {}
    static void Describe(TypeBuilder<Component>&) {}

    /// The object this component is attached to.
    GameObject& gameObject() const { return *owner_; }
    /// Shortcut for gameObject().transform.
    Transform& transform() const;

    /// The component's own switch; it runs only while enabled and its object is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component.
    void StopRoutine(const RoutineHandle& handle);
    /// Stops every routine this component owns.
    void StopAllRoutines();
    /// Creation order among all components of the engine; ties the execution order.
    unsigned long long creationOrder() const { return sequence_; }
    /// Number of routines of this component still running.
    int routineCount() const { return static_cast<int>(routines_.size()); }

    /// The singleton T that this component's type declares with `Requires<T>()`; a scene
    /// without one does not load. Throws naming both types when T is not declared (a program
    /// fault) or, for a component made outside a checked load, when none is loaded.
    template <class T> T& Need() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Lifecycle hooks; the defaults do nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Another collider entered one of this object's trigger colliders, or this object's
    /// collider entered another's trigger. Delivered after the physics step.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    /// A collision contact began between one of this object's colliders and another.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class ObjectBuilder;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;      // OnEnable delivered and OnDisable not yet
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    unsigned char steps_ = 0;  // per-frame hooks its type overrides (Engine::kFixedStep...)
    unsigned long long sequence_ = 0;  // creation order, ties execution order
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace bs
