#include "screens/in_game_gui.h"

#include "flow/daily_run.h"
#include "flow/game_manager.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "screens/pause_gui.h"
#include "screens/tutorial_gui.h"

namespace bs {

BS_REGISTER_COMPONENT(InGameGUI)

void InGameGUI::Describe(TypeBuilder<InGameGUI>& t) {
    t.Field("dailyTitle", &InGameGUI::dailyTitle)
        .Field("score", &InGameGUI::score)
        .Field("dailyScoreLift", &InGameGUI::dailyScoreLift)
        .Method("OnPauseButtonClick", &InGameGUI::OnPauseButtonClick)
        .Method("OnTutorialButtonClick", &InGameGUI::OnTutorialButtonClick)
        .Requires<GUIManager>()
        .Requires<GameManager>();
}

void InGameGUI::Awake() {
    if (score) scoreAt_ = score->anchoredPosition;
}

void InGameGUI::Update() {
    const int day = Need<GameManager>().dailyDate;
    if (dailyTitle) dailyTitle->text = day != 0 ? DailyRun::Title(day) : std::string();
    if (score) score->anchoredPosition = scoreAt_ + Vector2{0, day != 0 ? dailyScoreLift : 0.0f};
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
