#pragma once
// A row of the settings screen: the label, the value and the buttons of one setting of the table.
#include "platform/scene/scene.h"
#include "settings/setting_row.h"

namespace bs {

class Text;

/// Made from the settings screen's row template for a row of the settings table (Bind). A
/// toggle, list or language row shows its value on its one button, which steps it; a range row
/// shows it between a button down and one up. The value label is written only when the value
/// changes: a value that has a text key shows it by key, in the language in use.
class SettingsRow : public Component {
    BS_COMPONENT(SettingsRow, Component)
public:
    Ref<Text> label;
    /// The one button of a toggle, list or language row, and the value shown on it (below it).
    Ref<GameObject> stepButton;
    Ref<Text> stepValue;
    /// A range row's buttons and the value between them.
    Ref<GameObject> downButton;
    Ref<GameObject> upButton;
    Ref<Text> rangeValue;

    static void Describe(TypeBuilder<SettingsRow>& t);

    /// Makes this the row of `setting`: its label, the buttons of its kind (the others switched
    /// off) and its value, shown now and each time it changes.
    void Bind(const SettingRow& setting);
    /// The setting of the row, or null before Bind (the template).
    const SettingRow* setting() const { return setting_; }

    /// The buttons' steps (bindable): the one button's, and a range's down and up.
    void Next();
    void Down();
    void Up();

private:
    void Show(const SettingValue& value);
    const SettingRow* setting_ = nullptr;
};

}  // namespace bs
