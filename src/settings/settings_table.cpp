#include "settings/settings_table.h"

#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/i18n/strings.h"
#include "settings/settings.h"

namespace bs {

namespace {

// The listener hears the volume while the sound is on, nothing while it is off.
void ApplyListenerVolume(const Settings& s) {
    const bool on = s.Number(SettingsTable::sound) != 0;
    AudioListener::setVolume(on ? static_cast<float>(s.Number(SettingsTable::volume)) / 100.0f : 0.0f);
}

// No code: the language the start-up found for the system stays.
void ApplyLanguage(const Settings& s) {
    Strings* strings = Strings::instance();
    const std::string& code = std::get<std::string>(s.Get(SettingsTable::language));
    if (!strings || code.empty()) return;
    if (strings->Has(code)) strings->SetLanguage(code);
    else Log::Warning("Settings: the stored language \"" + code + "\" has no string table; keeping " + strings->language());
}

const StringKey kOff{"settings.off"}, kOn{"settings.on"};

}  // namespace

const SettingRow SettingsTable::sound{.key = "SOUNDON",
                                      .kind = SettingKind::toggle,
                                      .defaultValue = 1,
                                      .label = StringKey{"settings.sound"},
                                      .texts = {kOff, kOn},
                                      .apply = ApplyListenerVolume};

const SettingRow SettingsTable::volume{.key = "SOUNDVOLUME",
                                       .kind = SettingKind::range,
                                       .defaultValue = 100,
                                       .min = 0,
                                       .max = 100,
                                       .step = 10,
                                       .label = StringKey{"settings.volume"},
                                       .apply = ApplyListenerVolume};

const SettingRow SettingsTable::language{.key = "LANGUAGE",
                                         .kind = SettingKind::language,
                                         .label = StringKey{"settings.language"},
                                         .apply = ApplyLanguage};

const SettingRow SettingsTable::aimGuide{
    .key = "AIMGUIDE",
    .kind = SettingKind::list,
    .defaultValue = static_cast<int>(AimGuide::fading),
    .values = {static_cast<int>(AimGuide::fading), static_cast<int>(AimGuide::always), static_cast<int>(AimGuide::bounce)},
    .label = StringKey{"settings.guide"},
    .texts = {StringKey{"settings.guide.fading"}, StringKey{"settings.guide.always"}, StringKey{"settings.guide.bounce"}}};

const SettingRow SettingsTable::startSpeed{.key = "STARTSPEED",
                                           .kind = SettingKind::list,
                                           .defaultValue = 1,
                                           .values = {1, 2, 4, 8},
                                           .label = StringKey{"settings.speed"},
                                           .format = "\xC3\x97{value}"};  // ×N

const SettingRow SettingsTable::reducedMotion{.key = "REDUCEDMOTION",
                                              .kind = SettingKind::toggle,
                                              .label = StringKey{"settings.reducedMotion"},
                                              .texts = {kOff, kOn}};

const SettingRow SettingsTable::frameCounter{.key = "FRAMECOUNTER",
                                             .kind = SettingKind::toggle,
                                             .label = StringKey{"settings.frameCounter"},
                                             .texts = {kOff, kOn}};

const SettingRow SettingsTable::vibration{.key = "VIBRATION",
                                          .kind = SettingKind::toggle,
                                          .defaultValue = 1,
                                          .label = StringKey{"settings.vibration"},
                                          .texts = {kOff, kOn}};

const std::vector<const SettingRow*>& SettingsTable::rows() {
    static const std::vector<const SettingRow*> all{&sound,      &volume,        &language,     &aimGuide,
                                                    &startSpeed, &reducedMotion, &frameCounter, &vibration};
    return all;
}

}  // namespace bs
