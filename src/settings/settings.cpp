#include "settings/settings.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/log.h"
#include "platform/host/host_sdk.h"
#include "platform/i18n/strings.h"

namespace bs {

BS_REGISTER_COMPONENT(Settings)

namespace {
SettingValue DefaultOf(const SettingRow& row) {
    if (row.kind == SettingKind::language) return std::string();
    return row.defaultValue;
}

SettingValue Stored(const SettingRow& row) {
    if (row.kind == SettingKind::language) return HostStorage::GetString(row.key, "");
    const int stored = HostStorage::GetInt(row.key, row.defaultValue);
    const int value = row.FromStored(stored);
    // A value no choice stores (an edited file, an older build's) is read as another: say so once.
    if (!row.Allows(stored))
        Log::Warning("Settings: the stored " + std::string(row.key) + " is " + std::to_string(stored) + ", not " +
                     row.Allowed() + "; " + std::to_string(value) + " is used");
    return value;
}
}  // namespace

Settings::Settings() {
    for (const SettingRow* row : SettingsTable::rows()) values_.push_back(DefaultOf(*row));
}

void Settings::Describe(TypeBuilder<Settings>&) {}

void Settings::Awake() {
    const RunValues& run = Engine::instance().run();
    const auto& rows = SettingsTable::rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const SettingRow& row = *rows[i];
        const std::string* given = run.Setting(row.key);
        // Nothing chosen yet: what the system prefers, where it says.
        if (!given && !HostStorage::HasKey(row.key)) given = run.SystemSetting(row.key);
        if (!given) {
            values_[i] = Stored(row);
            continue;
        }
        // The start-up checked it against the row when it read the command line.
        std::optional<SettingValue> value = row.Parse(*given);
        if (!value) throw DataError("the run sets " + std::string(row.key) + " to \"" + *given + "\"; it must be " + row.Allowed());
        values_[i] = std::move(*value);
    }
}

void Settings::Start() {
    for (const SettingRow* row : SettingsTable::rows()) Apply(*row);
}

const SettingValue& Settings::Get(const SettingRow& row) const { return values_[SettingsTable::IndexOf(row)]; }

void Settings::Apply(const SettingRow& row) {
    if (row.apply) row.apply(*this);
    changed.Emit(row, Get(row));
}

void Settings::Set(const SettingRow& row, SettingValue value) {
    const size_t index = SettingsTable::IndexOf(row);
    if (row.kind == SettingKind::language) {
        const std::string& code = std::get<std::string>(value);
        if (Strings* strings = Strings::instance(); strings && !strings->Has(code)) {
            Log::Warning("Settings: no string table for the language \"" + Log::Excerpt(code, 40) + "\"");
            return;
        }
        HostStorage::SetString(row.key, code);
    } else {
        int number = std::get<int>(value);
        if (row.kind == SettingKind::range) number = std::clamp(number, row.min, row.max);
        if (!row.Allows(number)) {
            Log::Warning("Settings: " + std::string(row.key) + " must be " + row.Allowed() + ", not " + std::to_string(number));
            return;
        }
        value = number;
        HostStorage::SetInt(row.key, number);
    }
    values_[index] = std::move(value);
    Apply(row);
}

void Settings::Next(const SettingRow& row) {
    if (row.kind != SettingKind::language) {
        Set(row, row.Next(Number(row)));
        return;
    }
    Strings* strings = Strings::instance();
    if (!strings) return;
    // From the language in use, which is the system's while none is chosen.
    const std::vector<std::string> codes = strings->languages();
    auto it = std::find(codes.begin(), codes.end(), strings->language());
    const size_t next = it == codes.end() ? 0 : static_cast<size_t>(it - codes.begin() + 1) % codes.size();
    Set(row, codes[next]);
}

void Settings::Up(const SettingRow& row) { Set(row, Number(row) + row.step); }
void Settings::Down(const SettingRow& row) { Set(row, Number(row) - row.step); }

}  // namespace bs
