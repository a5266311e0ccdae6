// The ball stepper on its own: sweeps against boxes and circles (faces, corners, turned boxes),
// several impacts in one step without ever ending inside a collider, triggers thinner than a
// step, overlaps made by placing, the order of contacts, and the same results on any number of
// threads.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/sweep/ball_stepper.h"
#include "platform/sweep/obstacle.h"
#include "platform/sweep/obstacle_grid.h"

namespace bs::test {
namespace {

using sweep::BallStepper;
using sweep::Obstacle;
using sweep::ObstacleGrid;
using sweep::SweptBall;
using sweep::SweptContact;

constexpr float kRadius = 0.09f;
constexpr float kStep = 1.0f / 60.0f;

Obstacle Box(Vector2 center, Vector2 size, float degrees = 0, bool trigger = false) {
    Obstacle o;
    o.kind = Obstacle::Kind::Box;
    o.center = center;
    o.half = size * 0.5f;
    o.axis = {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
    o.trigger = trigger;
    o.restitution = 1;
    return o;
}

Obstacle Circle(Vector2 center, float radius) {
    Obstacle o;
    o.kind = Obstacle::Kind::Circle;
    o.center = center;
    o.radius = radius;
    o.restitution = 1;
    return o;
}

SweptBall Ball(Vector2 at, Vector2 velocity) {
    SweptBall b;
    b.center = at;
    b.velocity = velocity;
    b.radius = kRadius;
    b.gravityScale = 0;
    return b;
}

/// Obstacles with ids, a grid over them and a stepper.
struct Scene {
    std::vector<std::unique_ptr<Obstacle>> obstacles;
    ObstacleGrid grid;
    BallStepper stepper;
    std::vector<SweptContact> contacts;

    Obstacle& Add(Obstacle o) {
        o.id = static_cast<uint32_t>(obstacles.size() + 1);
        obstacles.push_back(std::make_unique<Obstacle>(o));
        return *obstacles.back();
    }
    void Bin() {
        std::vector<const Obstacle*> all;
        for (auto& o : obstacles) all.push_back(o.get());
        grid.Build(all, kStep);
    }
    void Step() {
        contacts.clear();
        stepper.Step(kStep, {0, 0}, 0.01f, grid, contacts);
    }
    /// Four walls of thickness 1 around [-w/2, w/2] × [-h/2, h/2].
    void Walls(float w, float h) {
        Add(Box({-(w + 1) / 2, 0}, {1, h + 2}));
        Add(Box({(w + 1) / 2, 0}, {1, h + 2}));
        Add(Box({0, -(h + 1) / 2}, {w + 2, 1}));
        Add(Box({0, (h + 1) / 2}, {w + 2, 1}));
    }
};

float Angle(Vector2 v) { return std::atan2(v.y, v.x) / kDegToRad; }

// ---- the sweep itself ------------------------------------------------------------------

struct SweepCase {
    const char* name;
    Obstacle obstacle;
    Vector2 from, travel;
    bool hits;
    float t;           // fraction of the travel at the touch
    float normalAngle;  // degrees, from the obstacle toward the ball
};

class SweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, TouchesAtTheExactTimeWithTheNormalOfTheContactPoint) {
    const SweepCase& c = GetParam();
    float t = -1;
    Vector2 n;
    ASSERT_EQ(c.obstacle.Sweep(c.from, c.travel, kRadius, t, n), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(t, c.t, 1e-4f);
    EXPECT_NEAR(n.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(std::remainder(Angle(n) - c.normalAngle, 360.0f), 0, 0.05f);
    // Exactly touching there: the circle's centre is a radius from the shape.
    Vector2 at = c.from + c.travel * t, m;
    EXPECT_NEAR(c.obstacle.Separation(at, kRadius, m), 0, 1e-5f);
}

// A unit box at the origin; the ball starts to its lower left or left.
const float kCornerT = (0.5f - kRadius / std::sqrt(2.0f)) / 1.5f;  // along (1, 1) from (-1, -1) to the corner's disc

INSTANTIATE_TEST_SUITE_P(
    Table, SweepTest,
    ::testing::Values(
        SweepCase{"Face", Box({0, 0}, {1, 1}), {-2, 0}, {2, 0}, true, (1.5f - kRadius) / 2, 180},
        SweepCase{"Corner", Box({0, 0}, {1, 1}), {-1, -1}, {1.5f, 1.5f}, true, kCornerT, -135},
        SweepCase{"PastTheCorner", Box({0, 0}, {1, 1}), {-1, -0.5f - kRadius - 0.01f}, {2, 0}, false, 0, 0},
        SweepCase{"ShortOfIt", Box({0, 0}, {1, 1}), {-2, 0}, {1, 0}, false, 0, 0},
        SweepCase{"AwayFromIt", Box({0, 0}, {1, 1}), {-2, 0}, {-1, 0}, false, 0, 0},
        // A box turned 45°: its corner points at the ball coming from the left.
        SweepCase{"TurnedCorner", Box({0, 0}, {1, 1}, 45), {-2, 0}, {2, 0}, true, (2 - std::sqrt(0.5f) - kRadius) / 2, 180},
        SweepCase{"TurnedFace", Box({0, 0}, {1, 1}, 45), {-1, -1}, {1, 1}, true, (std::sqrt(2.0f) - 0.5f - kRadius) / std::sqrt(2.0f), -135},
        SweepCase{"Circle", Circle({0, 0}, 0.5f), {0, 2}, {0, -2}, true, (1.5f - kRadius) / 2, 90},
        SweepCase{"CircleGlancing", Circle({0, 0}, 0.5f), {-2, 0.5f}, {4, 0}, true, 0.5f - std::sqrt(0.59f * 0.59f - 0.25f) / 4, 180 - std::asin(0.5f / 0.59f) / kDegToRad}),
    [](const ::testing::TestParamInfo<SweepCase>& p) { return std::string(p.param.name); });

// ---- stepping --------------------------------------------------------------------------

TEST(BallStepperTest, SeveralImpactsInOneStepNeverEndInsideAWall) {
    // A corridor 0.3 wide and a ball crossing it four times a step: every impact is found, the
    // speed is kept, and the centre never comes closer than its radius to a wall.
    Scene s;
    s.Walls(0.3f, 6);
    s.Bin();
    s.stepper.Add(Ball({0, -2}, Vector2{60, 3}));
    int mostInOneStep = 0, total = 0;
    for (int i = 0; i < 120; ++i) {
        s.Step();
        const SweptBall& b = s.stepper.at(0);
        ASSERT_LE(std::fabs(b.center.x), 0.15f - kRadius + 1e-4f) << "step " << i;
        ASSERT_LE(std::fabs(b.center.y), 3 - kRadius + 1e-4f) << "step " << i;
        EXPECT_NEAR(b.velocity.magnitude(), Vector2(60, 3).magnitude(), 1e-3f);
        mostInOneStep = std::max(mostInOneStep, static_cast<int>(s.contacts.size()));
        total += static_cast<int>(s.contacts.size());
        float last = -1;
        for (const SweptContact& c : s.contacts) {
            EXPECT_GE(c.time, last) << "contacts come in time order";
            last = c.time;
            EXPECT_LT(c.normal.x * c.relativeVelocity.x + c.normal.y * c.relativeVelocity.y, 0)
                << "moving into the wall before the bounce";
            // On the face of the wall met: a side wall's, or the top's or the bottom's.
            if (std::fabs(c.normal.x) > 0.5f) EXPECT_NEAR(std::fabs(c.point.x), 0.15f, 1e-4f);
            else EXPECT_NEAR(std::fabs(c.point.y), 3, 1e-4f);
        }
    }
    EXPECT_GE(mostInOneStep, 3);
    EXPECT_GT(total, 300);
}

TEST(BallStepperTest, ACornerSendsTheBallAlongTheNormalAtTheContactPoint) {
    Scene s;
    s.Add(Box({0, 0}, {1, 1}));
    s.Bin();
    // Straight up at the lower-left corner, a little inside its edge line: the corner's disc is
    // met off-centre, and the ball leaves to the lower left.
    s.stepper.Add(Ball({-0.55f, -1}, {0, 12}));
    for (int i = 0; i < 30 && s.contacts.empty(); ++i) s.Step();
    ASSERT_EQ(s.contacts.size(), 1u);
    const SweptContact hit = s.contacts[0];
    EXPECT_NEAR(hit.point.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-4f);
    Vector2 n{-0.05f, -std::sqrt(kRadius * kRadius - 0.05f * 0.05f)};
    n = n / kRadius;
    EXPECT_NEAR(hit.normal.x, n.x, 1e-3f);
    EXPECT_NEAR(hit.normal.y, n.y, 1e-3f);
    Vector2 v = s.stepper.at(0).velocity;
    Vector2 reflected = Vector2{0, 12} - n * (2 * (12 * n.y));
    EXPECT_NEAR(v.x, reflected.x, 1e-2f);
    EXPECT_NEAR(v.y, reflected.y, 1e-2f);
}

struct BounceCase {
    const char* name;
    float ball, wall;  // restitutions
    float approach;    // normal speed into the wall, units/s
    float bounced;     // normal speed away from it after the impact
};

class BallBounceTest : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BallBounceTest, TheLargerRestitutionOfTheTwoSendsItBackAlongTheNormal) {
    const BounceCase& c = GetParam();
    Scene s;
    Obstacle wall = Box({1, 0}, {1, 4});  // its face at x = 0.5
    wall.restitution = c.wall;
    s.Add(wall);
    s.Bin();
    // Just short of the face (or touching it, for the slow one), gliding along it at 2 units/s.
    const float gap = c.approach > 1 ? 0.05f : 0;
    SweptBall ball = Ball({0.5f - kRadius - gap, 0}, {c.approach, 2});
    ball.restitution = c.ball;
    s.stepper.Add(ball);
    s.Step();
    ASSERT_EQ(s.contacts.size(), 1u);
    EXPECT_NEAR(s.contacts[0].relativeVelocity.x, c.approach, 1e-4f);
    const SweptBall& after = s.stepper.at(0);
    EXPECT_NEAR(after.velocity.x, -c.bounced, 1e-4f);
    EXPECT_NEAR(after.velocity.y, 2, 1e-4f) << "the tangent is kept";
    EXPECT_LE(after.center.x, 0.5f - kRadius + BallStepper::kContactSlop);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BallBounceTest,
    ::testing::Values(BounceCase{"BallTheBouncier", 0.8f, 0.3f, 6, 4.8f}, BounceCase{"WallTheBouncier", 0.25f, 0.5f, 6, 3},
                      BounceCase{"NeitherBounces", 0, 0, 6, 0}, BounceCase{"Full", 1, 1, 6, 6},
                      // Slower than the threshold (0.01 units/s) even a full bounce only stops it.
                      BounceCase{"BelowTheThreshold", 1, 1, 0.005f, 0}),
    [](const ::testing::TestParamInfo<BounceCase>& p) { return std::string(p.param.name); });

TEST(BallStepperTest, ThinTriggersAreReportedOncePerPassAndPassedThrough) {
    Scene s;
    s.Walls(3, 3);
    // Thinner than a step's travel (0.3 units): found by the sweep, not by where the ball ends.
    Obstacle& line = s.Add(Box({0, 0}, {3, 0.02f}, 0, true));
    Obstacle& pad = s.Add(Box({1, 1}, {0.6f, 0.6f}, 0, true));
    s.Bin();
    s.stepper.Add(Ball({0, -1}, {0, 18}));  // up and down through the line
    s.stepper.Add(Ball({1, 1}, {0, 0}));    // resting inside the pad
    int lineHits = 0, padHits = 0;
    for (int i = 0; i < 20; ++i) {
        s.Step();
        for (const SweptContact& c : s.contacts) {
            EXPECT_TRUE(c.trigger != (c.obstacle->id <= 4)) << "walls collide, the others are triggers";
            if (c.obstacle == &line) ++lineHits;
            if (c.obstacle == &pad) ++padHits;
        }
    }
    // Six units from y = -1: up through it, off the top wall, down through it, off the bottom
    // wall and up to y = -0.64, short of it.
    EXPECT_EQ(lineHits, 2);
    EXPECT_EQ(padHits, 1) << "entered once, then stays inside";
    EXPECT_NEAR(s.stepper.at(0).velocity.magnitude(), 18, 1e-3f);
}

TEST(BallStepperTest, ABallPlacedInsideAColliderIsReportedOnceAndOnlyLeaves) {
    Scene s;
    s.Add(Box({0, 0}, {1, 1}));
    s.Bin();
    // Its centre inside the box's right half, moving left, deeper in: it bounces out to the
    // right and is reported once.
    s.stepper.Add(Ball({0.4f, 0}, {-3, 0}));
    int reports = 0;
    for (int i = 0; i < 30; ++i) {
        s.Step();
        reports += static_cast<int>(s.contacts.size());
        EXPECT_GE(s.stepper.at(0).center.x, 0.4f - 1e-5f) << "never deeper";
    }
    EXPECT_EQ(reports, 1);
    EXPECT_GT(s.stepper.at(0).velocity.x, 0);
    EXPECT_GT(s.stepper.at(0).center.x, 0.5f + kRadius);
}

TEST(BallStepperTest, ContactsAtOneTimeFollowTheBallsArrival) {
    Scene s;
    s.Add(Box({0, 0}, {6, 0.2f}));
    s.Bin();
    // Three balls hitting the same face: the first added and the last at the same instant,
    // the middle one earlier.
    s.stepper.Add(Ball({-1, -0.3f}, {0, 12}));
    s.stepper.Add(Ball({0, -0.25f}, {0, 12}));
    s.stepper.Add(Ball({1, -0.3f}, {0, 12}));
    s.Step();
    ASSERT_EQ(s.contacts.size(), 3u);
    EXPECT_EQ(s.contacts[0].sequence, s.stepper.at(1).sequence);
    EXPECT_LT(s.contacts[0].time, s.contacts[1].time);
    EXPECT_EQ(s.contacts[1].time, s.contacts[2].time);
    EXPECT_EQ(s.contacts[1].sequence, s.stepper.at(0).sequence);
    EXPECT_EQ(s.contacts[2].sequence, s.stepper.at(2).sequence);
}

TEST(BallStepperTest, AnyNumberOfThreadsMovesTheBallsTheSame) {
    auto run = [](int threads) {
        Scene s;
        s.Walls(5.4f, 9.6f);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 7; ++c) s.Add(Box({-2.3f + 0.77f * static_cast<float>(c), 4 - 0.5f * static_cast<float>(r)}, {0.71f, 0.4f}));
        s.Add(Circle({0, -1.5f}, 0.3f));
        s.Bin();
        s.stepper.setThreads(threads);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> x(-2.5f, 2.5f), y(-4.5f, -2.5f), a(0, 6.2831853f);
        for (int i = 0; i < 400; ++i) {
            float angle = a(rng);
            s.stepper.Add(Ball({x(rng), y(rng)}, Vector2{std::cos(angle), std::sin(angle)} * 13.3f));
        }
        std::vector<SweptContact> all;
        for (int i = 0; i < 120; ++i) {
            s.Step();
            all.insert(all.end(), s.contacts.begin(), s.contacts.end());
        }
        std::vector<Vector2> end;
        for (size_t i = 0; i < s.stepper.size(); ++i) end.push_back(s.stepper.at(i).center);
        std::vector<std::pair<uint64_t, uint32_t>> contacts;  // ball, obstacle id, in delivery order
        for (const SweptContact& c : all) contacts.emplace_back(c.sequence, c.obstacle->id);
        return std::pair{end, contacts};
    };
    auto one = run(1);
    ASSERT_GT(one.second.size(), 500u);
    for (int threads : {2, 5}) {
        auto other = run(threads);
        ASSERT_EQ(other.first.size(), one.first.size());
        for (size_t i = 0; i < one.first.size(); ++i) {
            EXPECT_EQ(other.first[i].x, one.first[i].x) << "ball " << i << ", " << threads << " threads";
            EXPECT_EQ(other.first[i].y, one.first[i].y) << "ball " << i << ", " << threads << " threads";
        }
        EXPECT_EQ(other.second, one.second) << threads << " threads";
    }
}

}  // namespace
}  // namespace bs::test
