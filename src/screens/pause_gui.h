#pragma once
// The pause screen: freezes game time while it is up.
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class Button;

class PauseGUI : public Component {
    BS_COMPONENT(PauseGUI, Component)
public:
    Ref<Button> soundButton;
    /// Sprite asset paths shown on the sound button.
    std::string soundEnabledImage;
    std::string soundDisabledImage;

    static void Describe(TypeBuilder<PauseGUI>& t);

    /// Freezes time, then shows the screen (so its scaled effects stand still).
    void Activate();
    /// Unfreezes time, then hides the screen.
    void Deactivate();
    void OnCloseButtonClick();
    /// Back to the main menu; the board stays until the next Play.
    void onHomeButtonClick();
    void OnSoundButtonClick();
    /// Asks (ConfirmGUI) whether to end this game and start a new one of its kind; the answer
    /// that keeps it leaves the pause screen up. Does nothing without the question's panel.
    void OnRestartButtonClick();
    /// Opens the settings above the pause screen; time stays frozen.
    void OnSettingsButtonClick();
};

}  // namespace bs
