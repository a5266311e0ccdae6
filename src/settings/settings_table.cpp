#include "settings/settings_table.h"

#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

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
    else
        Log::Warning("Settings: the stored " + std::string(SettingsTable::language.key) + " \"" + Log::Excerpt(code, 40) +
                     "\" has no string table; keeping " + strings->language());
}

const StringKey kOff{"settings.off"}, kOn{"settings.on"};

// In the order the settings screen shows them; a row's place is its index into Settings' values.
const SettingRow kRows[] = {
    {.key = "SOUNDON",
     .kind = SettingKind::toggle,
     .defaultValue = 1,
     .label = StringKey{"settings.sound"},
     .texts = {kOff, kOn},
     .apply = ApplyListenerVolume},
    {.key = "SOUNDVOLUME",
     .kind = SettingKind::range,
     .defaultValue = 100,
     .min = 0,
     .max = 100,
     .step = 10,
     .label = StringKey{"settings.volume"},
     .apply = ApplyListenerVolume},
    {.key = "LANGUAGE", .kind = SettingKind::language, .label = StringKey{"settings.language"}, .apply = ApplyLanguage},
    {.key = "AIMGUIDE",
     .kind = SettingKind::list,
     .defaultValue = static_cast<int>(AimGuide::fading),
     .values = {static_cast<int>(AimGuide::fading), static_cast<int>(AimGuide::always), static_cast<int>(AimGuide::bounce)},
     .label = StringKey{"settings.guide"},
     .texts = {StringKey{"settings.guide.fading"}, StringKey{"settings.guide.always"}, StringKey{"settings.guide.bounce"}}},
    {.key = "STARTSPEED",
     .kind = SettingKind::list,
     .defaultValue = 1,
     .values = {1, 2, 4, 8},
     .label = StringKey{"settings.speed"},
     .format = "\xC3\x97{value}"},  // ×N
    {.key = "REDUCEDMOTION", .kind = SettingKind::toggle, .label = StringKey{"settings.reducedMotion"}, .texts = {kOff, kOn}},
    {.key = "FRAMECOUNTER", .kind = SettingKind::toggle, .label = StringKey{"settings.frameCounter"}, .texts = {kOff, kOn}},
    {.key = "VIBRATION",
     .kind = SettingKind::toggle,
     .defaultValue = 1,
     .label = StringKey{"settings.vibration"},
     .texts = {kOff, kOn}},
    {.key = "BRICKPALETTE",
     .kind = SettingKind::list,
     .defaultValue = static_cast<int>(BrickPalette::standard),
     .values = {static_cast<int>(BrickPalette::standard), static_cast<int>(BrickPalette::safe)},
     .label = StringKey{"settings.palette"},
     .texts = {StringKey{"settings.palette.standard"}, StringKey{"settings.palette.safe"}}},
};

// A row by its key, for the names below; a name whose key no row has is a fault of this file.
const SettingRow& Row(std::string_view key) {
    for (const SettingRow& row : kRows)
        if (row.key == key) return row;
    throw std::logic_error("the settings table has no row " + std::string(key));
}

}  // namespace

const SettingRow& SettingsTable::sound = Row("SOUNDON");
const SettingRow& SettingsTable::volume = Row("SOUNDVOLUME");
const SettingRow& SettingsTable::language = Row("LANGUAGE");
const SettingRow& SettingsTable::aimGuide = Row("AIMGUIDE");
const SettingRow& SettingsTable::startSpeed = Row("STARTSPEED");
const SettingRow& SettingsTable::reducedMotion = Row("REDUCEDMOTION");
const SettingRow& SettingsTable::frameCounter = Row("FRAMECOUNTER");
const SettingRow& SettingsTable::vibration = Row("VIBRATION");
const SettingRow& SettingsTable::brickPalette = Row("BRICKPALETTE");

const std::vector<const SettingRow*>& SettingsTable::rows() {
    static const std::vector<const SettingRow*> all = [] {
        std::vector<const SettingRow*> pointers;
        for (const SettingRow& row : kRows) pointers.push_back(&row);
        return pointers;
    }();
    return all;
}

size_t SettingsTable::IndexOf(const SettingRow& row) {
    const std::less<const SettingRow*> before;
    if (before(&row, std::begin(kRows)) || !before(&row, std::end(kRows)))
        throw std::logic_error("Settings: " + std::string(row.key) + " is no row of the settings table");
    return static_cast<size_t>(&row - std::begin(kRows));
}

}  // namespace bs
