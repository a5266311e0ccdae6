#include "app/daily_start.h"

#include "flow/game_manager.h"
#include "screens/main_menu_gui.h"

namespace bs {

void DailyStart::EndFrame() {
    if (opened_) return;
    MainMenuGUI* menu = MainMenuGUI::instance();
    GameManager* game = GameManager::instance();
    // The menu in front, no game begun: the moment a player could press the daily entry.
    if (!menu || !menu->isActiveAndEnabled() || !game || game->gameState != GameState::menu) return;
    opened_ = true;
    menu->OpenDailyRun(day_);
}

}  // namespace bs
