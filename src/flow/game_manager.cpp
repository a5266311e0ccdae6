#include "flow/game_manager.h"

#include "feedback/graphic_effects_container.h"
#include "flow/daily_run.h"
#include "flow/saved_run.h"
#include "platform/base/random.h"
#include "flow/score_handler.h"
#include "flow/sounds_manager.h"
#include "game/execution_order.h"
#include "playfield/rows_manager.h"
#include "screens/gui_manager.h"
#include "screens/tutorial_gui.h"
#include "shooting/balls_container.h"
#include "shooting/main_ball.h"
#include "shooting/shoot_handler.h"

namespace bs {

BS_REGISTER_COMPONENT(GameManager)

void GameManager::Describe(TypeBuilder<GameManager>& t) {
    t.Field("hideHelpLineAfterXScore", &GameManager::hideHelpLineAfterXScore,
            [](int v) { return v > 0 ? std::string() : std::string("must be greater than 0"); })
        .Shown("gameState", &GameManager::gameState)
        .Shown("oneMoreChanceUsed", &GameManager::oneMoreChanceUsed)
        .Shown("dailyDate", &GameManager::dailyDate)
        .Method("StartGame", &GameManager::StartGame)
        .Method("StartDailyGame", &GameManager::StartDailyGame)
        .Method("ResetGame", &GameManager::ResetGame)
        .Method("GameOver", &GameManager::GameOver)
        .Order(ExecutionOrder::GameManager)
        .Requires<ScoreHandler>()
        .Requires<SoundsManager>()
        .Requires<GUIManager>();
}

void GameManager::Awake() {
    Application::setTargetFrameRate(60);
    if (hideHelpLineAfterXScore <= 0)
        Log::Warning("GameManager: hideHelpLineAfterXScore is not set (must be greater than 0)");
}

void GameManager::StartGame() {
    dailyDate = 0;
    Begin();
}

void GameManager::StartDailyGame() {
    dailyDate = DailyRun::Today();
    Begin();
    // Seeded after the reset, before the first row is drawn.
    Random::Shared().Seed(DailyRun::SeedFor(dailyDate));
    Log::Info("GameManager: the daily run of " + std::to_string(dailyDate));
}

void GameManager::Begin() {
    // A new game replaces the kept run of its kind; its first turn boundary keeps the new one.
    if (SavedRun::instance()) SavedRun::instance()->Discard();
    ResetGame();
    if (GUIManager& gui = Need<GUIManager>(); gui.tutorialGUI) gui.tutorialGUI->ShowIfNeverAppeared();
    else Log::Warning("GameManager.StartGame: no tutorial screen to show");
    gameState = GameState::game;
}

namespace {
// The board's managers are absent from a scene without a board (menus, the shop): the reset
// skips what is not there and names it.
void Missing(const char* what) { Log::Warning(std::string("GameManager.ResetGame: no ") + what + " in the scene"); }
}  // namespace

void GameManager::ResetGame() {
    oneMoreChanceUsed = false;
    Need<ScoreHandler>().reset();
    if (RowsManager::instance()) RowsManager::instance()->Reset();
    else Missing("RowsManager");
    if (ShootHandler::instance()) ShootHandler::instance()->Reset();
    else Missing("ShootHandler");
    if (BallsContainer::instance()) BallsContainer::instance()->Reset();
    else Missing("BallsContainer");
    if (GraphicEffectsContainer::instance()) GraphicEffectsContainer::instance()->Reset();
    else Missing("GraphicEffectsContainer");
    if (MainBall::instance()) MainBall::instance()->Reset();
    else Missing("MainBall");
}

void GameManager::GameOver() {
    gameState = GameState::gameover;
    // A lost run is not offered again; a continue taken keeps the board anew.
    if (SavedRun::instance()) SavedRun::instance()->Discard();
    Need<SoundsManager>().PlayGameOverAudio();
    if (oneMoreChanceUsed) Need<GUIManager>().ShowGameOverGUI();
    else Need<GUIManager>().ShowOneMoreChanceGUI();
}

}  // namespace bs
