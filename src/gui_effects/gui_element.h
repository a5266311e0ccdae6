#pragma once
// An item of an animated screen: its spawn effects run one after another, its disappear
// effects side by side.
#include <vector>

#include "platform/scene/scene.h"

namespace bs {

class GUIEffect;
class Graphic;

class GUIElement : public Component {
    BS_COMPONENT(GUIElement, Component)
public:
    /// Delay between the start of the spawn sequence and the first spawn effect, seconds.
    float secondsToWaitToStart = 0;
    /// Run strictly one after another, in list order, when the element spawns.
    std::vector<Ref<GUIEffect>> spawnEffects;
    /// Started all together when the element disappears.
    std::vector<Ref<GUIEffect>> disappearEffects;
    /// The renderer holding the element's own opacity (on its own object; may be none).
    Ref<Graphic> canvasRenderer;

    static void Describe(TypeBuilder<GUIElement>& t);

    /// The spawn routine, not started; the canvas starts it.
    Routine spawn();
    /// Starts the disappear effects, or hides the element at once when it has none.
    void disappear();

    void Awake() override;
    void OnDisable() override;
};

}  // namespace bs
