#pragma once
// The one way a component class publishes its live instance to the rest of the game.
namespace bs {

class ComponentRegistry;

/// Base of a component class that other code reaches through `T::instance()`:
/// `class GameManager : public Component, public Singleton<GameManager>`. The engine publishes
/// a new component before the first Awake of its load or copy (so every Awake already finds
/// it) and clears it after its OnDestroy; with two alive, the later one holds the slot.
template <class T>
class Singleton {
public:
    /// The live instance, or null when none is loaded.
    static T* instance() { return current_; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    friend class ComponentRegistry;
    static inline T* current_ = nullptr;
};

}  // namespace bs
