#pragma once
// The one way a component class publishes its live instance to the rest of the game.
#include <type_traits>

namespace bs {

class ComponentRegistry;

/// Which of two live instances of a singleton class holds the slot.
enum class SingletonRule {
    /// The later one: a scene loaded again brings its own managers.
    latestWins,
    /// The first one: a later one's object is destroyed at the end of the frame (for a manager
    /// that survives scene loads, so that the scene's copy of it goes again).
    firstStays,
};

/// Base of a component class that other code reaches through `T::instance()`:
/// `class GameManager : public Component, public Singleton<GameManager>`. The engine publishes
/// a new component before the first Awake of its load or copy (so every Awake already finds
/// it) and clears it after its OnDestroy; with two alive, `Rule` says which holds the slot.
template <class T, SingletonRule Rule = SingletonRule::latestWins>
class Singleton {
public:
    /// The live instance, or null when none is loaded.
    static T* instance() { return current_; }
    /// The class whose slot this is (a class derived from T shares T's).
    using SingletonClass = T;
    static constexpr SingletonRule singletonRule = Rule;

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    friend class ComponentRegistry;
    static inline T* current_ = nullptr;
};

/// True for a class that owns a singleton slot (derives from Singleton<T, ...> itself).
template <class T>
concept OwnsSingletonSlot = requires { typename T::SingletonClass; } && std::is_same_v<typename T::SingletonClass, T>;

}  // namespace bs
