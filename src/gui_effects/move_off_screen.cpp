#include "gui_effects/move_off_screen.h"

#include "gui_effects/gui_motion.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(MoveOffScreen)

void MoveOffScreen::Describe(TypeBuilder<MoveOffScreen>& t) {
    t.Field("side", &MoveOffScreen::side)
        .Field("animationVelocity", &MoveOffScreen::animationVelocity)
        .Field("canvasParentRect", &MoveOffScreen::canvasParentRect)
        .Shown("targetPoint", &MoveOffScreen::targetPoint)
        .Shown("parentCanvasSize", &MoveOffScreen::parentCanvasSize)
        .Shown("originalPosition", &MoveOffScreen::originalPosition);
}

void MoveOffScreen::setCurrentPositionAsTargetPosition() {
    setRect(getRect());
    if (RectTransform* r = rect()) targetPoint = r->anchoredPosition;
}

void MoveOffScreen::Awake() {
    // The designed place, taken before a spawn kind on the same element moves it off screen
    // in its own first-frame step.
    if (RectTransform* r = GetComponent<RectTransform>()) originalPosition = r->anchoredPosition;
    originalTaken_ = true;
}

void MoveOffScreen::Start() {
    if (!rect()) setRect(getRect());
    reset();
}

void MoveOffScreen::reset() {
    parentCanvasSize = GUIMotion::AreaSize(*this, canvasParentRect.get());
    setRect(getRect());
    if (RectTransform* r = rect(); r && originalTaken_) r->anchoredPosition = originalPosition;
    setTargetPosition();
    setIsExecuting(false);
    setIsFinished(false);
}

void MoveOffScreen::setTargetPosition() {
    // Level with the resting place, so the element leaves straight.
    targetPoint = GUIMotion::OutsideEdge(side, parentCanvasSize, GUIMotion::OwnSize(rect()), originalPosition);
}

Routine MoveOffScreen::startEffect() {
    if (RectTransform* r = rect(); r && originalTaken_) r->anchoredPosition = originalPosition;
    setTargetPosition();
    setIsExecuting(true);
    setIsFinished(false);
    return WaitOneFrame();
}

void MoveOffScreen::EffectUpdate() {
    RectTransform* r = rect();
    if (!r) return;
    r->anchoredPosition = Vector2::MoveTowards(r->anchoredPosition, targetPoint, animationVelocity * FrameTime());
    if (r->anchoredPosition == targetPoint) {
        setIsExecuting(false);
        setIsFinished(true);
    }
}

}  // namespace bs
