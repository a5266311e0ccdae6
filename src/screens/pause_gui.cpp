#include "screens/pause_gui.h"

#include "platform/ui/ui.h"
#include "platform/input/input.h"
#include "screens/gui_manager.h"
#include "screens/settings_gui.h"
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
    gameObject().SetActive(true);
}

void PauseGUI::Deactivate() {
    Time::setTimeScale(1);
    gameObject().SetActive(false);
}

void PauseGUI::OnCloseButtonClick() { Deactivate(); }

void PauseGUI::onHomeButtonClick() {
    Need<GUIManager>().ShowMainMenuGUI();
    Deactivate();
}

void PauseGUI::OnSoundButtonClick() { SoundToggle::Toggle(soundButton.get(), soundEnabledImage, soundDisabledImage); }

void PauseGUI::OnSettingsButtonClick() { Need<GUIManager>().ShowSettingsGUI(); }

void PauseGUI::OnEnable() { shownFrame_ = Time::frameCount(); }

void PauseGUI::Update() {
    // Not in the frame whose key opened the screen, nor while the settings above it are up.
    if (Time::frameCount() == shownFrame_) return;
    const SettingsGUI* settings = Need<GUIManager>().settingsGUI.get();
    if (settings && settings->gameObject().activeInHierarchy()) return;
    if (Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::B) ||
        Input::GetPadButtonDown(PadButton::Start))
        OnCloseButtonClick();
}

}  // namespace bs
