#pragma once
// Samples the primary touch once per frame and keeps the drag's points, in screen pixels.
#include "platform/scene/scene.h"

namespace bs {

class DragHandler : public Component, public Singleton<DragHandler> {
    BS_COMPONENT(DragHandler, Component)
public:
    bool isDragging = false;
    /// Where the finger went down; (0, 0) once it lifts.
    Vector2 startTouchPoint;
    /// The finger this frame; (0, 0) in sampled frames without a drag.
    Vector2 currentTouchPoint;
    /// The finger in the drag's previous frame; (0, 0) in sampled frames without a drag.
    Vector2 lastFrameTouchPoint;

    void HandleInput();
    float DistanceBetweenStartTouchPointAndCurrentTouchPoint() const;
    /// Strictly below the start: a level drag is not downward.
    bool isDraggingDown() const;
    float DistanceBetweenLastFrameAndNewFrameMousePositionOnXAxis() const;
    /// Dragging, downward and longer than `threshold` pixels.
    bool IsValidAim(float threshold) const;

    static void Describe(TypeBuilder<DragHandler>& t);
    void Awake() override;
    void Update() override;
};

}  // namespace bs
