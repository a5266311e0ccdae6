#include "shooting/shooting_fixture.h"

#include "platform/scene/build_settings.h"

namespace bs::test {

ShootingTest::ShootingTest() : EngineTest("shooting") {
    NewEngineFromBuild();
    auto in = std::make_unique<InputModule>();
    input = in.get();
    engine->AddModule(std::move(in));
    engine->AddModule(std::make_unique<Physics2D>());
    engine->scenes().LoadIndex(0);
    game = GameManager::instance();
    drag = DragHandler::instance();
    shoot = ShootHandler::instance();
    game->gameState = GameState::game;
    Frame();
}

void ShootingTest::Drag(Vector2 from, Vector2 to) {
    Down(from);
    Frame();
    Move(to);
    Frame();
}

void ShootingTest::AimAndRelease(Vector2 from, Vector2 to) {
    Drag(from, to);
    Up(to);
    Frame();
}

void ShootingTest::FinishVolley(int limit) {
    for (int i = 0; i < limit && shoot->isShooting; ++i) Frame();
    ASSERT_FALSE(shoot->isShooting) << "the volley did not end";
}

std::vector<Ball*> ShootingTest::BallsInPlay() const {
    std::vector<Ball*> out;
    for (const auto& child : BallsContainer::instance()->gameObject().children())
        if (!child->destroyRequested()) out.push_back(child->GetComponent<Ball>());
    return out;
}

void ShootingTest::PlaceBall(Ball& ball, Vector2 at, bool touched) {
    ball.transform().setPosition({at.x, at.y, 0});
    ball.rigidBody->setVelocity({0, 0});
    ball.collidedWithSomething = touched;
}

}  // namespace bs::test
