#include <cmath>

#include "playfield/rows_generator.h"
#include "shooting/shooting_fixture.h"

namespace bs::test {
namespace {

using VolleyTest = ShootingTest;

int BallCount() { return BallsContainer::instance()->childCount(); }

// What stands at the moment of release, and whether the volley starts.
enum class Release { validAim, cancelledAim, notInGame, ballInPlay };
struct FireCase {
    const char* name;
    Release release;
    bool fires;
};

class FireCheckTest : public ShootingTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireCheckTest, FiresOnlyOnAValidAimInGameWithNoBallInPlay) {
    const FireCase& c = GetParam();
    Drag({270, 600}, {270, 500});
    ASSERT_TRUE(Arrow::instance()->isShowing);
    if (c.release == Release::cancelledAim) {
        Move({270, 650});
        Frame();
    }
    if (c.release == Release::notInGame) game->gameState = GameState::menu;
    if (c.release == Release::ballInPlay)
        Instantiate(*MainBall::instance()->launcherBall(), {0, 3, 0}, 0, &BallsContainer::instance()->transform());
    Up({270, 500});
    Frame();
    EXPECT_EQ(shoot->isShooting, c.fires);
    EXPECT_EQ(BallCount(), c.fires ? 1 : (c.release == Release::ballInPlay ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, FireCheckTest,
                         ::testing::Values(FireCase{"validAim", Release::validAim, true},
                                           FireCase{"cancelledAim", Release::cancelledAim, false},
                                           FireCase{"notInGame", Release::notInGame, false},
                                           FireCase{"ballInPlay", Release::ballInPlay, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(VolleyTest, ReleaseFiresOnlyWhenTheArrowShowedBeforeItsOwnStep) {
    // The aim becomes valid in the release frame itself: the arrow never showed, nothing fires.
    Down({270, 600});
    Frame();
    Move({270, 500});
    Up({270, 500});
    Frame();
    EXPECT_FALSE(shoot->isShooting);
    EXPECT_EQ(BallCount(), 0);

    // Shown in the frame before: the release frame fires although the arrow's step clears it.
    AimAndRelease();
    EXPECT_TRUE(shoot->isShooting);
    EXPECT_FALSE(Arrow::instance()->isShowing);
    EXPECT_EQ(BallCount(), 1);
}

TEST_F(VolleyTest, SingleBallHidesTheLauncherBallOneShootRatioAfterRelease) {
    AimAndRelease();
    const double released = engine->time();
    EXPECT_TRUE(LauncherBallShown());
    while (LauncherBallShown() && engine->time() - released < 1) Frame();
    EXPECT_NEAR(engine->time() - released, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(shoot->isShooting);
}

TEST_F(VolleyTest, BallsLeaveOneShootRatioApartAlongTheAim) {
    shoot->ammos = 3;
    Drag({270, 600}, {300, 500});  // finger right 30 px: 9 degrees counter-clockwise
    const float aim = Pointer::instance()->lastRotation.zDegrees();
    ASSERT_NEAR(aim, 9, 1e-3f);
    Up({300, 500});
    Frame();
    const double released = engine->time();
    std::vector<double> leftAt{0};
    EXPECT_EQ(shoot->ballsToShoot, 2);
    while (shoot->isShooting && engine->time() - released < 1) {
        int before = BallCount();
        Frame();
        if (BallCount() > before) leftAt.push_back(engine->time() - released);
    }
    const double volleyEnd = engine->time() - released;
    ASSERT_EQ(leftAt.size(), 3u);
    EXPECT_NEAR(leftAt[1], 0.1, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(leftAt[2], 0.2, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(volleyEnd, 0.3, 1.0 / 60 + 1e-6);
    EXPECT_EQ(shoot->ballsToShoot, 0);

    // Launch speed is force × step ÷ mass (400 / 60 / 1), along (-sin a, cos a).
    const float a = aim * kDegToRad;
    for (Ball* ball : BallsInPlay()) {
        Vector2 v = ball->rigidBody->velocity();
        EXPECT_NEAR(v.magnitude(), 400.0f / 60.0f, 1e-2f);
        EXPECT_NEAR(v.x / v.magnitude(), -std::sin(a), 1e-4f);
        EXPECT_NEAR(v.y / v.magnitude(), std::cos(a), 1e-4f);
    }
}

TEST_F(VolleyTest, ExtraBallCollectedWhileFiringLengthensThatVolleyAndTheCountNeverShowsANegativeNumber) {
    AvailableBallsText& text = *AvailableBallsText::instance();
    shoot->ammos = 2;
    AimAndRelease();
    shoot->ammos += 1;  // as a +1 pickup does
    while (shoot->isShooting) {
        Frame();
        EXPECT_EQ(text.text->text.find('-'), std::string::npos) << text.text->text;
    }
    EXPECT_EQ(BallCount(), 3);
    EXPECT_EQ(shoot->ballsToShoot, -1) << "the count itself goes below 0";
    EXPECT_EQ(text.text->text, "x0");
}

TEST_F(VolleyTest, BallBackDuringTheVolleyFliesToTheLauncherAndIsNoFirstBall) {
    shoot->ammos = 3;
    AimAndRelease();
    Frame();
    Ball* early = BallsInPlay().at(0);
    PlaceBall(*early, {2, -6.5f}, true);
    const Vector3 launcher = LauncherPosition();
    Frame();
    EXPECT_TRUE(early->returningToPointer);
    EXPECT_FALSE(BottomBound::instance()->firstBallReturnedToPointer);
    Ref<Ball> watched = early;
    for (int i = 0; i < 60 && watched; ++i) Frame();
    EXPECT_FALSE(watched) << "removed at the launcher";
    EXPECT_EQ(LauncherPosition(), launcher);
    EXPECT_FALSE(BottomBound::instance()->firstBallReturnedToPointer);
}

TEST_F(VolleyTest, BallPushedOnItsWayHomeStillLandsOnTheLauncher) {
    shoot->ammos = 3;
    AimAndRelease();
    Frame();
    Ball* early = BallsInPlay().at(0);
    PlaceBall(*early, {2, -6.5f}, true);
    Frame();
    ASSERT_TRUE(early->returningToPointer);
    // What a bounce pickup crossed on the way does: a fresh push faster than the flight home.
    early->rigidBody->setVelocity({0, 0});
    early->rigidBody->AddForce(Vector2{1, -0.1f} * early->velocity);
    Ref<Ball> watched = early;
    for (int i = 0; i < 120 && watched; ++i) Frame();
    EXPECT_FALSE(watched) << "removed at the launcher";
}

TEST_F(VolleyTest, OneFirstBallPerTurnAndTheLauncherSlidesExactlyToIt) {
    shoot->ammos = 2;
    AimAndRelease();
    FinishVolley();
    std::vector<Ball*> balls = BallsInPlay();
    ASSERT_EQ(balls.size(), 2u);
    PlaceBall(*balls[0], {2.37f, -6.5f}, true);
    PlaceBall(*balls[1], {-2.11f, -6.5f}, true);
    const Vector3 before = LauncherPosition();
    Frame();
    EXPECT_TRUE(BottomBound::instance()->firstBallReturnedToPointer);
    EXPECT_TRUE(balls[0]->returningToPointer && balls[1]->returningToPointer);
    // The launcher heads for the first ball; the other ball heads for the launcher.
    const bool firstIsRight = LauncherPosition().x > before.x;
    Ball* first = firstIsRight ? balls[0] : balls[1];
    const float firstX = first->position().x;
    Ref<Ball> other = firstIsRight ? balls[1] : balls[0];
    Frame();
    EXPECT_NEAR(first->position().x, firstX, 1e-6f) << "the first ball waits where it stopped";
    EXPECT_LT(std::abs(other->position().x - LauncherPosition().x), 2.11f + 2.37f);

    for (int i = 0; i < 120 && BallCount() > 0; ++i) Frame();
    ASSERT_EQ(BallCount(), 0);
    // The slide ends on the ball exactly: nothing is left over but float rounding.
    EXPECT_NEAR(LauncherPosition().x, firstX, 1e-5f);
    EXPECT_NEAR(LauncherPosition().y, before.y, 1e-5f);
    EXPECT_TRUE(LauncherBallShown());
    Vector3 body = Character::instance()->transform().position();
    EXPECT_NEAR(body.x, firstX, 1e-5f);
    EXPECT_NEAR(body.y, -6.4f, 1e-5f);
    EXPECT_NEAR(body.z, 1, 1e-6f);
    Frame();
    EXPECT_FALSE(BottomBound::instance()->firstBallReturnedToPointer) << "cleared once the container is empty";
}

TEST_F(VolleyTest, FifteenWallOnlyContactsCallOneBouncePickupAtTheBallsHeight) {
    shoot->ammos = 2;
    AimAndRelease();
    FinishVolley();
    std::vector<Ball*> balls = BallsInPlay();
    ASSERT_EQ(balls.size(), 2u);
    GameObject* wall = GameObject::Find("LeftWall");
    GameObject* brick = &GameObject::Create("Brick");
    Collision2D wallHit;
    wallHit.gameObject = wall;
    Collision2D brickHit;
    brickHit.gameObject = brick;
    Transform& rows = RowsGenerator::instance()->transform();

    balls[1]->boundOnlyHits = 7;
    for (int i = 0; i < 10; ++i) balls[0]->OnChildCollisionEnter2D(wallHit);
    balls[0]->OnChildCollisionEnter2D(brickHit);
    EXPECT_EQ(balls[0]->boundOnlyHits, 0) << "a brick contact starts the count again";
    for (int i = 0; i < 14; ++i) balls[0]->OnChildCollisionEnter2D(wallHit);
    EXPECT_EQ(rows.childCount(), 0);

    const float height = balls[0]->position().y;
    balls[0]->OnChildCollisionEnter2D(wallHit);
    ASSERT_EQ(rows.childCount(), 1);
    Transform& row = rows.GetChild(0);
    ASSERT_EQ(row.childCount(), 1);
    Vector3 pickup = row.GetChild(0).position();
    EXPECT_NEAR(pickup.x, 0, 1e-5f);
    EXPECT_NEAR(pickup.y, height, 1e-5f);
    EXPECT_EQ(balls[0]->boundOnlyHits, 0);
    EXPECT_EQ(balls[1]->boundOnlyHits, 0) << "every ball's count is reset";
    EXPECT_TRUE(balls[0]->collidedWithSomething);
}

TEST_F(VolleyTest, CountTextCountsDownSquashesAndRegrowsWithTheNewAmmos) {
    AvailableBallsText& text = *AvailableBallsText::instance();
    Frame();
    EXPECT_EQ(text.text->text, "x1");
    shoot->ammos = 3;
    Frame();
    EXPECT_EQ(text.text->text, "x3");

    AimAndRelease();
    EXPECT_EQ(text.text->text, "x2");
    std::vector<std::string> seen{text.text->text};
    while (shoot->isShooting) {
        Frame();
        if (seen.back() != text.text->text) seen.push_back(text.text->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"x2", "x1", "x0"}));
    EXPECT_TRUE(text.isHidden);
    for (Ball* ball : BallsInPlay()) PlaceBall(*ball, {0, 0}, false);  // parked in the air
    Frames(200);  // 1 / 0.4 s to squash
    EXPECT_EQ(text.transform().localScale().xy(), (Vector2{1, 0}));
    EXPECT_EQ(text.text->text, "x0");

    shoot->ammos = 4;
    BallsContainer::instance()->Reset();
    Frames(200);
    EXPECT_FALSE(text.isHidden);
    EXPECT_EQ(text.text->text, "x4");
    EXPECT_EQ(text.transform().localScale().xy(), (Vector2{1, 1}));
}

TEST_F(VolleyTest, CountTextRegrowsWhenTheBallsAreHomeBeforeItHasSquashed) {
    AvailableBallsText& text = *AvailableBallsText::instance();
    AimAndRelease();
    FinishVolley();
    Frames(30);  // part-way through the squash
    ASSERT_GT(text.transform().localScale().y, 0.1f);
    BallsContainer::instance()->Reset();
    Frames(200);
    EXPECT_EQ(text.transform().localScale().xy(), (Vector2{1, 1}));
    EXPECT_EQ(text.routineCount(), 0);
}

TEST_F(VolleyTest, CountTextSquashesAgainWhenTheNextVolleyEndsWhileItRegrows) {
    AvailableBallsText& text = *AvailableBallsText::instance();
    AimAndRelease();
    FinishVolley();
    for (Ball* ball : BallsInPlay()) PlaceBall(*ball, {0, 0}, false);
    Frames(200);
    ASSERT_NEAR(text.transform().localScale().y, 0.0f, 1e-5f);
    BallsContainer::instance()->Reset();
    Frames(20);  // part-way back up
    ASSERT_GT(text.transform().localScale().y, 0.05f);
    ASSERT_LT(text.transform().localScale().y, 0.5f);

    AimAndRelease();
    FinishVolley();
    for (Ball* ball : BallsInPlay()) PlaceBall(*ball, {0, 0}, false);
    Frames(200);
    EXPECT_NEAR(text.transform().localScale().y, 0.0f, 1e-5f) << "flat again while the balls are out";
    BallsContainer::instance()->Reset();
    Frames(200);
    EXPECT_NEAR(text.transform().localScale().y, 1.0f, 1e-5f);
    EXPECT_EQ(text.routineCount(), 0);
}

TEST_F(VolleyTest, ResetDuringAVolleyEndsItAndClearsTheBalls) {
    shoot->ammos = 3;
    AimAndRelease();
    Frames(7);
    ASSERT_EQ(BallCount(), 2);
    BottomBound::instance()->firstBallReturnedToPointer = false;
    Character::instance()->HideBallSprite();
    game->ResetGame();
    EXPECT_EQ(shoot->ammos, 1);
    EXPECT_FALSE(shoot->isShooting);
    EXPECT_TRUE(LauncherBallShown());
    Frame();
    EXPECT_EQ(BallCount(), 0) << "gone at the end of the frame";
    Frames(30);
    EXPECT_EQ(BallCount(), 0) << "no further ball is fired";
    EXPECT_TRUE(LauncherBallShown());
}

TEST_F(VolleyTest, UntouchedBallBelowTheLauncherAfterTheVolleyStillEndsTheTurn) {
    shoot->ammos = 2;
    AimAndRelease();
    Frame();
    Ball* ball = BallsInPlay().at(0);
    PlaceBall(*ball, {1.5f, -6.5f}, false);
    Frames(2);
    EXPECT_FALSE(ball->returningToPointer) << "while firing an untouched ball is left alone";
    FinishVolley();
    PlaceBall(*BallsInPlay().at(1), {0, 0}, false);  // the other one stays in the air
    Frame();
    EXPECT_TRUE(ball->returningToPointer);
    EXPECT_TRUE(BottomBound::instance()->firstBallReturnedToPointer);
    Ref<Ball> watched = ball;
    for (int i = 0; i < 60 && watched; ++i) Frame();
    EXPECT_FALSE(watched);
    EXPECT_NEAR(LauncherPosition().x, 1.5f, 1e-5f);

    // Once a first ball is chosen, an untouched one flies home like the others.
    Ball* last = BallsInPlay().at(0);
    BottomBound::instance()->firstBallReturnedToPointer = true;
    PlaceBall(*last, {-1, -6.5f}, false);
    for (int i = 0; i < 120 && BallCount() > 0; ++i) Frame();
    EXPECT_EQ(BallCount(), 0);
    EXPECT_TRUE(LauncherBallShown());
}

// Every ball home before the volley's last wait ends: no first ball, yet the launcher ball
// must show again for the next turn.
struct EarlyReturnCase {
    const char* name;
    Vector2 placed;
    bool hiddenAtVolleyEnd;
};

class EarlyReturnTest : public ShootingTest, public ::testing::WithParamInterface<EarlyReturnCase> {};

TEST_P(EarlyReturnTest, LauncherBallShowsAgainWithoutAFirstBall) {
    const EarlyReturnCase& c = GetParam();
    AimAndRelease();
    Frame();
    PlaceBall(*BallsInPlay().at(0), c.placed, true);
    FinishVolley();
    EXPECT_EQ(LauncherBallShown(), !c.hiddenAtVolleyEnd);
    for (int i = 0; i < 120 && BallCount() > 0; ++i) Frame();
    ASSERT_EQ(BallCount(), 0);
    Frame();
    EXPECT_TRUE(LauncherBallShown());
    EXPECT_FALSE(BottomBound::instance()->firstBallReturnedToPointer);
    EXPECT_NEAR(LauncherPosition().x, 0, 1e-6f) << "no first ball: the launcher stays";
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlyReturnTest,
                         ::testing::Values(EarlyReturnCase{"homeBeforeTheEnd", {0.02f, -6.05f}, false},
                                           EarlyReturnCase{"stillFlyingHome", {3, -6.5f}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// A ball falling onto the bottom wall with the launcher just above the wall: whichever moment
// of a step the touch comes at, the rest of that step bounces the ball back above the launcher
// before the return watch looks. It must come home where it touched all the same, unless the
// wall lies above the launcher (as on a board whose launcher is moved out of the way).
struct LandingCase {
    const char* name;
    float launcherY;
    float dropFrom;  // the ball's height when it starts to fall, 12 units/s straight down
    bool home;
};

class LandingTest : public ShootingTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, ATouchBelowTheLauncherBringsTheBallHomeWhereItTouched) {
    const LandingCase& c = GetParam();
    Transform& launcher = Pointer::instance()->transform();
    launcher.setPosition({0, c.launcherY, 0});
    AimAndRelease();
    FinishVolley();
    Ball* ball = BallsInPlay().at(0);
    PlaceBall(*ball, {1.2f, c.dropFrom}, true);
    ball->rigidBody->setVelocity({0, -12});
    Ref<Ball> watched = ball;
    // The wall's top is at -7.5 and the ball's radius 0.1: it touches with its centre at -7.4.
    for (int i = 0; i < 30 && watched && !watched->returningToPointer; ++i) Frame();
    if (!c.home) {
        ASSERT_TRUE(watched);
        EXPECT_FALSE(watched->returningToPointer);
        EXPECT_FALSE(watched->landed);
        EXPECT_GT(watched->rigidBody->velocity().y, 0) << "bounced off the wall and flies on";
        return;
    }
    ASSERT_TRUE(watched && watched->returningToPointer) << "never came home";
    EXPECT_TRUE(watched->landed);
    EXPECT_TRUE(BottomBound::instance()->firstBallReturnedToPointer) << "the first ball after the volley";
    EXPECT_NEAR(watched->position().x, 1.2f, 1e-5f);
    EXPECT_NEAR(watched->position().y, -7.4f, 1e-4f) << "stopped where it touched";
    for (int i = 0; i < 120 && watched; ++i) Frame();
    EXPECT_FALSE(watched) << "removed once the launcher reached it";
    EXPECT_NEAR(LauncherPosition().x, 1.2f, 1e-5f);
    EXPECT_NEAR(LauncherPosition().y, c.launcherY, 1e-5f);
}

// 12 units/s is 0.2 units a step: the drops put the touch at different moments of a step.
INSTANTIATE_TEST_SUITE_P(Cases, LandingTest,
                         ::testing::Values(LandingCase{"touchEarlyInTheStep", -7.35f, -6.21f, true},
                                           LandingCase{"touchMidStep", -7.35f, -6.25f, true},
                                           LandingCase{"touchLateInTheStep", -7.35f, -6.29f, true},
                                           LandingCase{"wallAboveTheLauncher", -9.0f, -6.25f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(VolleyTest, ThroughPhysicsABallBouncesOffTheWallsAndComesHome) {
    Drag({270, 600}, {300, 500});
    Up({300, 500});
    Frame();
    Ref<Ball> ball = BallsInPlay().at(0);
    bool touched = false;
    for (int i = 0; i < 60 * 30 && BallCount() > 0; ++i) {
        Frame();
        if (ball && ball->collidedWithSomething) touched = true;
    }
    EXPECT_TRUE(touched);
    EXPECT_EQ(BallCount(), 0) << "the turn ended";
    EXPECT_TRUE(LauncherBallShown());
    EXPECT_NE(LauncherPosition().x, 0) << "the launcher moved to where the ball came down";
    EXPECT_NEAR(LauncherPosition().y, -6, 1e-5f);
}

}  // namespace
}  // namespace bs::test
