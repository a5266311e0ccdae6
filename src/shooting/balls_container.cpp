#include "shooting/balls_container.h"

#include <vector>

#include "flow/game_manager.h"
#include "shooting/bottom_bound.h"
#include "shooting/character.h"
#include "shooting/main_ball.h"
#include "shooting/shoot_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(BallsContainer)

void BallsContainer::Describe(TypeBuilder<BallsContainer>& t) {
    t.Field("bottomBound", &BallsContainer::bottomBound)
        .Field("mainBall", &BallsContainer::mainBall)
        .Field("character", &BallsContainer::character)
        .Requires<ShootHandler>()
        .Requires<GameManager>();
}

void BallsContainer::Awake() { Need<GameManager>().gameReset.Connect(*this, &BallsContainer::Reset); }

int BallsContainer::childCount() const { return transform().childCount(); }

void BallsContainer::Reset() {
    std::vector<GameObject*> balls;
    for (const auto& child : gameObject().children()) balls.push_back(child.get());
    for (GameObject* ball : balls) Destroy(ball);
}

void BallsContainer::Update() {
    if (childCount() > 0) return;
    if (bottomBound) bottomBound->firstBallReturnedToPointer = false;
    // When every ball came home without a first ball (all flew back during the volley), no
    // slide shows the launcher ball again: an empty turn shows it here.
    bool shooting = Need<ShootHandler>().isShooting;
    if (!shooting && mainBall && !mainBall->gameObject().activeSelf() && character) character->ShowBallSprite();
}

}  // namespace bs
