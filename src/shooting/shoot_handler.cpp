#include "shooting/shoot_handler.h"

#include "shooting/drag_handler.h"
#include "platform/scene/field_checks.h"

#include "flow/game_manager.h"
#include "flow/score_handler.h"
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
        .Field("drag", &ShootHandler::drag)
        .Field("arrow", &ShootHandler::arrow)
        .Field("launcher", &ShootHandler::launcher)
        .Field("mainBall", &ShootHandler::mainBall)
        .Field("character", &ShootHandler::character)
        .Order(ExecutionOrder::ShootHandler)
        .Requires<BallsContainer>()
        .Requires<GameManager>()
        .Requires<ScoreHandler>();
}

void ShootHandler::Awake() { Need<GameManager>().gameReset.Connect(*this, &ShootHandler::Reset); }

void ShootHandler::Start() { ballsToShoot = ammos; }

void ShootHandler::Update() {
    // Runs before Arrow's step, so on the release frame isShowing still holds the aim.
    if (!Input::GetMouseButtonUp(0) && !(drag && drag->keyAimReleased)) return;
    if (!arrow) {
        if (!warnedMissing_) Log::Warning("ShootHandler: no arrow set, nothing fires");
        warnedMissing_ = true;
        return;
    }
    if (Need<GameManager>().gameState == GameState::game && arrow->isShowing &&
        Need<BallsContainer>().childCount() == 0)
        StartRoutine(ShootBalls());
}

Routine ShootHandler::ShootBalls() {
    if (isShooting) co_return;
    GameObject* source = mainBall ? mainBall->launcherBall() : nullptr;
    if (!source || !source->GetComponent<Ball>() || !launcher) {
        Log::Warning("ShootHandler: no launcher ball \"MainBall/Ball\" with a Ball, or no launcher");
        co_return;
    }
    isShooting = true;
    ballsToShoot = ammos;
    Need<ScoreHandler>().stats.VolleyFired(ammos);
    Quaternion direction = launcher->lastRotation;
    for (int i = 0; i < ammos;) {
        // Re-read each ball: a reset or scene change may have removed them meanwhile.
        source = mainBall ? mainBall->launcherBall() : nullptr;
        if (!source || !launcher) break;
        Vector3 at = launcher->transform().position();
        GameObject& copy = Instantiate(*source, {at.x, at.y, 0}, 0, &Need<BallsContainer>().transform());
        copy.GetComponent<Ball>()->Shoot(direction);
        ballsToShoot -= 1;
        co_await WaitForSeconds{shootRatio};
        i += 1;
    }
    // Every ball may already be home; then no first ball will show the launcher ball again.
    if (character) {
        if (Need<BallsContainer>().childCount() > 0) character->HideBallSprite();
    } else {
        Log::Warning("ShootHandler: no character set to hide the launcher ball");
    }
    isShooting = false;
}

void ShootHandler::Reset() {
    StopAllRoutines();
    ammos = 1;
    isShooting = false;
}

}  // namespace bs
