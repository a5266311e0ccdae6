#pragma once
// The game-over screen: the final score and the best it is measured against (a daily run's
// day's best), a new best celebrated, and the way back.
#include "platform/scene/scene.h"

namespace bs {

class RewardAds;
class ShareManager;
class Text;

class GameOverGUI : public Component {
    BS_COMPONENT(GameOverGUI, Component)
public:
    /// The score's label: its name, or after a daily run the run's name and day.
    Ref<Text> scoreLabel;
    Ref<Text> scoreText;
    Ref<Text> highScoreText;
    /// The best score's label: the record's name, or the day's best after a daily run.
    Ref<Text> highScoreLabel;
    /// Shown only after a game that raised its best (ScoreHandler::newBest), with its own
    /// entrance among the screen's elements.
    Ref<GameObject> newBest;
    /// The share of any game, shown after a normal one; after a daily run dailyShareButton
    /// stands in its place.
    Ref<GameObject> shareButton;
    /// Shown only after a daily run: shares the day, the score and the day's best (and in a
    /// page the link to that day's board) through shareManager.
    Ref<GameObject> dailyShareButton;
    Ref<ShareManager> shareManager;
    /// What a video watched from this screen pays; none in a scene without the host's ads.
    Ref<RewardAds> rewardAds;

    static void Describe(TypeBuilder<GameOverGUI>& t);

    void Deactivate();
    /// Hides this screen and shows the main menu.
    void OnPlayButtonClick();
    /// Hides this screen and opens the shop (the screen stays while there is no shop).
    void OnBallShopClick();
    void OnGetCoinButtonClick();
    void OnRemoveAdsButtonClick();
    void OnRestorePurchaseButtonClick();
    void OnLeaderboardButtonClick();
    void OnShareButtonClick();
    /// Shares the daily run's result (DailyRun::ShareText) with this frame's picture.
    void OnDailyShareButtonClick();
    /// Pays RewardAds' coins for a watched video and stores the balance. Bindable: a control of
    /// the scene data may call it (the shipped screens bind none).
    void HandleShowResult();

    /// Shows the celebration of a new best, or leaves it out, before the screen comes in.
    void OnEnable() override;
    /// Follows the score and the high score every frame while shown.
    void Update() override;
};

}  // namespace bs
