#include "screens/one_more_chance_gui.h"

#include "ads/advertisement_manager.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "playfield/saved_run.h"
#include "platform/host/host_settings.h"
#include "playfield/rows_manager.h"
#include "screens/gui_manager.h"
#include "feedback/host_toasts.h"

namespace bs {

BS_REGISTER_COMPONENT(OneMoreChanceGUI)

void OneMoreChanceGUI::Describe(TypeBuilder<OneMoreChanceGUI>& t) {
    t.Field("rows", &OneMoreChanceGUI::rows)
        .Field("savedRun", &OneMoreChanceGUI::savedRun)
        .Method("Activate", &OneMoreChanceGUI::Activate)
        .Method("Deactivate", &OneMoreChanceGUI::Deactivate)
        .Method("OnOneMoreChanceButtonClick", &OneMoreChanceGUI::OnOneMoreChanceButtonClick)
        .Method("OnGameOverButtonClick", &OneMoreChanceGUI::OnGameOverButtonClick)
        .Method("HandleShowResult", &OneMoreChanceGUI::HandleShowResult)
        .Requires<GameManager>()
        .Requires<GUIManager>()
        .Requires<ScoreHandler>();
}

void OneMoreChanceGUI::Activate() { Need<GUIManager>().Reveal(gameObject()); }

void OneMoreChanceGUI::Deactivate() { Need<GUIManager>().Leave(gameObject()); }

void OneMoreChanceGUI::OnOneMoreChanceButtonClick() {
    // The handlers belong to this screen, but their steps still run when it is gone by then.
    AdvertisementManager::FindOrCreate().ShowVideoAd(
        HostSettings::Current().rewardedVideoAdId,
        [targets = Targets()](bool watchedToEnd, int) { OnContinueVideoClosed(targets, watchedToEnd); },
        [](int, const std::string& message) { OnVideoError(message); });
}

ContinueTargets OneMoreChanceGUI::Targets() { return {this, &Need<GameManager>(), rows, savedRun, &Need<ScoreHandler>()}; }

void OneMoreChanceGUI::OnContinueVideoClosed(const ContinueTargets& targets, bool watchedToEnd) {
    if (!watchedToEnd) {
        HostToasts::Show(HostToasts::kNotWatchedToEnd);
        return;
    }
    AdvertisementManager::FindOrCreate().ReportRewardWatched();
    if (ScoreHandler* scores = targets.scores.get()) scores->stats.ContinueWatched();
    if (OneMoreChanceGUI* screen = targets.screen.get()) screen->Deactivate();
    if (RowsManager* board = targets.rows.get()) board->DestroyFirstRow();
    else Log::Warning("OneMoreChanceGUI: no RowsManager in the scene");
    if (GameManager* game = targets.game.get()) game->gameState = GameState::game;
    else Log::Warning("OneMoreChanceGUI: the continue's game is gone");
    // The game over removed the kept run; the board the continue leaves is the next turn's start.
    if (SavedRun* kept = targets.savedRun.get()) kept->Save();
}

void OneMoreChanceGUI::OnVideoError(const std::string& message) {
    Log::Error("Error->" + message);
    HostToasts::Show(HostToasts::kLoadFailed);
}

void OneMoreChanceGUI::OnGameOverButtonClick() {
    Deactivate();
    GameManager& game = Need<GameManager>();
    game.oneMoreChanceUsed = true;
    game.GameOver();
    AdvertisementManager::FindOrCreate().ShowInterstitialAd(
        HostSettings::Current().interstitialAdId, [] { Log::Info("--插屏广告完成--"); },
        [](int, const std::string& message) { Log::Error("Error->" + message); });
}

void OneMoreChanceGUI::HandleShowResult() {
    GameManager& game = Need<GameManager>();
    RowsManager* board = rows.get();
    if (!board) {
        Log::Warning("OneMoreChanceGUI.HandleShowResult: no RowsManager in the scene");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        board->DestroyFirstRow();
        game.gameState = GameState::game;
        game.oneMoreChanceUsed = true;
    }
    // The cleared board is the next turn's start.
    if (SavedRun* kept = savedRun.get()) kept->Save();
}

}  // namespace bs
