// Decorations of the screens: the drop with its rebound at any frame rate, the blink, the
// jitter and its own random stream.
#include <gtest/gtest.h>

#include <memory>

#include "feedback/bouncing_effect.h"
#include "feedback/intermittent_visibility.h"
#include "feedback/shaking_effect.h"
#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace bs::test {
namespace {

class AmbientEffectsTest : public ::testing::Test {
protected:
    AmbientEffectsTest() {
        Log::SetMinimumLevel(LogLevel::error);
        engine = std::make_unique<Engine>();
        element = &GameObject::Create("Element");
        rect = &element->AddComponent<RectTransform>();
        rect->anchoredPosition = {40, 10};
        image = &element->AddComponent<Image>();
    }
    ~AmbientEffectsTest() override {
        engine.reset();
        Log::SetMinimumLevel(LogLevel::info);
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }

    std::unique_ptr<Engine> engine;
    GameObject* element = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
};

TEST_F(AmbientEffectsTest, DropEndsWithItsReboundAtAnyFrameRate) {
    struct Case {
        int fps;
        int maxFrames;
    };
    for (Case c : {Case{60, 90}, Case{144, 400}, Case{240, 700}}) {
        SCOPED_TRACE(c.fps);
        engine.reset();  // one engine at a time
        engine = std::make_unique<Engine>();
        GameObject& o = GameObject::Create("Title");
        auto& r = o.AddComponent<RectTransform>();
        r.anchoredPosition = {25, 0};
        auto& drop = o.AddComponent<BouncingEffect>();
        float lowest = 1e9f;
        int frames = 0;
        while (!drop.ended() && frames++ < c.maxFrames) {
            Frames(1, 1.0 / c.fps);
            lowest = std::min(lowest, r.anchoredPosition.y);
        }
        ASSERT_TRUE(drop.ended()) << "the drop never came to rest";
        EXPECT_FLOAT_EQ(r.anchoredPosition.x, 25.0f);
        EXPECT_NEAR(drop.bounceValue, 0.85f, 0.01f);
        EXPECT_NEAR(r.anchoredPosition.y, 390 - 890 * 0.85f, 10.0f) << "rests near 85 % of the way";
        EXPECT_LT(lowest, 390 - 890 * 0.89f) << "fell past its resting place first";
        if (c.fps == 60) {
            EXPECT_NEAR(frames, 81, 2) << "the 60 fps drop keeps its timing";
        }
    }
}

TEST_F(AmbientEffectsTest, ADropCutShortRestsAtItsPlaceWhenShownAgainAndNeverStartsAgain) {
    auto& whole = element->AddComponent<BouncingEffect>();
    Frames(200);
    ASSERT_TRUE(whole.ended());
    const float rest = rect->anchoredPosition.y;

    struct Case {
        const char* when;
        int frames;
    };
    for (Case c : {Case{"mid-fall", 20}, Case{"mid-rebound", 65}}) {
        SCOPED_TRACE(c.when);
        GameObject& title = GameObject::Create(std::string("Title ") + c.when);
        auto& r = title.AddComponent<RectTransform>();
        auto& drop = title.AddComponent<BouncingEffect>();
        Frames(c.frames);
        ASSERT_FALSE(drop.ended());
        title.SetActive(false);
        Frames(5);
        title.SetActive(true);
        EXPECT_NEAR(r.anchoredPosition.y, rest, 0.5f) << "where the whole drop came to rest";
        EXPECT_TRUE(drop.ended());
        Frames(30);
        EXPECT_NEAR(r.anchoredPosition.y, rest, 0.5f) << "the drop does not start again";
    }
}

TEST_F(AmbientEffectsTest, BlinkHidesAndRestoresAndADeactivationKeepsWhatItLeft) {
    image->SetAlpha(0.8f);
    auto& blink = element->AddComponent<IntermittentVisibility>();
    blink.visibleDuration = 0.5f;
    blink.hiddenDuration = 0.25f;
    element->SetActive(false);
    element->SetActive(true);
    Frames(29);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.8f);
    Frames(2);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.0f) << "hidden after 0.5 s";
    Frames(15);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.8f) << "back after 0.25 s more";
    Frames(30);
    ASSERT_FLOAT_EQ(image->GetAlpha(), 0.0f);
    element->SetActive(false);
    element->SetActive(true);
    Frames(25);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.0f) << "switched off while hidden, it stays hidden a visible phase";
    Frames(6 + 16);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.8f);
}

TEST_F(AmbientEffectsTest, JitterStaysWithinItsPowerAndDrawsFromItsOwnStream) {
    Random::Shared().Seed(5);
    Random reference(5);
    auto& shake = element->AddComponent<ShakingEffect>();
    shake.shakingPower = 6;
    shake.shakingVelocity = 0.05f;
    element->SetActive(false);
    element->SetActive(true);
    bool moved = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        Vector2 d = rect->anchoredPosition - Vector2{40, 10};
        EXPECT_LE(d.magnitude(), 6.0f + 1e-4f);
        moved = moved || d.magnitude() > 0.5f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(Random::Shared().NextBits(), reference.NextBits()) << "the shared stream was not drawn from";

    shake.shakingPower = 0;
    element->SetActive(false);
    Vector2 left = rect->anchoredPosition;
    element->SetActive(true);
    Frames(30);
    EXPECT_TRUE(rect->anchoredPosition == left) << "the displaced spot is the new centre; power 0 keeps it there";
}

}  // namespace
}  // namespace bs::test
