#pragma once
// Slides the element in from just outside one side of its area, past its place by an offset,
// and back onto it.
#include "gui_effects/gui_effect.h"
#include "platform/data/enum_names.h"

namespace bs {

class RectTransform;

class SpawnFromSide : public GUIEffect {
    BS_COMPONENT(SpawnFromSide, GUIEffect)
public:
    BS_NESTED_ENUM(Side, top, bottom, left, right)

    /// The side the element comes from.
    Side side = Side::top;
    /// Speed on the way in to the overshoot point, units per second.
    float animationVelocity = 0;
    /// Speed back from the overshoot point to the resting place, units per second.
    float afterMaxPointReachedAnimationVelocity = 0;
    /// Resting anchored position, taken before the first frame.
    Vector2 targetPoint;
    /// The overshoot point, maxReachOffset beyond targetPoint along the travel.
    Vector2 maxTargetPoint;
    /// Length of the overshoot, units.
    float maxReachOffset = 0;
    bool maxPointReached = false;
    /// The area whose size makes the screen edges; the canvas's reference size when unset.
    Ref<RectTransform> canvasParentRect;
    /// Width and height of that area, taken at each reset.
    Vector2 parentCanvasSize;

    static void Describe(TypeBuilder<SpawnFromSide>& t);

    /// Makes the element's current anchored position its resting place.
    void setCurrentPositionAsTargetPosition();
    void Start() override;
    void reset() override;
    Routine startEffect() override;
    void EffectUpdate() override;

private:
    void setOffScreen();
    // Until the resting place is known, a reset must not move the element.
    bool targetTaken_ = false;
};

}  // namespace bs
