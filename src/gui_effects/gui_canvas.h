#pragma once
// The root of an animated screen: spawns its elements each time it is switched on and offers
// a timed disappearance to scene bindings.
#include <functional>
#include <vector>

#include "platform/scene/scene.h"

namespace bs {

class GUIElement;

class GUICanvas : public Component {
    BS_COMPONENT(GUICanvas, Component)
public:
    /// Seconds between the start of the disappearance and switching the canvas off.
    float secondsToWaitBeforeDeactivating = 0;
    /// Waits and motions below count real time instead of game time, for screens that freeze
    /// the game while they are up.
    bool unscaledTime = false;

    static void Describe(TypeBuilder<GUICanvas>& t);

    /// Switches the canvas on and spawns its elements (again, when it already was on).
    void activateCanvas();
    /// Starts the disappearance: buttons off, spawn motions frozen, disappear effects started,
    /// the canvas switched off after secondsToWaitBeforeDeactivating.
    void deactivateCanvas();
    /// The same; `whenOff` runs right after the canvas has switched itself off (not when
    /// something else switches it off first).
    void deactivateCanvas(std::function<void()> whenOff);

    /// The elements gathered at creation, in hierarchy order.
    const std::vector<Ref<GUIElement>>& guiElements() const { return guiElements_; }
    /// True once every spawn routine started by the last spawn has ended.
    bool spawnEnded() const;
    /// Spawn ended and no spawn motion still under way, endless ones aside: the elements
    /// stand where a player sees and taps them.
    bool spawnSettled() const;
    /// Element spawn routines started by the last spawn (twice the elements after
    /// activateCanvas on a canvas that was off).
    size_t spawnRoutines() const { return spawns_.size(); }

    void Awake() override;
    void OnEnable() override;

private:
    void StopDisappearEffects();
    void SpawnElements();
    Routine DeactivateRoutine(std::function<void()> whenOff);

    std::vector<Ref<GUIElement>> guiElements_;
    std::vector<RoutineHandle> spawns_;
};

}  // namespace bs
