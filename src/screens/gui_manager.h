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
    /// Whether ShowShopGUI would show anything; callers keep their screen up when it would not.
    bool shopAvailable() const;

};

}  // namespace bs
