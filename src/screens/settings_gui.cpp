#include "screens/settings_gui.h"

#include "game/execution_order.h"
#include "screens/gui_manager.h"
#include "screens/row_copies.h"
#include "screens/settings_row.h"
#include "settings/settings.h"

namespace bs {

BS_REGISTER_COMPONENT(SettingsGUI)

void SettingsGUI::Describe(TypeBuilder<SettingsGUI>& t) {
    t.Field("rowTemplate", &SettingsGUI::rowTemplate)
        .Field("firstRow", &SettingsGUI::firstRow)
        .Field("rowSpacing", &SettingsGUI::rowSpacing)
        .Field("rowDelay", &SettingsGUI::rowDelay,
               [](float s) { return s >= 0 ? std::string() : std::string("seconds must not be negative"); })
        .Check("rowTemplate",
               [](const SettingsGUI& g) { return g.rowTemplate ? std::string() : std::string("the screen needs a row to copy"); })
        .Method("OnBackButtonClick", &SettingsGUI::OnBackButtonClick)
        .Order(ExecutionOrder::SettingsGUI)
        .Requires<GUIManager>()
        .Requires<Settings>();
}

void SettingsGUI::Awake() {
    const auto& table = SettingsTable::rows();
    CopyRows(rowTemplate->gameObject(), table.size(), firstRow, rowSpacing, rowDelay, [&](GameObject& copy, size_t i) {
        copy.name = std::string(table[i]->key);
        copy.GetComponent<SettingsRow>()->Bind(*table[i]);
    });
}

void SettingsGUI::OnBackButtonClick() { Need<GUIManager>().HideSettingsGUI(); }

}  // namespace bs
