#include "screens/settings_gui.h"

#include "game/execution_order.h"
#include "gui_effects/gui_element.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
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
    GameObject& prototype = rowTemplate->gameObject();
    prototype.SetActive(false);
    const auto& table = SettingsTable::rows();
    for (size_t i = 0; i < table.size(); ++i) {
        GameObject& copy = Instantiate(prototype, prototype.transform.parent());
        copy.name = std::string(table[i]->key);
        const float index = static_cast<float>(i);
        if (auto* rect = copy.GetComponent<RectTransform>()) rect->anchoredPosition = firstRow - Vector2{0, index * rowSpacing};
        for (GUIElement* element : copy.GetComponentsInChildren<GUIElement>(true)) element->secondsToWaitToStart += index * rowDelay;
        copy.GetComponent<SettingsRow>()->Bind(*table[i]);
        copy.SetActive(true);
    }
}

void SettingsGUI::OnBackButtonClick() { Need<GUIManager>().HideSettingsGUI(); }

}  // namespace bs
