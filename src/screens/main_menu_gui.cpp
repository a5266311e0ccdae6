#include "screens/main_menu_gui.h"

#include "flow/game_manager.h"
#include "screens/gui_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(MainMenuGUI)

void MainMenuGUI::Describe(TypeBuilder<MainMenuGUI>& t) {
    t.Method("OnPlayButtonClick", &MainMenuGUI::OnPlayButtonClick)
        .Method("OnShopButtonClick", &MainMenuGUI::OnShopButtonClick)
        .Method("OnShowRewardClick", &MainMenuGUI::OnShowRewardClick)
        .Method("OnRateButtonClick", &MainMenuGUI::OnRateButtonClick)
        .Requires<GameManager>()
        .Requires<GUIManager>();
}

void MainMenuGUI::OnPlayButtonClick() {
    if (!GameManager::instance()) {
        Log::Warning("MainMenuGUI.OnPlayButtonClick: no GameManager in the scene");
        return;
    }
    GameManager::instance()->StartGame();
    gameObject().SetActive(false);
}

void MainMenuGUI::OnShopButtonClick() {
    if (!GUIManager::instance()) {
        Log::Warning("MainMenuGUI.OnShopButtonClick: no GUIManager in the scene");
        return;
    }
    // Hiding the menu with no shop to show would leave the player on an empty screen.
    if (GUIManager::instance()->shopAvailable()) gameObject().SetActive(false);
    GUIManager::instance()->ShowShopGUI();
}

void MainMenuGUI::OnShowRewardClick() { Log::Info("MainMenuGUI.OnShowRewardClick: rewarded videos not available yet"); }

void MainMenuGUI::OnRateButtonClick() { Log::Info("MainMenuGUI.OnRateButtonClick: rating not available"); }

}  // namespace bs
