// The splash: its cross-fade and logo over two seconds, and the hand-over to the game scene
// held to the minimum wait, or to the end of a slow load.
#include <gtest/gtest.h>

#include <memory>

#include "platform/drawing/drawing.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/scene.h"
#include "screens/fading_splash_screen.h"

namespace bs::test {
namespace {

class SplashTest : public ::testing::Test {
protected:
    SplashTest() {
        previousRoot_ = Assets::Root();
        Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/splash");
        Log::SetMinimumLevel(LogLevel::error);
        engine = std::make_unique<Engine>(BuildSettings::Load(Assets::Path("build.json")));
        engine->scenes().SetWaitForBackgroundReads(true);
    }
    ~SplashTest() override {
        engine.reset();
        Assets::SetRoot(previousRoot_);
        Log::SetMinimumLevel(LogLevel::info);
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    bool OnSplash() { return engine->scenes().active()->name == "splash"; }
    Color ColorOf(const char* path) {
        return engine->scenes().active()->Find(path)->GetComponent<SpriteRenderer>()->color;
    }

    std::unique_ptr<Engine> engine;

private:
    std::filesystem::path previousRoot_;
};

void ExpectColor(Color a, Color b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-4f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-4f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-4f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-4f) << what;
}

TEST_F(SplashTest, FastLoadIsHeldUntilTheMinimumWait) {
    engine->scenes().LoadIndex(0);
    Seconds(1.1f);
    EXPECT_TRUE(OnSplash()) << "loaded after a second, still held";
    Seconds(3.8f);
    EXPECT_TRUE(OnSplash());
    Seconds(0.2f);
    EXPECT_EQ(engine->scenes().active()->name, "next") << "handed over at 5 s";
}

TEST_F(SplashTest, SlowLoadKeepsTheSplashUntilItEnds) {
    engine->scenes().SetMinimumLoadSeconds(8);
    engine->scenes().LoadIndex(0);
    Seconds(7.8f);
    ASSERT_TRUE(OnSplash()) << "the load is still under way";
    ExpectColor(ColorOf("Splash/Screen1"), {0.1f, 0.2f, 0.3f, 1}, "fades over since 2 s");
    Seconds(0.4f);
    EXPECT_EQ(engine->scenes().active()->name, "next") << "shown as soon as loading ended";
}

TEST_F(SplashTest, BackgroundsCrossFadeBackToTheirColoursAndTheLogoEndsOpaque) {
    engine->scenes().LoadIndex(0);
    Color c1{0.1f, 0.2f, 0.3f, 1}, c2{0.9f, 0.8f, 0.7f, 0.5f};
    // The first frame steps twice: at the start, and again at its own end.
    engine->Frame(1.0 / 60.0);
    ExpectColor(ColorOf("Splash/Screen1"), Color::Lerp(c2, c1, 2.0f / 120), "screen1 starts with screen2's colour");
    ExpectColor(ColorOf("Splash/Screen2"), Color::Lerp(c1, c2, 2.0f / 120), "screen2 starts with screen1's colour");
    EXPECT_NEAR(ColorOf("Splash/Logo").a, 2.0f / 120, 1e-4f) << "the logo starts transparent";
    Seconds(1);
    ExpectColor(ColorOf("Splash/Screen1"), Color::Lerp(c2, c1, 62.0f / 120), "half way");
    Seconds(1.5f);
    ExpectColor(ColorOf("Splash/Screen1"), c1, "screen1 back at its colour");
    ExpectColor(ColorOf("Splash/Screen2"), c2, "screen2 back at its colour");
    EXPECT_FLOAT_EQ(ColorOf("Splash/Logo").a, 1.0f) << "opaque, though set at 0.4 in the scene";
    EXPECT_FLOAT_EQ(ColorOf("Splash/Logo").r, 1.0f);
}

}  // namespace
}  // namespace bs::test
