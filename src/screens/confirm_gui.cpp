#include "screens/confirm_gui.h"

#include <utility>

#include "platform/ui/ui.h"
#include "screens/gui_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(ConfirmGUI)

void ConfirmGUI::Describe(TypeBuilder<ConfirmGUI>& t) {
    t.Field("title", &ConfirmGUI::title)
        .Field("message", &ConfirmGUI::message)
        .Field("keepLabel", &ConfirmGUI::keepLabel)
        .Field("replaceLabel", &ConfirmGUI::replaceLabel)
        .Method("OnKeepButtonClick", &ConfirmGUI::OnKeepButtonClick)
        .Method("OnReplaceButtonClick", &ConfirmGUI::OnReplaceButtonClick)
        .Method("OnBackButtonClick", &ConfirmGUI::OnBackButtonClick)
        .Requires<GUIManager>();
}

void ConfirmGUI::Ask(Question question) {
    question_ = std::move(question);
    if (title) title->key = question_.titleKey;
    if (keepLabel) keepLabel->key = question_.keepKey;
    if (replaceLabel) replaceLabel->key = question_.replaceKey;
    Update();
    Need<GUIManager>().Reveal(gameObject());
}

void ConfirmGUI::Update() {
    if (message && question_.message) message->text = question_.message();
}

void ConfirmGUI::Answer(std::function<void()> chosen) {
    // Both answers go at the first: a second press on the leaving panel finds nothing to run,
    // and the chosen one may ask again.
    question_.keep = question_.replace = {};
    Need<GUIManager>().Leave(gameObject());
    if (chosen) chosen();
}

void ConfirmGUI::OnKeepButtonClick() { Answer(std::exchange(question_.keep, {})); }
void ConfirmGUI::OnReplaceButtonClick() { Answer(std::exchange(question_.replace, {})); }
void ConfirmGUI::OnBackButtonClick() { Answer({}); }

}  // namespace bs
