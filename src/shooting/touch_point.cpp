#include "shooting/touch_point.h"
#include "platform/scene/field_checks.h"

#include "game/execution_order.h"
#include "platform/drawing/drawing.h"
#include "shooting/drag_handler.h"
#include "shooting/scale_step.h"

namespace bs {

BS_REGISTER_COMPONENT(TouchPoint)

void TouchPoint::Describe(TypeBuilder<TouchPoint>& t) {
    t.Field("spawnVelocity", &TouchPoint::spawnVelocity, AboveZero{1000})
        .Field("dragSensibility", &TouchPoint::dragSensibility)
        .Shown("isShowing", &TouchPoint::isShowing)
        .Shown("canSetNewTouchPoint", &TouchPoint::canSetNewTouchPoint)
        .Order(ExecutionOrder::TouchPoint)
        .Requires<DragHandler>();
}

void TouchPoint::Awake() {
    originalScale = transform().localScale().xy();
    originalPosition = transform().position();
    transform().setLocalScale({0, 0, 0});
}

void TouchPoint::Update() {
    const DragHandler& drag = Need<DragHandler>();
    // A key or pad aim has no finger to mark.
    if (!drag.isDragging || drag.keyAiming) {
        isShowing = false;
        canSetNewTouchPoint = true;
        transform().setLocalScale({0, 0, 0});
        return;
    }
    bool valid = drag.IsValidAim(dragSensibility);
    if (valid && !isShowing) Show();
    else if (!valid && isShowing) Hide();
}

void TouchPoint::Show() {
    StopAllRoutines();
    isShowing = true;
    if (canSetNewTouchPoint) {
        Camera* camera = Camera::main();
        if (camera) {
            Vector2 touch = Need<DragHandler>().currentTouchPoint;
            Vector3 world = camera->ScreenToWorldPoint({touch.x, touch.y, 0});
            transform().setPosition({world.x, world.y, originalPosition.z});
        } else {
            Log::Warning("TouchPoint: no camera to place the marker under the finger");
        }
    }
    canSetNewTouchPoint = false;
    StartRoutine(ShowAnimation());
}

void TouchPoint::Hide() {
    isShowing = false;
    StopAllRoutines();
    StartRoutine(HideAnimation());
}

Routine TouchPoint::ShowAnimation() {
    do co_await WaitForEndOfFrame{};
    while (!StepScaleTowards(transform(), originalScale, spawnVelocity));
}

Routine TouchPoint::HideAnimation() {
    do co_await WaitForEndOfFrame{};
    while (!StepScaleTowards(transform(), {0, 0}, spawnVelocity));
}

}  // namespace bs
