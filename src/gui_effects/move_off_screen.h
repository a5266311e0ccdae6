#pragma once
// Slides the element from its resting place to just outside one side of its area.
#include "gui_effects/gui_effect.h"
#include "platform/data/enum_names.h"

namespace bs {

class RectTransform;

class MoveOffScreen : public GUIEffect {
    BS_COMPONENT(MoveOffScreen, GUIEffect)
public:
    BS_NESTED_ENUM(Side, top, bottom, left, right)

    /// The side the element leaves through.
    Side side = Side::top;
    /// Speed, units per second.
    float animationVelocity = 0;
    /// Where the element goes: outside the chosen side, level with its resting place.
    Vector2 targetPoint;
    /// The area whose size makes the screen edges; the canvas's reference size when unset.
    Ref<RectTransform> canvasParentRect;
    /// Width and height of that area, taken at each reset.
    Vector2 parentCanvasSize;
    /// Resting anchored position, taken before the first frame.
    Vector2 originalPosition;

    static void Describe(TypeBuilder<MoveOffScreen>& t);

    /// Makes the element's current anchored position the target.
    void setCurrentPositionAsTargetPosition();
    void Awake() override;
    void Start() override;
    void reset() override;
    Routine startEffect() override;
    void EffectUpdate() override;

private:
    void setTargetPosition();
    // Until the resting place is known, a reset must not move the element.
    bool originalTaken_ = false;
};

}  // namespace bs
