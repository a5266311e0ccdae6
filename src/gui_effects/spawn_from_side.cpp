#include "gui_effects/spawn_from_side.h"

#include "gui_effects/gui_motion.h"
#include "platform/ui/ui.h"

namespace bs {

BS_REGISTER_COMPONENT(SpawnFromSide)

void SpawnFromSide::Describe(TypeBuilder<SpawnFromSide>& t) {
    t.Field("side", &SpawnFromSide::side)
        .Field("animationVelocity", &SpawnFromSide::animationVelocity)
        .Field("afterMaxPointReachedAnimationVelocity", &SpawnFromSide::afterMaxPointReachedAnimationVelocity)
        .Field("maxReachOffset", &SpawnFromSide::maxReachOffset)
        .Field("canvasParentRect", &SpawnFromSide::canvasParentRect)
        .Shown("targetPoint", &SpawnFromSide::targetPoint)
        .Shown("maxTargetPoint", &SpawnFromSide::maxTargetPoint)
        .Shown("maxPointReached", &SpawnFromSide::maxPointReached)
        .Shown("parentCanvasSize", &SpawnFromSide::parentCanvasSize);
}

void SpawnFromSide::setCurrentPositionAsTargetPosition() {
    setRect(getRect());
    if (RectTransform* r = rect()) targetPoint = r->anchoredPosition;
    targetTaken_ = true;
}

void SpawnFromSide::Start() {
    setCurrentPositionAsTargetPosition();
    reset();
}

void SpawnFromSide::reset() {
    parentCanvasSize = GUIMotion::AreaSize(*this, canvasParentRect.get());
    setRect(getRect());
    if (targetTaken_) setOffScreen();
    setIsExecuting(false);
    setIsFinished(false);
}

void SpawnFromSide::setOffScreen() {
    RectTransform* r = rect();
    if (!r) return;
    // The layout adds the transform's offset to the anchored position, so the element is
    // placed through the anchored position alone (centre-anchored elements, as laid out).
    r->anchoredPosition = GUIMotion::OutsideEdge(side, parentCanvasSize, GUIMotion::OwnSize(r), targetPoint);
    // The overshoot lies beyond the resting place, away from the side it comes in from.
    switch (side) {
        case Side::top: maxTargetPoint.y -= maxReachOffset; break;
        case Side::bottom: maxTargetPoint.y += maxReachOffset; break;
        case Side::left: maxTargetPoint.x += maxReachOffset; break;
        case Side::right: maxTargetPoint.x -= maxReachOffset; break;
    }
}

Routine SpawnFromSide::startEffect() {
    maxTargetPoint = targetPoint;
    setOffScreen();
    setIsExecuting(true);
    maxPointReached = false;
    setIsFinished(false);
    return WaitOneFrame();
}

void SpawnFromSide::EffectUpdate() {
    RectTransform* r = rect();
    if (!r) return;
    if (!maxPointReached) {
        r->anchoredPosition = Vector2::MoveTowards(r->anchoredPosition, maxTargetPoint, animationVelocity * FrameTime());
        if (r->anchoredPosition == maxTargetPoint) maxPointReached = true;
        return;
    }
    r->anchoredPosition =
        Vector2::MoveTowards(r->anchoredPosition, targetPoint, afterMaxPointReachedAnimationVelocity * FrameTime());
    if (r->anchoredPosition == targetPoint) {
        setIsExecuting(false);
        setIsFinished(true);
    }
}

}  // namespace bs
