// The pickup pulse: swells by a fixed amount in 0.1 s, shrinks back in 0.1 s, again and again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "feedback/plus_bonus_effect.h"
#include "platform/scene/scene.h"

namespace bs::test {
namespace {

void ExpectScale(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PlusBonusEffectTest : public ::testing::Test {
protected:
    PlusBonusEffectTest() {
        picture = &GameObject::Create("Picture");
        picture->transform.setLocalScale({0.3f, 0.3f, 0});
        picture->AddComponent<PlusBonusEffect>();
    }
    /// Scales at the end of each of the next `n` frames.
    std::vector<Vector3> Record(int n) {
        std::vector<Vector3> out;
        for (int i = 0; i < n; ++i) {
            engine.Frame(1.0 / 60.0);
            out.push_back(picture->transform.localScale());
        }
        return out;
    }
    Engine engine;
    GameObject* picture = nullptr;
};

TEST_F(PlusBonusEffectTest, SwingsBetweenItsScaleAndThatScalePlusAnEighth) {
    const Vector3 normal{0.3f, 0.3f, 0}, big{0.425f, 0.425f, 0.125f};
    std::vector<Vector3> scales = Record(60);
    // Six frames of 1/60 s make one 0.1 s half-swing.
    ExpectScale(scales[2], {0.3625f, 0.3625f, 0.0625f}, 1e-5f);
    ExpectScale(scales[5], big, 1e-5f);
    float lowest = 1, highest = 0;
    for (Vector3 s : scales) {
        EXPECT_NEAR(s.x - normal.x, s.z, 1e-5f) << "all three axes swing together";
        lowest = std::min(lowest, s.z);
        highest = std::max(highest, s.z);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-6f);
    EXPECT_NEAR(highest, 0.125f, 1e-6f);
    // Back at the start scale within the second half-swing, and swelling again after it.
    bool returned = false;
    for (size_t i = 6; i < 14; ++i) returned = returned || std::abs(scales[i].z) < 1e-6f;
    EXPECT_TRUE(returned);
    EXPECT_GT(scales[16].z, 0.01f);
}

TEST_F(PlusBonusEffectTest, StandsStillWhileTimeIsFrozen) {
    Record(2);
    engine.timeScale = 0;
    // The step counted just before the freeze still lands at the next frame's end.
    Vector3 before = Record(1).back();
    for (Vector3 s : Record(20)) ExpectScale(s, before, 0);
}

}  // namespace
}  // namespace bs::test
