#include <cmath>
#include <string>

#include "shooting/shooting_fixture.h"

namespace bs::test {
namespace {

// Launcher angle in (-180, 180], counter-clockwise positive.
float SignedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

float LauncherAngle() { return SignedAngle(Pointer::instance()->transform().rotation()); }
const float kLimitDegrees = 2.0f * std::asin(0.65f) / kDegToRad;  // about 81.08

using AimingTest = ShootingTest;

TEST_F(AimingTest, DragKeepsStartCurrentAndLastFramePoints) {
    Down({100, 800});
    Frame();
    EXPECT_TRUE(drag->isDragging);
    EXPECT_EQ(drag->startTouchPoint, (Vector2{100, 800}));
    EXPECT_EQ(drag->currentTouchPoint, (Vector2{100, 800}));
    EXPECT_EQ(drag->lastFrameTouchPoint, (Vector2{100, 800}));
    EXPECT_FLOAT_EQ(drag->DistanceBetweenStartTouchPointAndCurrentTouchPoint(), 0);

    Move({130, 760});
    Frame();
    EXPECT_EQ(drag->lastFrameTouchPoint, (Vector2{100, 800}));
    EXPECT_EQ(drag->currentTouchPoint, (Vector2{130, 760}));
    EXPECT_FLOAT_EQ(drag->DistanceBetweenStartTouchPointAndCurrentTouchPoint(), 50);
    EXPECT_FLOAT_EQ(drag->DistanceBetweenLastFrameAndNewFrameMousePositionOnXAxis(), -30);
    EXPECT_TRUE(drag->isDraggingDown());

    Up({130, 760});
    Frame();
    EXPECT_FALSE(drag->isDragging);
    EXPECT_EQ(drag->startTouchPoint, (Vector2{0, 0}));
    EXPECT_EQ(drag->currentTouchPoint, (Vector2{0, 0}));
    EXPECT_EQ(drag->lastFrameTouchPoint, (Vector2{0, 0}));
}

TEST_F(AimingTest, DownAndUpInOneFrameEndsTheDragAtOnce) {
    Down({200, 300});
    Up({200, 300});
    Frame();
    EXPECT_FALSE(drag->isDragging);
    EXPECT_EQ(drag->startTouchPoint, (Vector2{0, 0}));
    EXPECT_EQ(ShootHandler::instance()->isShooting, false);
}

TEST_F(AimingTest, OutsideTheGameStateTheDragFieldsStandStill) {
    Drag({270, 600}, {250, 550});
    game->gameState = GameState::gameover;
    Move({100, 100});
    Up({100, 100});
    Frames(2);
    EXPECT_TRUE(drag->isDragging);
    EXPECT_EQ(drag->currentTouchPoint, (Vector2{250, 550}));
    EXPECT_EQ(drag->startTouchPoint, (Vector2{270, 600}));
}

TEST_F(AimingTest, LauncherHoldsItsAngleWhileTheDragIsFrozenOutsideTheGame) {
    Drag({270, 600}, {290, 550});
    const float angle = LauncherAngle();
    ASSERT_NEAR(angle, 6, 1e-3f);
    game->gameState = GameState::gameover;
    Frames(30);
    EXPECT_NEAR(LauncherAngle(), angle, 1e-3f);
}

TEST_F(AimingTest, BallsInPlayBlockTheDragAndAHeldFingerDoesNotRestartIt) {
    Drag({270, 600}, {270, 500});
    Instantiate(*MainBall::instance()->launcherBall(), {0, 0, 0}, 0, &BallsContainer::instance()->transform());
    Frame();
    EXPECT_FALSE(drag->isDragging);
    EXPECT_EQ(drag->startTouchPoint, (Vector2{270, 600})) << "the points keep their values";

    DestroyImmediate(&BallsContainer::instance()->transform().GetChild(0).gameObject());
    Move({270, 400});
    Frames(2);
    EXPECT_FALSE(drag->isDragging) << "the finger was already down: a new touch is needed";
    EXPECT_FALSE(Arrow::instance()->isShowing);
}

// Which markers a drag shows, by its movement and the two thresholds.
struct AimCase {
    const char* name;
    Vector2 move;  // from the start point, pixels
    float arrowThreshold, markerThreshold;
    bool arrow, marker, helpLineSized;
};

class AimThresholdTest : public ShootingTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimThresholdTest, ShowsOnlyWhatTheDragQualifiesFor) {
    const AimCase& c = GetParam();
    Arrow::instance()->dragSensibility = c.arrowThreshold;
    TouchPoint::instance()->dragSensibility = c.markerThreshold;
    Drag({270, 600}, Vector2{270, 600} + c.move);
    EXPECT_EQ(Arrow::instance()->isShowing, c.arrow);
    EXPECT_EQ(TouchPoint::instance()->isShowing, c.marker);
    float helpScale = HelpLine::instance()->transform().localScale().x;
    if (c.helpLineSized) EXPECT_NEAR(helpScale, c.move.magnitude() * 0.1f, 1e-4f);
    else EXPECT_FLOAT_EQ(helpScale, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AimThresholdTest,
    ::testing::Values(AimCase{"tap", {0, 0}, 0.1f, 0.1f, false, false, false},
                      AimCase{"level", {40, 0}, 0.1f, 0.1f, false, false, false},
                      AimCase{"upward", {10, 30}, 0.1f, 0.1f, false, false, false},
                      AimCase{"shorterThanBoth", {0, -0.05f}, 0.1f, 0.1f, false, false, true},
                      AimCase{"downward", {-20, -50}, 0.1f, 0.1f, true, true, true},
                      AimCase{"onlyPastTheMarker", {0, -2}, 5, 0.1f, false, true, true},
                      AimCase{"onlyPastTheArrow", {0, -2}, 0.1f, 5, true, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AimingTest, ArrowGrowsToFullSizeAndVanishesAtOnceOnRelease) {
    Drag({270, 600}, {270, 500});
    Frames(40);  // sqrt(2) / 2.5 s is about 34 frames
    EXPECT_EQ(Arrow::instance()->transform().localScale().xy(), (Vector2{1, 1}));
    Up({270, 500});
    Frame();
    EXPECT_FALSE(Arrow::instance()->isShowing);
    EXPECT_EQ(Arrow::instance()->transform().localScale().xy(), (Vector2{0, 0}));
}

TEST_F(AimingTest, DragBackAboveTheStartShrinksArrowAndMarkerButKeepsTheHelpLine) {
    Drag({270, 600}, {270, 540});
    Frames(10);
    float helpScale = HelpLine::instance()->transform().localScale().x;
    EXPECT_NEAR(helpScale, 6, 1e-4f);
    Vector2 arrowScale = Arrow::instance()->transform().localScale().xy();

    Move({270, 650});
    Frames(3);
    EXPECT_FALSE(Arrow::instance()->isShowing);
    EXPECT_FALSE(TouchPoint::instance()->isShowing);
    EXPECT_LT(Arrow::instance()->transform().localScale().x, arrowScale.x);
    EXPECT_FLOAT_EQ(HelpLine::instance()->transform().localScale().x, helpScale);
}

TEST_F(AimingTest, MarkerIsPlacedOncePerDragWhereTheDragFirstBecameValid) {
    Vector3 depth = TouchPoint::instance()->originalPosition;
    Down({300, 700});
    Frame();
    Move({300, 650});
    Frame();
    Vector3 expected = Camera::main()->ScreenToWorldPoint({300, 650, 0});
    Vector3 placed = TouchPoint::instance()->transform().position();
    EXPECT_NEAR(placed.x, expected.x, 1e-4f);
    EXPECT_NEAR(placed.y, expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(placed.z, depth.z);

    Move({200, 600});  // follows nothing
    Frame();
    Move({200, 750});  // above the start: hides
    Frame();
    EXPECT_FALSE(TouchPoint::instance()->isShowing);
    Move({100, 500});  // valid again: shows where it was
    Frame();
    EXPECT_TRUE(TouchPoint::instance()->isShowing);
    EXPECT_EQ(TouchPoint::instance()->transform().position(), placed);

    Move({100, 900});  // cancel the aim, so the release fires nothing
    Frame();
    Up({100, 900});
    Frame();
    EXPECT_FALSE(TouchPoint::instance()->isShowing);
    EXPECT_TRUE(TouchPoint::instance()->canSetNewTouchPoint);
    Drag({400, 800}, {400, 700});
    Vector3 second = Camera::main()->ScreenToWorldPoint({400, 700, 0});
    EXPECT_NEAR(TouchPoint::instance()->transform().position().x, second.x, 1e-4f) << "a new drag places it again";
}

// Finger moving right turns the launcher counter-clockwise, left clockwise; both stop short of
// the limit and turn back at once.
class LauncherLimitTest : public ShootingTest, public ::testing::WithParamInterface<float> {};

TEST_P(LauncherLimitTest, StopsAtTheLimitAndTurnsBackAtOnce) {
    const float side = GetParam();
    const float step = 10 * side;  // pixels per frame: 3 degrees
    Vector2 at{side > 0 ? 60.0f : 480.0f, 800};
    Down(at);
    Frame();
    for (int i = 0; i < 40; ++i) {
        at.x += step;
        at.y -= 1;
        Move(at);
        Frame();
    }
    float angle = LauncherAngle();
    EXPECT_GT(angle * side, kLimitDegrees - 3.01f);
    EXPECT_LT(angle * side, kLimitDegrees);
    EXPECT_NEAR(SignedAngle(Pointer::instance()->lastRotation.zDegrees()), angle, 1e-3f);

    at.x -= step;
    Move(at);
    Frame();
    EXPECT_NEAR(LauncherAngle(), angle - 3 * side, 1e-3f);

    float aimed = LauncherAngle();
    Up(at);
    Frame();
    EXPECT_FLOAT_EQ(LauncherAngle(), 0) << "between drags the launcher points up";
    EXPECT_NEAR(SignedAngle(Pointer::instance()->lastRotation.zDegrees()), aimed, 1e-3f) << "the aim is kept";
}

INSTANTIATE_TEST_SUITE_P(BothSides, LauncherLimitTest, ::testing::Values(1.0f, -1.0f),
                         [](const auto& p) { return p.param > 0 ? "Right" : "Left"; });

// One frame's jump of the finger never swings the launcher past the limit, on either side.
struct JumpCase {
    float pixels;
    float angle;
};

class LauncherJumpTest : public ShootingTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(LauncherJumpTest, OneFrameJumpStaysWithinTheLimit) {
    const JumpCase& c = GetParam();
    Vector2 from{270 - c.pixels / 2, 800};
    Drag(from, {from.x + c.pixels, 790});
    EXPECT_NEAR(LauncherAngle(), c.angle, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherJumpTest,
                         ::testing::Values(JumpCase{200, 60}, JumpCase{-200, -60}, JumpCase{400, 0},
                                           JumpCase{-400, 0}),
                         [](const auto& p) {
                             return std::string(p.param.pixels > 0 ? "Right" : "Left") +
                                    std::to_string(static_cast<int>(std::abs(p.param.pixels)));
                         });

// The help line fades with the score: base alpha 0.8 at 0, half at half the threshold (10).
struct FadeCase {
    int score;
    float alpha;
};

class HelpLineFadeTest : public ShootingTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(HelpLineFadeTest, AlphaFollowsTheScore) {
    ScoreHandler::instance()->score = GetParam().score;
    Frame();
    Color c = HelpLine::instance()->spriteRenderer->color;
    EXPECT_NEAR(c.a, GetParam().alpha, 1e-5f);
    EXPECT_NEAR(c.r, 0.2f, 1e-5f);
    EXPECT_NEAR(c.g, 0.6f, 1e-5f);
    EXPECT_NEAR(c.b, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Scores, HelpLineFadeTest,
                         ::testing::Values(FadeCase{0, 0.8f}, FadeCase{5, 0.4f}, FadeCase{10, 0}, FadeCase{25, 0}),
                         [](const auto& p) { return "Score" + std::to_string(p.param.score); });

}  // namespace
}  // namespace bs::test
