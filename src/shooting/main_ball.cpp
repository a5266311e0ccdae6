#include "shooting/main_ball.h"

#include "flow/game_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(MainBall)

void MainBall::Describe(TypeBuilder<MainBall>& t) { t.Requires<GameManager>(); }

void MainBall::Awake() { Need<GameManager>().gameReset.Connect(*this, &MainBall::Reset); }

void MainBall::Reset() { gameObject().SetActive(true); }

GameObject* MainBall::launcherBall() const {
    // By child name, not GameObject::Find: the holder is inactive between volleys.
    for (const auto& child : gameObject().children())
        if (child->name == "Ball" && !child->destroyRequested()) return child.get();
    return nullptr;
}

}  // namespace bs
