#include "screens/in_game_gui.h"

#include "screens/gui_manager.h"
#include "screens/pause_gui.h"
#include "screens/tutorial_gui.h"

namespace bs {

BS_REGISTER_COMPONENT(InGameGUI)

void InGameGUI::Describe(TypeBuilder<InGameGUI>& t) {
    t.Method("OnPauseButtonClick", &InGameGUI::OnPauseButtonClick)
        .Method("OnTutorialButtonClick", &InGameGUI::OnTutorialButtonClick)
        .Requires<GUIManager>();
}

void InGameGUI::OnPauseButtonClick() {
    if (PauseGUI* pause = Need<GUIManager>().pauseGUI.get()) pause->Activate();
    else Log::Warning("InGameGUI.OnPauseButtonClick: no pause screen in the scene");
}

void InGameGUI::OnTutorialButtonClick() {
    if (TutorialGUI* tutorial = Need<GUIManager>().tutorialGUI.get()) tutorial->Activate();
    else Log::Warning("InGameGUI.OnTutorialButtonClick: no tutorial screen in the scene");
}

}  // namespace bs
