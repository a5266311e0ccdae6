#include "screens/settings_row.h"

#include "platform/i18n/strings.h"
#include "platform/ui/ui.h"
#include "settings/settings.h"

namespace bs {

BS_REGISTER_COMPONENT(SettingsRow)

void SettingsRow::Describe(TypeBuilder<SettingsRow>& t) {
    t.Field("label", &SettingsRow::label)
        .Field("stepButton", &SettingsRow::stepButton)
        .Field("stepValue", &SettingsRow::stepValue)
        .Field("downButton", &SettingsRow::downButton)
        .Field("upButton", &SettingsRow::upButton)
        .Field("rangeValue", &SettingsRow::rangeValue)
        .Method("Next", &SettingsRow::Next)
        .Method("Down", &SettingsRow::Down)
        .Method("Up", &SettingsRow::Up)
        .Requires<Settings>();
}

void SettingsRow::Bind(const SettingRow& setting) {
    setting_ = &setting;
    if (Text* text = label.get()) text->key = std::string(setting.label.key());
    // Only the parts of the row's kind are on, so the screen gathers, shows and focuses only them.
    const bool range = setting.kind == SettingKind::range;
    if (stepButton) stepButton->SetActive(!range);
    for (GameObject* part : {downButton.get(), upButton.get(), rangeValue ? &rangeValue->gameObject() : nullptr})
        if (part) part->SetActive(range);
    Settings& settings = Need<Settings>();
    settings.changed.Connect(*this, [this](const SettingRow& row, const SettingValue& value) {
        if (&row == setting_) Show(value);
    });
    Show(settings.Get(setting));
}

void SettingsRow::Show(const SettingValue& value) {
    Text* text = (setting_->kind == SettingKind::range ? rangeValue : stepValue).get();
    if (!text) return;
    if (const std::string* code = std::get_if<std::string>(&value)) {
        // A language reads as its table's own name; none chosen: the one in use.
        const Strings* strings = Strings::instance();
        std::string shown = code->empty() && strings ? strings->language() : *code;
        if (strings)
            for (const StringTable& t : strings->tables())
                if (t.language() == shown) shown = t.name();
        text->text = shown;
        return;
    }
    const int number = std::get<int>(value);
    if (std::string_view key = setting_->TextKey(number); !key.empty()) text->key = std::string(key);
    else text->text = setting_->Formatted(number);
}

void SettingsRow::Next() {
    if (setting_) Need<Settings>().Next(*setting_);
}

void SettingsRow::Down() {
    if (setting_) Need<Settings>().Down(*setting_);
}

void SettingsRow::Up() {
    if (setting_) Need<Settings>().Up(*setting_);
}

}  // namespace bs
