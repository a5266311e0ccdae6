#pragma once
// Holds the screens and shows or hides them by switching their objects on and off.
#include "platform/scene/scene.h"

namespace bs {

class GameOverGUI;
class MainMenuGUI;
class OneMoreChanceGUI;
class PauseGUI;
class SettingsGUI;
class TutorialGUI;

class GUIManager : public Component, public Singleton<GUIManager> {
    BS_COMPONENT(GUIManager, Component)
public:
    Ref<TutorialGUI> tutorialGUI;
    Ref<PauseGUI> pauseGUI;
    /// The shop's overlay; ShowShopGUI does nothing while it is null.
    Ref<GameObject> shopGUI;
    Ref<GameOverGUI> gameOverGUI;
    Ref<MainMenuGUI> mainMenuGUI;
    Ref<OneMoreChanceGUI> oneMoreChanceGUI;
    /// The settings, opened above the main menu or the pause screen; optional.
    Ref<SettingsGUI> settingsGUI;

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
    /// Opens the shop through ShopHandler.Activate, leaving the game state alone. Does nothing
    /// while the scene has no shop.
    void ShowShopGUI();
    /// Shows the settings above whatever screen is up (it hides to reveal it again).
    void ShowSettingsGUI();
    /// The screen in front (settings, pause, tutorial, continue offer, game over, shop, main
    /// menu, in that order), or null in play.
    GameObject* FrontScreen() const;
    /// Each frame: the screen in front takes the keyboard and pad focus, and Escape or the
    /// pad's B (Start on the pause screen) goes back from it as its back or close button does;
    /// in play, with no screen in front, Escape or Start pauses as the pause button does.
    void Update() override;
    /// Whether ShowShopGUI would show anything; callers keep their screen up when it would not.
    bool shopAvailable() const;

private:
    void Back(GameObject& front);
    GameObject* front_ = nullptr;
    unsigned long long frontSince_ = 0;
};

}  // namespace bs
