#include "screens/tutorial_gui.h"

#include "platform/host/host_sdk.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "screens/sound_toggle.h"

namespace bs {

BS_REGISTER_COMPONENT(TutorialGUI)

void TutorialGUI::Describe(TypeBuilder<TutorialGUI>& t) {
    t.Field("soundButton", &TutorialGUI::soundButton)
        .Field("soundEnabledImage", &TutorialGUI::soundEnabledImage, &Image::CheckSprite)
        .Field("soundDisabledImage", &TutorialGUI::soundDisabledImage, &Image::CheckSprite)
        .Field("tutorialShownDisksString", &TutorialGUI::tutorialShownDisksString,
               [](const std::string& key) { return key.empty() ? "store key must not be empty" : ""; })
        .Method("Activate", &TutorialGUI::Activate)
        .Method("Deactivate", &TutorialGUI::Deactivate)
        .Method("ShowIfNeverAppeared", &TutorialGUI::ShowIfNeverAppeared)
        .Method("OnCloseButtonClick", &TutorialGUI::OnCloseButtonClick)
        .Method("onHomeButtonClick", &TutorialGUI::onHomeButtonClick)
        .Method("OnSoundButtonClick", &TutorialGUI::OnSoundButtonClick)
        .Requires<GUIManager>();
}

void TutorialGUI::Activate() {
    // Stored on opening: a player who quits while reading it will not see it forced again.
    HostStorage::SetInt(tutorialShownDisksString, 1);
    Time::setTimeScale(0);
    Need<GUIManager>().Reveal(gameObject());
}

void TutorialGUI::Deactivate() {
    Time::setTimeScale(1);
    Need<GUIManager>().Leave(gameObject());
}

bool TutorialGUI::tutorialShown() const {
    return HostStorage::GetInt(tutorialShownDisksString, 0) != 0;
}

void TutorialGUI::ShowIfNeverAppeared() {
    if (!tutorialShown()) Activate();
}

void TutorialGUI::OnCloseButtonClick() { Deactivate(); }

void TutorialGUI::onHomeButtonClick() {
    // Hidden first, so the menu comes in after this screen has left.
    Deactivate();
    Need<GUIManager>().ShowMainMenuGUI();
}

void TutorialGUI::OnSoundButtonClick() {
    SoundToggle::Toggle(soundButton.get(), soundEnabledImage, soundDisabledImage);
}

}  // namespace bs
