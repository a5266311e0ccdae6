#include "flow/game_manager.h"

#include "feedback/graphic_effects_container.h"
#include "flow/daily_run.h"
#include "flow/score_handler.h"
#include "flow/sounds_manager.h"
#include "game/execution_order.h"
#include "platform/base/random.h"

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
        .Method("RestartGame", &GameManager::RestartGame)
        .Order(ExecutionOrder::GameManager)
        .Requires<ScoreHandler>()
        .Requires<SoundsManager>();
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

void GameManager::StartDailyGame() { StartDailyGameOf(DailyRun::Today()); }

void GameManager::StartDailyGameOf(int day) {
    dailyDate = day;
    Begin();
    // Seeded after the reset, before the first row is drawn.
    Random::Shared().Seed(DailyRun::SeedFor(dailyDate));
    Log::Info("GameManager: the daily run of " + std::to_string(dailyDate));
}

void GameManager::RestartGame() {
    gameEnded.Emit();
    if (dailyDate != 0) StartDailyGameOf(dailyDate);
    else StartGame();
}

void GameManager::Begin() {
    Need<ScoreHandler>().incrementNumberOfGames();
    gameStarting.Emit();
    ResetGame();
    gameStarted.Emit();
    gameState = GameState::game;
}

void GameManager::ResetGame() {
    oneMoreChanceUsed = false;
    Need<ScoreHandler>().reset();
    gameReset.Emit();
    // The floating effects lie below this layer: reset here, with the rest.
    if (GraphicEffectsContainer* effects = GraphicEffectsContainer::instance()) effects->Reset();
}

void GameManager::GameOver() {
    gameState = GameState::gameover;
    Need<SoundsManager>().PlayGameOverAudio();
    // The game-over screen follows this one (GUIManager): the game ends here.
    if (oneMoreChanceUsed) gameEnded.Emit();
    gameOver.Emit();
}

}  // namespace bs
