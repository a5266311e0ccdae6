#include "screens/game_over_gui.h"

#include <string>

#include "ads/reward_ads.h"
#include "flow/score_handler.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(GameOverGUI)

void GameOverGUI::Describe(TypeBuilder<GameOverGUI>& t) {
    t.Field("scoreText", &GameOverGUI::scoreText)
        .Field("highScoreText", &GameOverGUI::highScoreText)
        .Method("Deactivate", &GameOverGUI::Deactivate)
        .Method("OnPlayButtonClick", &GameOverGUI::OnPlayButtonClick)
        .Method("OnBallShopClick", &GameOverGUI::OnBallShopClick)
        .Method("OnGetCoinButtonClick", &GameOverGUI::OnGetCoinButtonClick)
        .Method("OnRemoveAdsButtonClick", &GameOverGUI::OnRemoveAdsButtonClick)
        .Method("OnRestorePurchaseButtonClick", &GameOverGUI::OnRestorePurchaseButtonClick)
        .Method("OnLeaderboardButtonClick", &GameOverGUI::OnLeaderboardButtonClick)
        .Method("OnShareButtonClick", &GameOverGUI::OnShareButtonClick)
        .Method("HandleShowResult", &GameOverGUI::HandleShowResult)
        .Requires<GUIManager>();
}

void GameOverGUI::Update() {
    ScoreHandler* scores = ScoreHandler::instance();
    if (!scores) return;
    if (scoreText) scoreText->text = std::to_string(scores->score);
    if (highScoreText) highScoreText->text = std::to_string(scores->highScore);
}

void GameOverGUI::Deactivate() { gameObject().SetActive(false); }

void GameOverGUI::OnPlayButtonClick() {
    Deactivate();
    if (GUIManager::instance()) GUIManager::instance()->ShowMainMenuGUI();
    else Log::Warning("GameOverGUI.OnPlayButtonClick: no GUIManager in the scene");
}

void GameOverGUI::OnBallShopClick() {
    if (!GUIManager::instance()) {
        Log::Warning("GameOverGUI.OnBallShopClick: no GUIManager in the scene");
        return;
    }
    // Hiding this screen with no shop to show would leave the player on an empty screen.
    if (GUIManager::instance()->shopAvailable()) Deactivate();
    GUIManager::instance()->ShowShopGUI();
}

void GameOverGUI::OnGetCoinButtonClick() {}
void GameOverGUI::OnRemoveAdsButtonClick() {}
void GameOverGUI::OnRestorePurchaseButtonClick() {}
void GameOverGUI::OnLeaderboardButtonClick() {}
void GameOverGUI::OnShareButtonClick() {}

void GameOverGUI::HandleShowResult() {
    ScoreHandler* scores = ScoreHandler::instance();
    RewardAds* reward = RewardAds::instance();
    if (!scores || !reward) {
        Log::Warning("GameOverGUI.HandleShowResult: no ScoreHandler or RewardAds in the scene");
        return;
    }
    scores->specialPoints += reward->coinsToIncreaseOnRewardVideo;
    scores->saveSpecialPointsToDisks();
    Log::Info("The ad was skipped before reaching the end.");
    Log::Error("The ad failed to be shown.");
}

}  // namespace bs
