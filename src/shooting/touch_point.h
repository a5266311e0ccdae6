#pragma once
// The marker that pops up under the finger once a drag qualifies as an aim.
#include "platform/scene/scene.h"

namespace bs {

class TouchPoint : public Component, public Singleton<TouchPoint> {
    BS_COMPONENT(TouchPoint, Component)
public:
    Vector2 originalScale;
    /// Only its depth is used after creation.
    Vector3 originalPosition;
    /// Scale units per second, growing and shrinking.
    float spawnVelocity = 10;
    /// Pixels the drag must exceed for the marker to show.
    float dragSensibility = 0.1f;
    bool isShowing = false;
    /// The next Show may move the marker under the finger; cleared at the first show of a drag.
    bool canSetNewTouchPoint = true;

    void Show();
    void Hide();
    Routine ShowAnimation();
    Routine HideAnimation();

    static void Describe(TypeBuilder<TouchPoint>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
