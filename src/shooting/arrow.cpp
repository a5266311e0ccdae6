#include "shooting/arrow.h"
#include "platform/scene/field_checks.h"

#include "game/execution_order.h"
#include "shooting/drag_handler.h"
#include "shooting/scale_step.h"

namespace bs {

BS_REGISTER_COMPONENT(Arrow)

void Arrow::Describe(TypeBuilder<Arrow>& t) {
    t.Field("showVelocity", &Arrow::showVelocity, AboveZero{1000})
        .Field("dragSensibility", &Arrow::dragSensibility)
        .Shown("isShowing", &Arrow::isShowing)
        .Order(ExecutionOrder::Arrow)
        .Requires<DragHandler>();
}

void Arrow::Awake() {
    maxScale = transform().localScale().xy();
    transform().setLocalScale({0, 0, 0});
}

void Arrow::Update() {
    const DragHandler& drag = Need<DragHandler>();
    if (!drag.isDragging) {
        isShowing = false;
        transform().setLocalScale({0, 0, 0});
        return;
    }
    if (drag.IsValidAim(dragSensibility)) Show();
    else Hide();
}

void Arrow::Show() {
    if (isShowing) return;
    StopAllRoutines();
    isShowing = true;
    StartRoutine(startShowAnimation());
}

void Arrow::Hide() {
    if (!isShowing) return;
    isShowing = false;
    StopAllRoutines();
    StartRoutine(startHideAnimation());
}

Routine Arrow::startShowAnimation() {
    do co_await WaitForEndOfFrame{};
    while (!StepScaleTowards(transform(), maxScale, showVelocity));
}

Routine Arrow::startHideAnimation() {
    do co_await WaitForEndOfFrame{};
    while (!StepScaleTowards(transform(), {0, 0}, showVelocity));
}

}  // namespace bs
