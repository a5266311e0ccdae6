#include "screens/one_more_chance_gui.h"

#include "flow/game_manager.h"
#include "playfield/rows_manager.h"
#include "screens/gui_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(OneMoreChanceGUI)

void OneMoreChanceGUI::Describe(TypeBuilder<OneMoreChanceGUI>& t) {
    t.Method("Activate", &OneMoreChanceGUI::Activate)
        .Method("Deactivate", &OneMoreChanceGUI::Deactivate)
        .Method("OnOneMoreChanceButtonClick", &OneMoreChanceGUI::OnOneMoreChanceButtonClick)
        .Method("OnGameOverButtonClick", &OneMoreChanceGUI::OnGameOverButtonClick)
        .Method("HandleShowResult", &OneMoreChanceGUI::HandleShowResult)
        .Requires<GameManager>()
        .Requires<GUIManager>();
}

void OneMoreChanceGUI::Activate() { gameObject().SetActive(true); }

void OneMoreChanceGUI::Deactivate() { gameObject().SetActive(false); }

void OneMoreChanceGUI::OnOneMoreChanceButtonClick() {
    Log::Info("OneMoreChanceGUI.OnOneMoreChanceButtonClick: rewarded videos not available yet");
}

void OneMoreChanceGUI::OnGameOverButtonClick() {
    Deactivate();
    GameManager* game = GameManager::instance();
    if (!game) {
        Log::Warning("OneMoreChanceGUI.OnGameOverButtonClick: no GameManager in the scene");
        return;
    }
    game->oneMoreChanceUsed = true;
    game->GameOver();
    Log::Info("OneMoreChanceGUI.OnGameOverButtonClick: interstitial ads not available yet");
}

void OneMoreChanceGUI::HandleShowResult() {
    GameManager* game = GameManager::instance();
    RowsManager* rows = RowsManager::instance();
    if (!game || !rows) {
        Log::Warning("OneMoreChanceGUI.HandleShowResult: no GameManager or RowsManager in the scene");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        rows->DestroyFirstRow();
        game->gameState = GameState::game;
        game->oneMoreChanceUsed = true;
    }
}

}  // namespace bs
