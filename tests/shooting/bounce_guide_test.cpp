// The bounce guide's path on a fixture board: where a ball-sized circle first touches a wall,
// a brick's face and a brick's corner, and the direction it leaves in.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "shooting/bounce_guide_path.h"

namespace bs::test {
namespace {

constexpr float kRadius = 0.09f;
constexpr float kTolerance = 0.012f;  // Box2D's polygon skin and its cast's target distance

class BounceGuideTest : public ::testing::Test {
protected:
    BounceGuideTest() {
        BuildSettings s;
        s.layers = {"Default", "Ball", "Brick"};
        s.ignoredCollisions = {{"Ball", "Ball"}};
        engine = std::make_unique<Engine>(std::move(s));
        engine->AddModule(std::make_unique<Physics2D>());
        Box("RightWall", {2.75f, 0}, {0.1f, 10}, "Default");
        Box("Brick", {0, 2}, {0.5f, 0.5f}, "Brick");
        Box("Pickup", {0, 1}, {0.5f, 0.5f}, "Brick").GetComponent<BoxCollider2D>()->isTrigger = true;
        Box("OtherBall", {-1, 1}, {0.5f, 0.5f}, "Ball");
        engine->Frame(1.0 / 60.0);  // the fixtures are made in the step
    }
    GameObject& Box(const std::string& name, Vector2 at, Vector2 size, const char* layer) {
        GameObject& o = GameObject::Create(name);
        o.layer = engine->build().LayerIndex(layer);
        o.transform.setLocalPosition(at);
        o.AddComponent<BoxCollider2D>().size = size;
        return o;
    }
    std::optional<BounceGuidePath> Trace(Vector2 from, Vector2 direction, float stretch = 1.5f) {
        float l = std::hypot(direction.x, direction.y);
        return BounceGuidePath::Trace(*Physics2D::instance(), from, {direction.x / l, direction.y / l}, kRadius,
                                      engine->build().LayerIndex("Ball"), 20, stretch);
    }
    std::unique_ptr<Engine> engine;
};

#define EXPECT_VEC_NEAR(v, ex, ey, tol)  \
    do {                                 \
        EXPECT_NEAR((v).x, (ex), (tol)); \
        EXPECT_NEAR((v).y, (ey), (tol)); \
    } while (0)

TEST_F(BounceGuideTest, AWallSendsTheBallBackMirrored) {
    auto path = Trace({1, -1}, {1, 1});
    ASSERT_TRUE(path);
    const float x = 2.7f - kRadius;  // the wall's face less the radius
    EXPECT_VEC_NEAR(path->hit, x, -1 + (x - 1), kTolerance);
    EXPECT_VEC_NEAR(path->normal, -1, 0, 1e-3f);
    EXPECT_VEC_NEAR(path->reflected, -std::sqrt(0.5f), std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(path->firstLength, (x - 1) * std::sqrt(2.0f), kTolerance);
    EXPECT_FLOAT_EQ(path->stretchLength, 1.5f) << "nothing in the way of the stretch";
}

TEST_F(BounceGuideTest, ABrickFaceSendsItBackDownThroughTriggersAndOtherBalls) {
    // Straight up through the pickup's trigger and beside a ball's layer: only the brick counts.
    auto path = Trace({0.1f, -1}, {0, 1});
    ASSERT_TRUE(path);
    EXPECT_VEC_NEAR(path->hit, 0.1f, 1.75f - kRadius, kTolerance);
    EXPECT_VEC_NEAR(path->normal, 0, -1, 1e-3f);
    EXPECT_VEC_NEAR(path->reflected, 0, -1, 1e-3f);
}

TEST_F(BounceGuideTest, ABrickCornerTurnsItAlongTheCornersNormal) {
    // Beside the brick by half a radius: the circle meets the corner, not the face.
    const float x = 0.25f + kRadius / 2;
    auto path = Trace({x, -1}, {0, 1});
    ASSERT_TRUE(path);
    const float y = 1.75f - std::sqrt(kRadius * kRadius - (kRadius / 2) * (kRadius / 2));
    EXPECT_VEC_NEAR(path->hit, x, y, kTolerance);
    // The normal points from the corner to the centre: 30 degrees off the side, here.
    EXPECT_VEC_NEAR(path->normal, 0.5f, -std::sqrt(3.0f) / 2, 0.05f);
    EXPECT_GT(path->reflected.x, 0.5f);
    EXPECT_LT(path->reflected.y, 0);
}

TEST_F(BounceGuideTest, AThinRayWouldMissWhatTheBallHits) {
    // A ray of width zero passes the corner; a ball of this radius does not.
    auto path = Trace({0.25f + kRadius * 0.9f, -1}, {0, 1});
    ASSERT_TRUE(path);
    EXPECT_LT(path->hit.y, 1.75f);
}

TEST_F(BounceGuideTest, TheStretchStopsAtTheNextThingAndNothingMeansNoPath) {
    // Off the wall at a shallow angle, back towards the brick's side.
    auto path = Trace({0.5f, 2.0f}, {1, 0.01f}, 10);
    ASSERT_TRUE(path);
    EXPECT_LT(path->stretchLength, 10.0f);
    EXPECT_NEAR(path->stretchLength, 2.7f - 0.25f - 2 * kRadius, 0.05f);
    EXPECT_FALSE(Trace({0, -1}, {-1, -1})) << "nothing down there";
}

}  // namespace
}  // namespace bs::test
