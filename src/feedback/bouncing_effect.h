#pragma once
// Drops a UI element once from above, with a small rebound at the bottom of its fall.
#include "platform/scene/scene.h"

namespace bs {

class RectTransform;

class BouncingEffect : public Component {
    BS_COMPONENT(BouncingEffect, Component)
public:
    /// The rectangle whose anchored y is driven; the element's own when unset.
    Ref<RectTransform> rectTransform;
    /// Anchored y at drop parameter 0.
    float startPos = 390;
    /// Anchored y at drop parameter 1.
    float endPos = -500;
    /// The drop parameter; the shown y is startPos + (endPos - startPos) * clamp(value, 0, 1).
    float bounceValue = 0;
    /// Initial speed of the drop parameter per second, and its deceleration while falling.
    float bouncingOffset = 1.8f;
    /// Deceleration while rebounding; bouncingOffset - 0.3 from the first frame on.
    float returningOffset = 0;
    /// The drop parameter under which the rebound stops.
    float targetReachPoint = 0.85f;
    /// The position last written: (anchored x at start, y, 0).
    Vector3 rectPos;

    static void Describe(TypeBuilder<BouncingEffect>& t);

    /// Writes the position for the current bounceValue.
    void UpdateRectPosition();
    /// The drop, started once before the first frame.
    Routine bouncingValue();
    /// True once the rebound has come to rest.
    bool ended() const { return ended_; }

    void Start() override;
    /// A drop cut short by its object switching off does not start again: the element is put
    /// where the drop would have come to rest.
    void OnEnable() override;

private:
    /// One frame of the drop of `dt` seconds; false once it has come to rest.
    bool Step(float dt);
    /// Runs the rest of the drop at once, at 60 frames per second, and writes where it ends.
    void Settle();

    bool started_ = false;
    bool ended_ = false;
    // The drop parameter's speed, and whether it is still falling.
    float speed_ = 0;
    bool falling_ = true;
};

}  // namespace bs
