#include "shooting/pointer.h"
#include "platform/scene/field_checks.h"

#include <cmath>

#include "flow/game_manager.h"
#include "game/execution_order.h"
#include "shooting/bottom_bound.h"
#include "shooting/ball.h"
#include "shooting/character.h"
#include "shooting/drag_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(Pointer)

namespace {

float Normalised(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

void Pointer::Describe(TypeBuilder<Pointer>& t) {
    t.Field("rotationSensibility", &Pointer::rotationSensibility)
        .Field("rotationLimit", &Pointer::rotationLimit)
        .Field("moveToPointerVelocity", &Pointer::moveToPointerVelocity, AboveZero{1000})
        .Order(ExecutionOrder::Pointer)
        .Requires<DragHandler>()
        .Requires<GameManager>()
        .Requires<Character>()
        .Requires<BottomBound>();
}

void Pointer::Update() {
    const DragHandler& drag = Need<DragHandler>();
    if (!drag.isDragging) {
        transform().setRotation(0);
        return;
    }
    // Outside the game state the drag's points are frozen; turning by their last difference in
    // every frame would wind the launcher up to its limit behind the screens.
    if (Need<GameManager>().gameState != GameState::game) return;
    float delta = drag.DistanceBetweenLastFrameAndNewFrameMousePositionOnXAxis() * rotationSensibility;
    float current = Normalised(transform().rotation());
    // The candidate is tested in [0, 360) like the current angle: a jump past 0 in one frame
    // would otherwise read a negative sine and swing the launcher beyond the limit.
    float candidate = Normalised(current - delta);
    if (std::sin(candidate * kDegToRad * 0.5f) < rotationLimit) transform().setRotation(candidate);
    lastRotation = transform().rotationQuaternion();
}

Routine Pointer::MoveToBall(Ball* target) {
    Ref<Ball> ball = target;
    // Under a moved or scaled parent the world x read back may miss the target by a rounding
    // step, so a step that landed on it counts as arrived.
    bool landed = false;
    float landedX = 0;
    while (ball) {
        Vector3 here = transform().position();
        float ballX = ball->position().x;
        if (here.x == ballX || (landed && landedX == ballX)) {
            Need<Character>().ShowBallSprite();
            Need<BottomBound>().firstBallReturnedToPointer = true;
            ball->DestroyBall();
            co_return;
        }
        Vector2 next = Vector2::MoveTowards(here.xy(), {ballX, here.y}, moveToPointerVelocity * Time::deltaTime());
        transform().setPosition({next.x, next.y, 0});
        landed = next.x == ballX;
        landedX = ballX;
        co_await WaitForEndOfFrame{};
    }
}

}  // namespace bs
