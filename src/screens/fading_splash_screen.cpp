#include "screens/fading_splash_screen.h"

#include <algorithm>

namespace bs {

BS_REGISTER_COMPONENT(FadingSplashScreen)

namespace {
// The game scene's place in the build's scene list.
constexpr int kGameSceneIndex = 1;

void SetColor(const Ref<SpriteRenderer>& sprite, Color c) {
    if (SpriteRenderer* s = sprite.get()) s->color = c;
}
Color ColorOf(const Ref<SpriteRenderer>& sprite) { return sprite ? sprite->color : Color{}; }
}  // namespace

void FadingSplashScreen::Describe(TypeBuilder<FadingSplashScreen>& t) {
    auto positive = [](float s) { return s > 0 ? std::string() : std::string("seconds must be positive"); };
    auto notNegative = [](float s) { return s >= 0 ? std::string() : std::string("seconds must not be negative"); };
    t.Field("screen1", &FadingSplashScreen::screen1)
        .Field("screen2", &FadingSplashScreen::screen2)
        .Field("logo", &FadingSplashScreen::logo)
        .Field("fadeTime", &FadingSplashScreen::fadeTime, positive)
        .Field("minWaitTimeBeforeChangeScene", &FadingSplashScreen::minWaitTimeBeforeChangeScene, notNegative)
        .Shown("color1", &FadingSplashScreen::color1)
        .Shown("color2", &FadingSplashScreen::color2)
        .Shown("logoColor", &FadingSplashScreen::logoColor);
}

void FadingSplashScreen::Start() {
    color1 = ColorOf(screen1);
    color2 = ColorOf(screen2);
    StartRoutine(LoadLevelAsync());
    // The backgrounds start swapped and fade back to their scene colours.
    SetColor(screen1, color2);
    SetColor(screen2, color1);
    logoColor = ColorOf(logo);
    logoColor.a = 0;
    SetColor(logo, logoColor);
    StartRoutine(FadingScreenEffect());
    StartRoutine(SymbolFadeFromAlpha());
    StartRoutine(StartGame());
}

Routine FadingSplashScreen::LoadLevelAsync() {
    Log::Warning("FadingSplashScreen: 异步加载开始 (loading the game scene in the background)");
    async = SceneManager::LoadSceneAsync(kGameSceneIndex);
    async->allowSceneActivation = false;
    // Held back, the load completes only with the scene switch, which ends this scene.
    while (!async->isDone) co_await WaitForNextFrame{};
}

Routine FadingSplashScreen::StartGame() {
    co_await WaitForSeconds{minWaitTimeBeforeChangeScene};
    if (async) async->allowSceneActivation = true;
}

Routine FadingSplashScreen::FadingScreenEffect() {
    float p = 0;
    do {
        p += Time::deltaTime() / fadeTime;
        float t = std::clamp(p, 0.0f, 1.0f);
        SetColor(screen1, Color::Lerp(color2, color1, t));
        SetColor(screen2, Color::Lerp(color1, color2, t));
        co_await WaitForEndOfFrame{};
    } while (p < 1);
    co_await WaitForNextFrame{};
}

Routine FadingSplashScreen::SymbolFadeFromAlpha() {
    float p = 0;
    do {
        p += Time::deltaTime() / fadeTime;
        logoColor.a = std::clamp(p, 0.0f, 1.0f);
        SetColor(logo, logoColor);
        co_await WaitForEndOfFrame{};
    } while (p < 1);
    co_await WaitForNextFrame{};
}

}  // namespace bs
