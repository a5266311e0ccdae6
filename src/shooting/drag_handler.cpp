#include "shooting/drag_handler.h"

#include "flow/game_manager.h"
#include "game/execution_order.h"
#include "platform/input/input.h"
#include "shooting/balls_container.h"

namespace bs {

BS_REGISTER_COMPONENT(DragHandler)

void DragHandler::Describe(TypeBuilder<DragHandler>& t) {
    t.Shown("isDragging", &DragHandler::isDragging)
        .Shown("startTouchPoint", &DragHandler::startTouchPoint)
        .Shown("currentTouchPoint", &DragHandler::currentTouchPoint)
        .Shown("lastFrameTouchPoint", &DragHandler::lastFrameTouchPoint)
        .Order(ExecutionOrder::DragHandler)
        .Requires<GameManager>()
        .Requires<BallsContainer>();
}

void DragHandler::Awake() {
    Input::setMultiTouchEnabled(false);
}

void DragHandler::Update() {
    if (Need<GameManager>().gameState != GameState::game) return;
    if (Need<BallsContainer>().childCount() > 0) {
        isDragging = false;
        return;
    }
    HandleInput();
}

void DragHandler::HandleInput() {
    // A press on a screen that froze time (pause, tutorial) is meant for that screen: it never
    // starts an aim, so its release cannot fire a volley either.
    if (Input::GetMouseButtonDown(0) && Time::timeScale() > 0) {
        isDragging = true;
        startTouchPoint = currentTouchPoint = lastFrameTouchPoint = Input::mousePosition();
    }
    if (Input::GetMouseButtonUp(0)) {
        isDragging = false;
        startTouchPoint = {};
    }
    if (isDragging) {
        lastFrameTouchPoint = currentTouchPoint;
        currentTouchPoint = Input::mousePosition();
    } else {
        currentTouchPoint = lastFrameTouchPoint = {};
    }
}

float DragHandler::DistanceBetweenStartTouchPointAndCurrentTouchPoint() const {
    return Vector2::Distance(startTouchPoint, currentTouchPoint);
}

bool DragHandler::isDraggingDown() const { return startTouchPoint.y > currentTouchPoint.y; }

float DragHandler::DistanceBetweenLastFrameAndNewFrameMousePositionOnXAxis() const {
    return lastFrameTouchPoint.x - currentTouchPoint.x;
}

bool DragHandler::IsValidAim(float threshold) const {
    return isDragging && isDraggingDown() && DistanceBetweenStartTouchPointAndCurrentTouchPoint() > threshold;
}

}  // namespace bs
