// Floating "+1" texts: reparenting under the effects container, rise, geometric fade, removal,
// and the container's reset.
#include <string>

#include "feedback/floating_text.h"
#include "feedback/graphic_effects_container.h"
#include "platform/drawing/drawing.h"
#include "platform/scene/scene.h"
#include "support/engine_test.h"

namespace bs::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class FloatingTextTest : public EngineTest {
protected:
    FloatingTextTest() : EngineTest("feedback") {
        NewEngine();
        container = &GameObject::Create("Effects").AddComponent<GraphicEffectsContainer>();
    }
    /// A text made the way a pickup makes it: from its template, at a world point, unrotated.
    GameObject& Spawn(const std::string& templateName, Vector3 at) {
        return Instantiate(Templates::Load(templateName), at, 0);
    }
    static float Alpha(GameObject& text) { return text.GetComponent<TextMesh>()->color.a; }

    GraphicEffectsContainer* container = nullptr;
};

TEST_F(FloatingTextTest, RisesAndFadesGeometricallyUnderTheContainer) {
    struct Case {
        const char* templateName;
        float moveUpVelocity, fadeVelocity;
        Color color;
    };
    const Case cases[] = {
        {"BallPlus1", 0.5f, 2.0f, {1, 1, 1, 1}},  // code defaults
        {"CoinPlus1", 1.0f, 4.0f, {1, 0.8f, 0.2f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        GameObject& text = Spawn(c.templateName, {1, 2, 0});
        Ref<GameObject> ref = &text;
        Frames(1);
        EXPECT_EQ(text.parent(), &container->gameObject());
        Vector3 p = text.transform.position();
        EXPECT_NEAR(p.x, 1.0f, 1e-5f);
        EXPECT_GT(p.y, 2.0f);
        for (int i = 0; i < 20; ++i) {
            float y = text.transform.position().y, a = Alpha(text);
            Frames(1);
            EXPECT_NEAR(text.transform.position().y - y, kDt * c.moveUpVelocity, 1e-5f);
            EXPECT_NEAR(Alpha(text), a * (1 - kDt * c.fadeVelocity), 1e-5f);
        }
        Color now = text.GetComponent<TextMesh>()->color;
        EXPECT_NEAR(now.r, c.color.r, 1e-6f);
        EXPECT_NEAR(now.g, c.color.g, 1e-6f);
        EXPECT_NEAR(now.b, c.color.b, 1e-6f);
        EXPECT_NEAR(text.transform.position().x, 1.0f, 1e-5f);
        EXPECT_EQ(text.transform.position().z, 0.0f);

        Frames(30);  // 0.85 s of its 1 s
        EXPECT_TRUE(ref) << "removed before destroyTime";
        Frames(12);
        EXPECT_FALSE(ref) << "still there after destroyTime";
    }
}

TEST_F(FloatingTextTest, ZeroDestroyTimeRemovesItAtTheEndOfItsFirstFrame) {
    GameObject& text = Spawn("BallPlus1", {0, 0, 0});
    text.GetComponent<FloatingText>()->destroyTime = 0;
    Ref<GameObject> ref = &text;
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(container->transform().childCount(), 0);
}

TEST_F(FloatingTextTest, TwoPickupsInOneFrameGiveTwoTexts) {
    GameObject& a = Spawn("BallPlus1", {-1, 3, 0});
    GameObject& b = Spawn("CoinPlus1", {2, 1, 0});
    Frames(10);
    EXPECT_EQ(container->transform().childCount(), 2);
    EXPECT_NEAR(a.transform.position().x, -1.0f, 1e-5f);
    EXPECT_NEAR(b.transform.position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(a.transform.position().y - 3.0f, (b.transform.position().y - 1.0f) / 2, 1e-5f);
}

TEST_F(FloatingTextTest, ResetRemovesEveryEffectAndLeavesTheNextOnesAlone) {
    Spawn("BallPlus1", {0, 0, 0});
    Spawn("CoinPlus1", {1, 0, 0});
    Frames(1);
    GameObject::Create("burst", &container->gameObject());
    ASSERT_EQ(container->transform().childCount(), 3);

    container->Reset();
    EXPECT_EQ(container->transform().childCount(), 3) << "removal waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(container->transform().childCount(), 0);

    Ref<GameObject> next = &Spawn("BallPlus1", {0, 0, 0});
    Frames(5);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->parent(), &container->gameObject());
}

TEST_F(FloatingTextTest, FadeThatTakesAllInOneFrameEndsAtOnce) {
    GameObject& text = Spawn("BallPlus1", {0, 0, 0});
    FloatingText& floating = *text.GetComponent<FloatingText>();
    floating.fadeVelocity = 1 / kDt;
    Frames(1);
    EXPECT_EQ(Alpha(text), 0.0f);
    Frames(1);
    EXPECT_EQ(floating.routineCount(), 1) << "only the rise should still run";
}

TEST_F(FloatingTextTest, NothingMovesWhileTimeIsFrozen) {
    GameObject& text = Spawn("BallPlus1", {0, 0, 0});
    Ref<GameObject> ref = &text;
    Frames(2);
    Time::setTimeScale(0);
    float y = text.transform.position().y, a = Alpha(text);
    Frames(120);
    EXPECT_TRUE(ref);
    EXPECT_NEAR(text.transform.position().y, y, 1e-6f);
    EXPECT_NEAR(Alpha(text), a, 1e-6f);
    Time::setTimeScale(1);
}

TEST_F(FloatingTextTest, WithoutAContainerItStillRisesAndGoes) {
    DestroyImmediate(&container->gameObject());
    ASSERT_EQ(GraphicEffectsContainer::instance(), nullptr);
    GameObject& text = Spawn("CoinPlus1", {0, 0, 0});
    Ref<GameObject> ref = &text;
    Frames(2);
    EXPECT_EQ(text.parent(), nullptr);
    EXPECT_GT(text.transform.position().y, 0.0f);
    Frames(60);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace bs::test
