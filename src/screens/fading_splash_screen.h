#pragma once
// The opening screen: two full-screen backgrounds cross-fade and a logo fades in while the
// game scene loads in the background; the game replaces it after a minimum wait.
#include <memory>

#include "platform/drawing/drawing.h"
#include "platform/scene/scene.h"

namespace bs {

class FadingSplashScreen : public Component {
    BS_COMPONENT(FadingSplashScreen, Component)
public:
    /// The scene colours of screen1 and screen2, captured before the first frame.
    Color color1, color2;
    Ref<SpriteRenderer> screen1, screen2;
    Ref<SpriteRenderer> logo;
    /// The background load of the game scene.
    std::shared_ptr<AsyncOperation> async;
    /// Seconds of the cross-fade and of the logo's fade-in.
    float fadeTime = 2.0f;
    /// Seconds after which the loaded game scene may replace the splash.
    float minWaitTimeBeforeChangeScene = 5.0f;
    /// The logo's colour, its alpha being faded in.
    Color logoColor;

    static void Describe(TypeBuilder<FadingSplashScreen>& t);

    void Start() override;
    Routine LoadLevelAsync();
    Routine StartGame();
    Routine FadingScreenEffect();
    Routine SymbolFadeFromAlpha();
};

}  // namespace bs
