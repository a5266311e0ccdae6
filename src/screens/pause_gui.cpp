#include "screens/pause_gui.h"

#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "screens/sound_toggle.h"

namespace bs {

BS_REGISTER_COMPONENT(PauseGUI)

void PauseGUI::Describe(TypeBuilder<PauseGUI>& t) {
    t.Field("soundButton", &PauseGUI::soundButton)
        .Field("soundEnabledImage", &PauseGUI::soundEnabledImage, &Image::CheckSprite)
        .Field("soundDisabledImage", &PauseGUI::soundDisabledImage, &Image::CheckSprite)
        .Method("Activate", &PauseGUI::Activate)
        .Method("Deactivate", &PauseGUI::Deactivate)
        .Method("OnCloseButtonClick", &PauseGUI::OnCloseButtonClick)
        .Method("onHomeButtonClick", &PauseGUI::onHomeButtonClick)
        .Method("OnSoundButtonClick", &PauseGUI::OnSoundButtonClick)
        .Method("OnSettingsButtonClick", &PauseGUI::OnSettingsButtonClick)
        .Requires<GUIManager>();
}

void PauseGUI::Activate() {
    Time::setTimeScale(0);
    Need<GUIManager>().Reveal(gameObject());
}

void PauseGUI::Deactivate() {
    Time::setTimeScale(1);
    Need<GUIManager>().Leave(gameObject());
}

void PauseGUI::OnCloseButtonClick() { Deactivate(); }

void PauseGUI::onHomeButtonClick() {
    // Hidden first, so the menu comes in after this screen has left.
    Deactivate();
    Need<GUIManager>().ShowMainMenuGUI();
}

void PauseGUI::OnSoundButtonClick() { SoundToggle::Toggle(soundButton.get(), soundEnabledImage, soundDisabledImage); }

void PauseGUI::OnSettingsButtonClick() { Need<GUIManager>().ShowSettingsGUI(); }

}  // namespace bs
