#pragma once
// Holds the screens and shows or hides them: a screen with a GUICanvas leaves with its exit
// motion (the canvas's deactivation) before it is switched off, and a screen shown meanwhile
// comes in once the leaving ones are gone and no host ad is in front of the game.
#include <functional>
#include <vector>

#include "platform/scene/scene.h"

namespace bs {

class ConfirmGUI;
class GameOverGUI;
class InGameGUI;
class MainMenuGUI;
class OneMoreChanceGUI;
class PauseGUI;
class SettingsGUI;
class ShopGUI;
class StatisticsGUI;
class TutorialGUI;

class GUIManager : public Component, public Singleton<GUIManager> {
    BS_COMPONENT(GUIManager, Component)
public:
    /// The bar in play, whose pause button Escape and the pad's Start press; optional.
    Ref<InGameGUI> inGameGUI;
    Ref<TutorialGUI> tutorialGUI;
    Ref<PauseGUI> pauseGUI;
    /// The shop's overlay; ShowShopGUI does nothing while it is null.
    Ref<ShopGUI> shopGUI;
    Ref<GameOverGUI> gameOverGUI;
    Ref<MainMenuGUI> mainMenuGUI;
    Ref<OneMoreChanceGUI> oneMoreChanceGUI;
    /// The settings, opened above the main menu or the pause screen; optional.
    Ref<SettingsGUI> settingsGUI;
    /// The question asked above the main menu before a kept game is replaced; optional.
    Ref<ConfirmGUI> confirmGUI;
    /// The lifetime statistics, opened above the main menu; optional.
    Ref<StatisticsGUI> statisticsGUI;

    static void Describe(TypeBuilder<GUIManager>& t);

    /// Enters the `menu` state, then shows the main menu.
    void ShowMainMenuGUI();
    void ShowGameOverGUI();
    void HideGameOverGUI();
    void ShowOneMoreChanceGUI();
    void HideOneMoreChanceGUI();
    void ShowTutorialGUI();
    void HideTutorialGUI();
    void ShowPauseGUI();
    void HidePauseGUI();
    /// Shows the shop's overlay and opens the shop (ShopHandler.Activate), leaving the game
    /// state alone. Does nothing while the scene has no shop.
    void ShowShopGUI();
    /// Shows the settings above whatever screen is up (it hides to reveal it again).
    void ShowSettingsGUI();
    void HideSettingsGUI();
    /// Shows the statistics above the main menu (it hides to reveal it again).
    void ShowStatisticsGUI();
    void HideStatisticsGUI();
    /// The screen in front (a question, settings, statistics, pause, tutorial, continue offer, game over,
    /// shop, main menu, in that order), or null in play.
    GameObject* FrontScreen() const;
    /// Each frame: screens waiting come in once nothing leaves; the screen in front (not one
    /// on its way out) takes the keyboard and pad focus, and Escape or the
    /// pad's B (Start on the pause screen) goes back from it as its back or close button does;
    /// in play, with no screen in front, Escape or Start pauses as the pause button does.
    void Update() override;
    /// Whether ShowShopGUI would show anything; callers keep their screen up when it would not.
    bool shopAvailable() const { return static_cast<bool>(shopGUI); }
    void Awake() override;

    /// Switches `screen` on: at once, or, while another screen leaves or a host ad is in front,
    /// once they are gone (screens waiting come in in the order they were shown).
    void Reveal(GameObject& screen);
    /// Hides `screen`: with its canvas's exit motion when it has one and is shown, else at once.
    /// `then` runs when it is off (at once when it already was).
    void Leave(GameObject& screen, std::function<void()> then = {});
    /// Whether `screen` is playing its exit motion.
    bool leaving(const GameObject& screen) const;
    /// True while a screen leaves or one is about to come in (not one held back by a host ad,
    /// which waits for the player).
    bool changingScreens() const;

private:
    struct Leaving {
        Ref<GameObject> screen;
        std::function<void()> then;
    };
    void OnGameStarted();
    void OnGameOver();
    void OnShopClosed();
    void ScreenLeft(const GameObject& screen);
    void RevealWaiting();
    void ForgetGone();
    void Back(GameObject& front);

    std::vector<Leaving> leaving_;
    std::vector<Ref<GameObject>> waiting_;
    GameObject* front_ = nullptr;
    unsigned long long frontSince_ = 0;
};

}  // namespace bs
