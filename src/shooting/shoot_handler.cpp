#include "shooting/shoot_handler.h"

#include "shooting/drag_handler.h"
#include "platform/scene/field_checks.h"

#include "flow/game_manager.h"
#include "game/execution_order.h"
#include "platform/input/input.h"
#include "shooting/arrow.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"
#include "shooting/character.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"

namespace bs {

BS_REGISTER_COMPONENT(ShootHandler)

void ShootHandler::Describe(TypeBuilder<ShootHandler>& t) {
    t.Shown("ballsToShoot", &ShootHandler::ballsToShoot)
        .Shown("ammos", &ShootHandler::ammos)
        .Field("shootRatio", &ShootHandler::shootRatio, InRange{0, 10})
        .Shown("isShooting", &ShootHandler::isShooting)
        .Order(ExecutionOrder::ShootHandler)
        .Requires<BallsContainer>()
        .Requires<GameManager>();
}

void ShootHandler::Awake() { Need<GameManager>().gameReset.Connect(*this, &ShootHandler::Reset); }

void ShootHandler::Start() { ballsToShoot = ammos; }

void ShootHandler::Update() {
    // Runs before Arrow's step, so on the release frame isShowing still holds the aim.
    const DragHandler* drag = DragHandler::instance();
    if (!Input::GetMouseButtonUp(0) && !(drag && drag->keyAimReleased)) return;
    if (!Arrow::instance()) {
        if (!warnedMissing_) Log::Warning("ShootHandler: no Arrow in the scene, nothing fires");
        warnedMissing_ = true;
        return;
    }
    if (Need<GameManager>().gameState == GameState::game && Arrow::instance()->isShowing &&
        Need<BallsContainer>().childCount() == 0)
        StartRoutine(ShootBalls());
}

Routine ShootHandler::ShootBalls() {
    if (isShooting) co_return;
    GameObject* source = MainBall::instance() ? MainBall::instance()->launcherBall() : nullptr;
    if (!source || !source->GetComponent<Ball>() || !Pointer::instance()) {
        Log::Warning("ShootHandler: no launcher ball \"MainBall/Ball\" with a Ball, or no Pointer");
        co_return;
    }
    isShooting = true;
    ballsToShoot = ammos;
    Quaternion direction = Pointer::instance()->lastRotation;
    for (int i = 0; i < ammos;) {
        // Re-read each ball: a reset or scene change may have removed them meanwhile.
        source = MainBall::instance() ? MainBall::instance()->launcherBall() : nullptr;
        if (!source || !Pointer::instance()) break;
        Vector3 at = Pointer::instance()->transform().position();
        GameObject& copy = Instantiate(*source, {at.x, at.y, 0}, 0, &Need<BallsContainer>().transform());
        copy.GetComponent<Ball>()->Shoot(direction);
        ballsToShoot -= 1;
        co_await WaitForSeconds{shootRatio};
        i += 1;
    }
    // Every ball may already be home; then no first ball will show the launcher ball again.
    if (Character::instance()) {
        if (Need<BallsContainer>().childCount() > 0) Character::instance()->HideBallSprite();
    } else {
        Log::Warning("ShootHandler: no Character in the scene to hide the launcher ball");
    }
    isShooting = false;
}

void ShootHandler::Reset() {
    StopAllRoutines();
    ammos = 1;
    isShooting = false;
}

}  // namespace bs
