#include "shooting/drag_handler.h"

#include <cmath>

#include "flow/game_manager.h"
#include "game/execution_order.h"
#include "platform/input/input.h"
#include "platform/scene/field_checks.h"
#include "shooting/balls_container.h"

namespace bs {

BS_REGISTER_COMPONENT(DragHandler)

void DragHandler::Describe(TypeBuilder<DragHandler>& t) {
    t.Field("keyAimStart", &DragHandler::keyAimStart)
        .Field("keyAimPull", &DragHandler::keyAimPull, AboveZero{10000})
        .Field("keyAimSpeed", &DragHandler::keyAimSpeed, AboveZero{100000})
        .Field("keyAimFineSpeed", &DragHandler::keyAimFineSpeed, AboveZero{100000})
        .Field("padAimSpeed", &DragHandler::padAimSpeed, AboveZero{100000})
        .Field("padDeadZone", &DragHandler::padDeadZone, InRange{0, 0.95f})
        .Shown("isDragging", &DragHandler::isDragging)
        .Shown("keyAiming", &DragHandler::keyAiming)
        .Shown("keyAimReleased", &DragHandler::keyAimReleased)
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
    keyAimReleased = false;
    if (Need<GameManager>().gameState != GameState::game) return;
    if (Need<BallsContainer>().childCount() > 0) {
        isDragging = keyAiming = fireQueued_ = false;
        return;
    }
    HandleInput();
}

void DragHandler::HandleInput() {
    // A press on a screen that froze time (pause, tutorial) is meant for that screen: it never
    // starts an aim, so its release cannot fire a volley either.
    const bool fingerDown = Input::GetMouseButtonDown(0) && Time::timeScale() > 0;
    if (fingerDown) {
        // A finger takes over from the keys.
        keyAiming = fireQueued_ = false;
        isDragging = true;
        startTouchPoint = currentTouchPoint = lastFrameTouchPoint = Input::mousePosition();
    }
    if (Input::GetMouseButtonUp(0) && !keyAiming) {
        isDragging = false;
        startTouchPoint = {};
    }
    if (!fingerDown && !Input::GetMouseButton(0)) AimWithKeys();
    if (isDragging) {
        lastFrameTouchPoint = currentTouchPoint;
        currentTouchPoint = keyAiming ? keyPoint_ : Input::mousePosition();
    } else {
        currentTouchPoint = lastFrameTouchPoint = {};
    }
}

void DragHandler::AimWithKeys() {
    // Like a finger, keys never aim behind a screen that froze time.
    if (Time::timeScale() <= 0) return;
    float turn = 0;
    if (Input::GetKey(Key::Right) || Input::GetKey(Key::D) || Input::GetPadButton(PadButton::DPadRight)) turn += 1;
    if (Input::GetKey(Key::Left) || Input::GetKey(Key::A) || Input::GetPadButton(PadButton::DPadLeft)) turn -= 1;
    const bool fine = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    float speed = turn != 0 ? (fine ? keyAimFineSpeed : keyAimSpeed) * turn : 0;
    const float stick = Input::GetPadAxis(PadAxis::LeftX);
    if (turn == 0 && std::abs(stick) > padDeadZone)
        speed = padAimSpeed * (stick - std::copysign(padDeadZone, stick)) / (1 - padDeadZone);
    const bool fire = Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Return) ||
                      Input::GetPadButtonDown(PadButton::A);
    if (!keyAiming) {
        if (speed == 0 && !fire) return;
        // Held still below its start from the first frame: the arrow shows at once, and a
        // fire pressed with no aim yet lets go in the next frame, once it shows.
        keyAiming = isDragging = true;
        keyPoint_ = {keyAimStart.x, keyAimStart.y - keyAimPull};
        startTouchPoint = keyAimStart;
        currentTouchPoint = lastFrameTouchPoint = keyPoint_;
        fireQueued_ = fire;
        return;
    }
    if (fire || fireQueued_) {
        keyAiming = isDragging = fireQueued_ = false;
        keyAimReleased = true;
        startTouchPoint = {};
        return;
    }
    // A turn to the right moves the finger left, as a drag to the left turns the launcher right.
    keyPoint_.x -= speed * Time::deltaTime();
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
