#include "screens/game_over_gui.h"

#include "flow/daily_run.h"
#include "flow/game_manager.h"
#include "platform/i18n/strings.h"

#include <string>

#include "ads/reward_ads.h"
#include "device/share_manager.h"
#include "flow/score_handler.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"

namespace bs {

BS_REGISTER_COMPONENT(GameOverGUI)

namespace {
const StringKey kScoreKey{"gameOver.score"}, kBestKey{"menu.best"}, kDailyBestKey{"gameOver.dailyBest"},
    kDayBestKey{"gameOver.dayBest"};
const std::string kScore{kScoreKey.key()}, kBest{kBestKey.key()}, kDailyBest{kDailyBestKey.key()},
    kDayBest{kDayBestKey.key()};
}  // namespace

void GameOverGUI::Describe(TypeBuilder<GameOverGUI>& t) {
    t.Field("scoreLabel", &GameOverGUI::scoreLabel)
        .Field("scoreText", &GameOverGUI::scoreText)
        .Field("highScoreLabel", &GameOverGUI::highScoreLabel)
        .Field("highScoreText", &GameOverGUI::highScoreText)
        .Field("newBest", &GameOverGUI::newBest)
        .Field("rewardAds", &GameOverGUI::rewardAds)
        .Field("shareButton", &GameOverGUI::shareButton)
        .Field("dailyShareButton", &GameOverGUI::dailyShareButton)
        .Field("shareManager", &GameOverGUI::shareManager)
        .Method("Deactivate", &GameOverGUI::Deactivate)
        .Method("OnPlayButtonClick", &GameOverGUI::OnPlayButtonClick)
        .Method("OnBallShopClick", &GameOverGUI::OnBallShopClick)
        .Method("OnGetCoinButtonClick", &GameOverGUI::OnGetCoinButtonClick)
        .Method("OnRemoveAdsButtonClick", &GameOverGUI::OnRemoveAdsButtonClick)
        .Method("OnRestorePurchaseButtonClick", &GameOverGUI::OnRestorePurchaseButtonClick)
        .Method("OnLeaderboardButtonClick", &GameOverGUI::OnLeaderboardButtonClick)
        .Method("OnShareButtonClick", &GameOverGUI::OnShareButtonClick)
        .Method("OnDailyShareButtonClick", &GameOverGUI::OnDailyShareButtonClick)
        .Method("HandleShowResult", &GameOverGUI::HandleShowResult)
        .Requires<GUIManager>()
        .Requires<ScoreHandler>()
        .Requires<GameManager>();
}

void GameOverGUI::OnEnable() {
    if (newBest) newBest->SetActive(Need<ScoreHandler>().newBest);
    const bool daily = Need<GameManager>().dailyDate != 0;
    if (shareButton) shareButton->SetActive(!daily);
    if (dailyShareButton) dailyShareButton->SetActive(daily);
}

void GameOverGUI::Update() {
    const ScoreHandler& scores = Need<ScoreHandler>();
    if (scoreText) scoreText->text = std::to_string(scores.score);
    // A daily run is measured against its day's best, not the game's record, and says which
    // day it was: one of an earlier day can be finished later.
    const int day = Need<GameManager>().dailyDate;
    if (highScoreText) highScoreText->text = std::to_string(scores.best());
    if (highScoreLabel) highScoreLabel->key = day == 0 ? kBest : day == DailyRun::Today() ? kDailyBest : kDayBest;
    if (scoreLabel) {
        scoreLabel->key = day == 0 ? kScore : std::string();
        scoreLabel->text = day == 0 ? std::string() : DailyRun::Title(day);
    }
}

void GameOverGUI::Deactivate() { Need<GUIManager>().Leave(gameObject()); }

void GameOverGUI::OnPlayButtonClick() {
    Deactivate();
    Need<GUIManager>().ShowMainMenuGUI();
}

void GameOverGUI::OnBallShopClick() {
    GUIManager& gui = Need<GUIManager>();
    // Hiding this screen with no shop to show would leave the player on an empty screen.
    if (gui.shopAvailable()) Deactivate();
    gui.ShowShopGUI();
}

void GameOverGUI::OnGetCoinButtonClick() {}
void GameOverGUI::OnRemoveAdsButtonClick() {}
void GameOverGUI::OnRestorePurchaseButtonClick() {}
void GameOverGUI::OnLeaderboardButtonClick() {}
void GameOverGUI::OnShareButtonClick() {}

void GameOverGUI::OnDailyShareButtonClick() {
    const int day = Need<GameManager>().dailyDate;
    ShareManager* share = shareManager.get();
    if (day == 0 || !share) {
        Log::Warning("GameOverGUI.OnDailyShareButtonClick: no daily run or no ShareManager, nothing shared");
        return;
    }
    const ScoreHandler& scores = Need<ScoreHandler>();
    share->shareText(DailyRun::ShareText(day, scores.score, scores.best(), Engine::instance().run().pageAddress));
}

void GameOverGUI::HandleShowResult() {
    RewardAds* reward = rewardAds.get();
    if (!reward) {
        Log::Warning("GameOverGUI.HandleShowResult: no RewardAds in the scene, no coins paid");
        return;
    }
    Need<ScoreHandler>().increaseSpecialPoints(reward->coinsToIncreaseOnRewardVideo);
    Log::Info("GameOverGUI.HandleShowResult: paid " + std::to_string(reward->coinsToIncreaseOnRewardVideo) +
              " coins for the video");
}

}  // namespace bs
