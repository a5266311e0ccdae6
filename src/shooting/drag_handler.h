#pragma once
// Samples the primary touch once per frame and keeps the drag's points, in screen pixels; the
// keyboard and a gamepad aim through the same points, as a finger held still below its start.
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

    /// Keys and pad: where the held-still finger of a key aim starts, pixels, and how far
    /// below it it stays (a valid aim from the first frame; the help line's length).
    Vector2 keyAimStart{270, 480};
    float keyAimPull = 150;
    /// Pixels per second the key aim's finger moves sideways while left / right (A / D, the
    /// d-pad) is held, and while Shift is held too: the turn is this times the launcher's
    /// degrees per pixel (0.3 in the game: 60 and 10 degrees per second).
    float keyAimSpeed = 200;
    float keyAimFineSpeed = 33;
    /// The same for the gamepad's left stick pushed fully sideways; a push below
    /// `padDeadZone` (0 .. 1) counts as none.
    float padAimSpeed = 300;
    float padDeadZone = 0.25f;
    /// A key or pad aim is under way (its points drive the drag).
    bool keyAiming = false;
    /// The frame a key or pad aim lets go: ShootHandler fires as on a finger lifting.
    bool keyAimReleased = false;

    void HandleInput();
    float DistanceBetweenStartTouchPointAndCurrentTouchPoint() const;
    /// Strictly below the start: a level drag is not downward.
    bool isDraggingDown() const;
    float DistanceBetweenLastFrameAndNewFrameMousePositionOnXAxis() const;
    /// Dragging, downward and longer than `threshold` pixels.
    bool IsValidAim(float threshold) const;

    static void Describe(TypeBuilder<DragHandler>& t);

private:
    // Starts, turns and lets go of a key or pad aim; called only while no finger is held.
    void AimWithKeys();
    Vector2 keyPoint_;
    bool fireQueued_ = false;

public:
    void Awake() override;
    void Update() override;
};

}  // namespace bs
