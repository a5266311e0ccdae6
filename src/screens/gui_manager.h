#pragma once
// Holds the screens and shows or hides them: a screen with a GUICanvas leaves with its exit
// motion (the canvas's deactivation) before it is switched off, and a screen shown meanwhile
// comes in once the leaving ones are gone and no host ad is in front of the game.
#include <functional>
#include <vector>

#include "platform/scene/scene.h"

namespace bs {

class GameOverGUI;
class MainMenuGUI;
class OneMoreChanceGUI;
class PauseGUI;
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
    /// Whether ShowShopGUI would show anything; callers keep their screen up when it would not.
    bool shopAvailable() const;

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

    void Update() override;

private:
    struct Leaving {
        Ref<GameObject> screen;
        std::function<void()> then;
    };
    void ScreenLeft(const GameObject& screen);
    void RevealWaiting();
    void ForgetGone();

    std::vector<Leaving> leaving_;
    std::vector<Ref<GameObject>> waiting_;
};

}  // namespace bs
