#include "screens/pause_gui.h"

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/i18n/strings.h"
#include "platform/ui/ui.h"
#include "screens/confirm_gui.h"
#include "screens/gui_manager.h"
#include "screens/sound_toggle.h"

namespace bs {

BS_REGISTER_COMPONENT(PauseGUI)

namespace {
const StringKey kRestartTitle{"confirm.restart.title"}, kRestartMessage{"confirm.restart.message"},
    kRestartKeep{"confirm.restart.keep"}, kRestartReplace{"confirm.restart.replace"};
}  // namespace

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
        .Method("OnRestartButtonClick", &PauseGUI::OnRestartButtonClick)
        .Requires<GameManager>()
        .Requires<GUIManager>()
        .Requires<ScoreHandler>();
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

void PauseGUI::OnRestartButtonClick() {
    ConfirmGUI* confirm = Need<GUIManager>().confirmGUI.get();
    if (!confirm) {
        Log::Warning("PauseGUI: no question panel in the scene; the game goes on");
        return;
    }
    const int score = Need<ScoreHandler>().score;
    confirm->Ask({std::string(kRestartTitle.key()),
                  [score] {
                      Strings* strings = Strings::instance();
                      return strings ? strings->Format(kRestartMessage, {{"score", std::to_string(score)}}) : std::to_string(score);
                  },
                  std::string(kRestartKeep.key()),
                  std::string(kRestartReplace.key()),
                  {},
                  [this] {
                      // The game's end stores its records before the new game resets them.
                      Deactivate();
                      Need<GameManager>().RestartGame();
                  }});
}

void PauseGUI::OnSettingsButtonClick() { Need<GUIManager>().ShowSettingsGUI(); }

}  // namespace bs
