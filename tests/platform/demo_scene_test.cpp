// The demo scene through every backend at once, headless: what a player would see and touch.
#include <gtest/gtest.h>

#include "app/demo_launcher.h"
#include "app/desktop/desktop_platform.h"
#include "app/modules.h"
#include "platform/drawing/drawing.h"
#include "platform/input/input.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace bs {
namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    DemoSceneTest() {
        Log::SetMinimumLevel(LogLevel::error);
        RunOverrides run;
        run.headless = true;
        AddModules(engine, run, DesktopPlatform(run));
        engine.scenes().LoadFile(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/demo_scene.json");
    }
    ~DemoSceneTest() override { Log::SetMinimumLevel(LogLevel::info); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
    }
    // Screen pixel (origin bottom-left) of a world point, read from the last frame.
    Color PixelAtWorld(const Bitmap& frame, Vector3 world) {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return frame.GetPixel(static_cast<int>(s.x), frame.height - 1 - static_cast<int>(s.y));
    }
    Engine engine{BuildSettings::Load(Assets::Path("build.json"))};
};

TEST_F(DemoSceneTest, ScreenshotShowsTheSpriteAndTheLabel) {
    Frames(2);
    Bitmap frame = Renderer::instance()->ReadPixels();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    Color marker = PixelAtWorld(frame, {-1.5f, -3.0f, 0});
    EXPECT_NEAR(marker.r, 0.1f, 0.05f);
    EXPECT_NEAR(marker.g, 0.3f, 0.05f);
    EXPECT_NEAR(marker.b, 1.0f, 0.05f);
    Color background = PixelAtWorld(frame, {1.5f, -3.0f, 0});
    EXPECT_NEAR(background.r, 0x14 / 255.0f, 0.02f);
    EXPECT_NEAR(background.b, 0x2b / 255.0f, 0.02f);

    // The title's glyphs: white pixels inside its rectangle at the top centre.
    int bright = 0;
    for (int y = 50; y < 110; ++y)
        for (int x = 20; x < 520; ++x)
            if (frame.GetPixel(x, y).r > 0.8f) ++bright;
    EXPECT_GT(bright, 200);
}

TEST_F(DemoSceneTest, BallFliesBouncesAndCrossesTheTrigger) {
    GameObject* ball = GameObject::Find("Ball");
    ASSERT_NE(ball, nullptr);
    Frames(240);
    auto* body = ball->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(body->velocity().magnitude(), Vector2(3.2f, 4.1f).magnitude(), 0.05f);
    Vector3 p = ball->transform.position();
    EXPECT_LT(std::abs(p.x), 2.5f);
    EXPECT_LT(std::abs(p.y), 4.6f);
    EXPECT_GT(GameObject::Find("Zone")->GetComponent<DemoLauncher>()->triggerCount, 0);
}

TEST_F(DemoSceneTest, ButtonRelaunchesTheBall) {
    Frames(2);
    auto* body = GameObject::Find("Ball")->GetComponent<Rigidbody2D>();
    body->setVelocity({0, 0});
    Rect r = GameObject::Find("Relaunch")->GetComponent<RectTransform>()->screenRect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    auto* input = engine.module<InputModule>();
    input->Inject(InputEvent::MouseDown(centre));
    Frames(1);
    input->Inject(InputEvent::MouseUp(centre));
    Frames(1);
    EXPECT_GT(body->velocity().magnitude(), 5.0f);
}

}  // namespace
}  // namespace bs
