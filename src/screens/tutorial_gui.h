#pragma once
// The tutorial screen: freezes game time while up, remembers in the store that it was shown.
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class Button;

class TutorialGUI : public Component {
    BS_COMPONENT(TutorialGUI, Component)
public:
    Ref<Button> soundButton;
    /// Sprite asset paths shown on the sound button.
    std::string soundEnabledImage;
    std::string soundDisabledImage;
    /// Store key of the shown flag (0 or absent: never shown, 1: shown).
    std::string tutorialShownDisksString = "TUTORIALSHOWN";

    static void Describe(TypeBuilder<TutorialGUI>& t);

    /// Stores the shown flag, freezes time, shows the screen.
    void Activate();
    /// Unfreezes time, hides the screen.
    void Deactivate();
    bool tutorialShown() const;
    /// Opens the tutorial when it has never been shown.
    void ShowIfNeverAppeared();
    void OnCloseButtonClick();
    void onHomeButtonClick();
    void OnSoundButtonClick();
};

}  // namespace bs
