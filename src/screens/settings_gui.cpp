#include "screens/settings_gui.h"

#include "platform/i18n/strings.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "settings/settings.h"

namespace bs {

BS_REGISTER_COMPONENT(SettingsGUI)

namespace {
const StringKey kOn{"settings.on"}, kOff{"settings.off"}, kFading{"settings.guide.fading"},
    kAlways{"settings.guide.always"}, kBounce{"settings.guide.bounce"};

void Show(const Ref<Text>& label, std::string words) {
    if (Text* t = label.get()) {
        t->key.clear();
        t->text = std::move(words);
    }
}
std::string OnOff(bool on) { return Strings::Text(on ? kOn : kOff); }
}  // namespace

void SettingsGUI::Describe(TypeBuilder<SettingsGUI>& t) {
    t.Field("soundValue", &SettingsGUI::soundValue)
        .Field("volumeValue", &SettingsGUI::volumeValue)
        .Field("languageValue", &SettingsGUI::languageValue)
        .Field("guideValue", &SettingsGUI::guideValue)
        .Field("speedValue", &SettingsGUI::speedValue)
        .Field("motionValue", &SettingsGUI::motionValue)
        .Field("counterValue", &SettingsGUI::counterValue)
        .Method("OnBackButtonClick", &SettingsGUI::OnBackButtonClick)
        .Requires<GUIManager>()
        .Requires<Settings>();
}

void SettingsGUI::Update() {
    const Settings& s = Need<Settings>();
    Show(soundValue, OnOff(s.soundOn));
    Show(volumeValue, std::to_string(s.volume));
    const Strings* strings = Strings::instance();
    std::string language = strings ? strings->language() : "";
    if (strings)
        for (const StringTable& t : strings->tables())
            if (t.language() == language) language = t.name();
    Show(languageValue, language);
    Show(guideValue, Strings::Text(s.aimGuide == AimGuide::fading   ? kFading
                                   : s.aimGuide == AimGuide::always ? kAlways
                                                                    : kBounce));
    Show(speedValue, "\xC3\x97" + std::to_string(s.startSpeed));  // ×N
    Show(motionValue, OnOff(s.reducedMotion));
    Show(counterValue, OnOff(s.frameCounter));
}

void SettingsGUI::OnBackButtonClick() { Need<GUIManager>().HideSettingsGUI(); }

}  // namespace bs
