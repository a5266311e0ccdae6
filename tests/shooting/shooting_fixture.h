#pragma once
// The aiming and shooting scene (tests/fixtures/shooting) with input and physics, one per test.
#include <memory>
#include <vector>

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/input/input.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/scene.h"
#include "shooting/bottom_bound.h"
#include "shooting/arrow.h"
#include "shooting/available_balls_text.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"
#include "shooting/character.h"
#include "shooting/drag_handler.h"
#include "shooting/help_line.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"
#include "shooting/stuck_fixer.h"
#include "shooting/touch_point.h"
#include "support/engine_test.h"

namespace bs::test {

class ShootingTest : public EngineTest {
protected:
    ShootingTest();

    // Pointer events, applied at the start of the next frame.
    void Down(Vector2 p) { input->Inject(InputEvent::MouseDown(p)); }
    void Move(Vector2 p) { input->Inject(InputEvent::MouseMove(p)); }
    void Up(Vector2 p) { input->Inject(InputEvent::MouseUp(p)); }
    /// Finger down at `from`, one frame, moved to `to`, one frame: the aim stands, not released.
    void Drag(Vector2 from, Vector2 to);
    /// A valid downward aim released: the volley starts in the frame this runs last.
    void AimAndRelease(Vector2 from = {270, 600}, Vector2 to = {270, 500});
    /// Runs frames until the volley has ended (at most `limit`).
    void FinishVolley(int limit = 600);

    std::vector<Ball*> BallsInPlay() const;
    /// Puts a ball at a world point with no speed, as if it had come there by itself.
    static void PlaceBall(Ball& ball, Vector2 at, bool touched);
    bool LauncherBallShown() const { return MainBall::instance()->gameObject().activeSelf(); }
    Vector3 LauncherPosition() const { return Pointer::instance()->transform().position(); }

    InputModule* input = nullptr;
    GameManager* game = nullptr;
    DragHandler* drag = nullptr;
    ShootHandler* shoot = nullptr;
};

}  // namespace bs::test
