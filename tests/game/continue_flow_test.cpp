// The continue offer and the main menu's reward through the real game scene, with a host whose
// ads end as each test decides.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "../platform/temp_folder.h"
#include "ads/fake_host.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "flow/sounds_manager.h"
#include "game/game_scene_test.h"
#include "platform/audio/audio.h"
#include "platform/host/host_settings.h"
#include "platform/store/storage.h"
#include "playfield/row.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "screens/game_over_gui.h"
#include "screens/gui_manager.h"
#include "shooting/shoot_handler.h"

namespace bs::test {
namespace {

constexpr int kTurnFrames = 1800;
constexpr const char* kNotWatched = "观看完整视频才能获取奖励哦！";
constexpr const char* kFailed = "广告加载异常，请等会再试试。";

bool Settled() {
    return RowsManager::instance() && !RowsManager::instance()->isScrollingRows;
}

class ContinueFlowTest : public GameSceneTest {
protected:
    ContinueFlowTest() { NewHostEngine(); }

    void NewHostEngine(const std::filesystem::path& store = {}) {
        auto h = std::make_unique<FakeHost>();
        h->query = LaunchQuery{{"clickid", "click-1"}};
        host = h.get();
        // A conversion host, so the reports reach the fake host's request list.
        NewEngine(store, true, std::move(h), Json{{"conversionHost", "127.0.0.1"}});
    }

    // A game with `rows` rows of bricks only, its oldest row pushed onto the bottom line.
    void GameOverWithRows(int rows) {
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        LoadGame();
        Frames(1);
        RowsGenerator& g = *RowsGenerator::instance();
        g.brickSpawnProbability = -1;
        g.plusBonusSpawnProbability = g.totalprob;
        g.coinBonusSpawnProbability = g.totalprob;
        Tap("Canvas/MainMenu/PlayButton");
        ASSERT_TRUE(RunUntil(Settled, 120));
        while (RowCount() < rows) {  // a volley and its return deal the next row
            Drag({270, 520}, {-30, -150});
            ASSERT_TRUE(RunUntil([&] { return BallsInPlay() == 0 && Settled() && !ShootHandler::instance()->isShooting; },
                                 kTurnFrames));
            // The next row is dealt a frame after the last ball is home; its descent would carry
            // the row pushed onto the line below, onto the launcher.
            ASSERT_TRUE(RunUntil([] { return Settled() && RowsManager::instance()->waitingForVolley; }, 120));
        }
        ASSERT_GE(RowCount(), rows);
        Row* oldest = RowsManager::instance()->liveRows().front();
        Vector3 p = oldest->transform().position();
        oldest->transform().setPosition({p.x, -3.5f, p.z});
        Frames(2);
        ASSERT_EQ(GameManager::instance()->gameState, GameState::gameover);
        ASSERT_TRUE(Shown("OneMoreChance"));
    }

    FakeHost* host = nullptr;
    LogCapture log;
};

TEST_F(ContinueFlowTest, AVideoWatchedToTheEndRemovesTheLowestRowAndPlayGoesOn) {
    GameOverWithRows(2);
    Row* lowest = RowsManager::instance()->liveRows().front();
    Row* upper = RowsManager::instance()->liveRows().back();
    int score = Score();
    int ammos = ShootHandler::instance()->ammos;
    int coins = ScoreHandler::instance()->specialPoints;
    host->requests.clear();

    Tap("Canvas/OneMoreChance/Panel/ContinueButton");
    ASSERT_EQ(host->videos.size(), 1u);
    EXPECT_EQ(host->videos[0]->params.adUnitId, HostSettings::Current().rewardedVideoAdId);
    EXPECT_TRUE(Shown("OneMoreChance")) << "nothing changes before the video closes";
    EXPECT_EQ(GameManager::instance()->gameState, GameState::gameover);

    // The click id is read afresh from the launch options for the two reports.
    host->query = LaunchQuery{{"clickid", "click-2"}};
    int before = RowCount();
    host->videos[0]->params.closeCallback(true, 0);
    EXPECT_TRUE(GUIManager::instance()->leaving(At("Canvas/OneMoreChance"))) << "the offer leaves with its exit";
    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
    EXPECT_FALSE(GameManager::instance()->oneMoreChanceUsed);
    EXPECT_EQ(Score(), score);
    EXPECT_EQ(ShootHandler::instance()->ammos, ammos);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, coins);
    EXPECT_EQ(host->EventTypes(), (std::vector<std::string>{"game_addiction", "lt_roi"}));
    EXPECT_EQ(host->CallbackOf(0), "click-2");
    EXPECT_EQ(host->CallbackOf(1), "click-2");
    Frames(2);
    ASSERT_EQ(RowCount(), before - 1);
    EXPECT_NE(RowsManager::instance()->liveRows().front(), lowest);
    EXPECT_EQ(RowsManager::instance()->liveRows().back(), upper);

    // Aiming and firing work again: the turn goes on.
    Drag({270, 520}, {-30, -150});
    EXPECT_TRUE(ShootHandler::instance()->isShooting || BallsInPlay() > 0);
}

TEST_F(ContinueFlowTest, AVideoClosedEarlyOnlyShowsTheToast) {
    GameOverWithRows(1);
    host->requests.clear();
    Tap("Canvas/OneMoreChance/Panel/ContinueButton");
    host->videos.at(0)->params.closeCallback(false, 0);
    EXPECT_EQ(host->toasts, std::vector<std::string>{kNotWatched});
    EXPECT_TRUE(Shown("OneMoreChance"));
    EXPECT_EQ(GameManager::instance()->gameState, GameState::gameover);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_TRUE(host->requests.empty()) << "no conversion event";
}

TEST_F(ContinueFlowTest, AFailedVideoLogsAndShowsTheOtherToast) {
    GameOverWithRows(1);
    Tap("Canvas/OneMoreChance/Panel/ContinueButton");
    host->videos.at(0)->params.errorCallback(1004, "no fill");
    EXPECT_EQ(host->toasts, std::vector<std::string>{kFailed});
    EXPECT_TRUE(log.Has("[error] Error->no fill"));
    EXPECT_TRUE(Shown("OneMoreChance"));
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(ContinueFlowTest, AVideoThatCannotBeCreatedLeavesTheOfferAsItWas) {
    GameOverWithRows(1);
    host->adsCreated = false;
    Tap("Canvas/OneMoreChance/Panel/ContinueButton");
    EXPECT_TRUE(host->toasts.empty());
    EXPECT_TRUE(Shown("OneMoreChance"));
    EXPECT_TRUE(log.Has("广告对象 videoAd 创建失败"));
    host->adsCreated = true;
    Tap("Canvas/OneMoreChance/Panel/ContinueButton");
    EXPECT_EQ(host->videos.size(), 1u) << "the player can press again";
}

TEST_F(ContinueFlowTest, AVideoThatClosesAfterItsScreenIsGoneStillContinuesTheGame) {
    GameOverWithRows(2);
    host->requests.clear();
    Tap("Canvas/OneMoreChance/Panel/ContinueButton");
    ASSERT_EQ(host->videos.size(), 1u);
    int before = RowCount();
    DestroyImmediate(&At("Canvas/OneMoreChance"));
    host->videos[0]->params.closeCallback(true, 0);
    Frames(2);
    EXPECT_EQ(RowCount(), before - 1) << "the lowest row goes all the same";
    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
    EXPECT_EQ(host->EventTypes(), (std::vector<std::string>{"game_addiction", "lt_roi"}));
}

TEST_F(ContinueFlowTest, TwoPressesRequestTwoVideosAndEachWatchedOneRemovesARow) {
    GameOverWithRows(2);
    host->requests.clear();
    int before = RowCount();
    Tap("Canvas/OneMoreChance/Panel/ContinueButton");
    Tap("Canvas/OneMoreChance/Panel/ContinueButton");
    ASSERT_EQ(host->videos.size(), 2u);
    host->videos[0]->params.closeCallback(true, 0);
    Frames(1);
    EXPECT_EQ(RowCount(), before - 1);
    host->videos[1]->params.closeCallback(true, 0);
    Frames(1);
    EXPECT_EQ(RowCount(), before - 2);
    EXPECT_EQ(host->EventTypes(), (std::vector<std::string>{"game_addiction", "lt_roi", "game_addiction", "lt_roi"}));
}

TEST_F(ContinueFlowTest, DecliningPlaysTheSoundAgainShowsTheGameOverThenAsksForAnInterstitial) {
    GameOverWithRows(1);
    AudioSource& sound = *SoundsManager::instance()->gameOverAudio;
    sound.Stop();
    bool gameOverFirst = false, soundFirst = false;
    host->onInterstitialCreated = [&] {
        gameOverFirst = GameManager::instance()->gameState == GameState::gameover;
        soundFirst = sound.isPlaying();
    };
    Tap("Canvas/OneMoreChance/Panel/GameOverButton");
    EXPECT_TRUE(gameOverFirst);
    EXPECT_TRUE(soundFirst) << "the game-over sound plays a second time";
    EXPECT_FALSE(Shown("OneMoreChance"));
    EXPECT_TRUE(Shown("GameOver")) << "this host shows no ad in front: the screen comes in after the offer left";
    EXPECT_TRUE(GameManager::instance()->oneMoreChanceUsed);
    ASSERT_EQ(host->interstitialIds, std::vector<std::string>{HostSettings::Current().interstitialAdId});
    host->interstitials[0]->FireLoaded();
    EXPECT_EQ(host->interstitials[0]->shows, 1);
    host->interstitials[0]->FireClosed();
    EXPECT_TRUE(log.Has("[info] --插屏广告完成--"));
    EXPECT_TRUE(host->toasts.empty()) << "the player sees no message";
}

TEST_F(ContinueFlowTest, AFailedInterstitialOnlyLogs) {
    GameOverWithRows(1);
    Tap("Canvas/OneMoreChance/Panel/GameOverButton");
    host->interstitials.at(0)->FireError(1004, "no fill");
    EXPECT_TRUE(log.Has("[error] Error->no fill"));
    EXPECT_TRUE(Shown("GameOver"));
    EXPECT_TRUE(host->toasts.empty());
}

TEST_F(ContinueFlowTest, TheMenuRewardPaysAHundredCoinsThatAreStoredAtOnce) {
    TempFolder folder;
    NewHostEngine(folder / "store.sqlite3");
    engine->storage().SetInt("SPECIALPOINTS", 7);
    LoadGame();
    Frames(1);
    host->requests.clear();
    Tap("Canvas/MainMenu/RewardButton");
    ASSERT_EQ(host->videos.size(), 1u);
    host->videos[0]->params.closeCallback(true, 0);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 107);
    EXPECT_EQ(engine->storage().GetInt("SPECIALPOINTS", 0), 107) << "stored at once, not at the next coin";
    EXPECT_EQ(host->EventTypes(), (std::vector<std::string>{"game_addiction", "lt_roi"}));

    // Quit before any coin pickup: the reward is still there.
    NewHostEngine(folder / "store.sqlite3");
    LoadGame();
    Frames(1);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 107);
}

TEST_F(ContinueFlowTest, TheMenuRewardClosedEarlyOrFailedPaysNothing) {
    LoadGame();
    Frames(1);
    int coins = ScoreHandler::instance()->specialPoints;
    Tap("Canvas/MainMenu/RewardButton");
    host->videos.at(0)->params.closeCallback(false, 0);
    Tap("Canvas/MainMenu/RewardButton");
    host->videos.at(1)->params.errorCallback(2, "broken");
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, coins);
    EXPECT_EQ(host->toasts, (std::vector<std::string>{kNotWatched, kFailed}));
    EXPECT_TRUE(log.Has("[error] Error->broken"));
}

TEST_F(ContinueFlowTest, TheGameOverRewardOperationPaysTheRewardAdsCoinsAndStoresThem) {
    LoadGame();
    Frames(1);
    int coins = ScoreHandler::instance()->specialPoints;
    At("Canvas/GameOver").GetComponent<GameOverGUI>()->HandleShowResult();
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, coins + 80);
    EXPECT_EQ(engine->storage().GetInt("SPECIALPOINTS", 0), coins + 80);
    EXPECT_TRUE(log.Has("[info] GameOverGUI.HandleShowResult: paid 80 coins for the video"));
    EXPECT_FALSE(log.Has("[error]")) << "a payment is no failure";
}

// Both screens' rewards at the top of the coin range: the balance stops at the largest int, in
// memory and in the store, instead of wrapping round to a negative one.
TEST_F(ContinueFlowTest, ARewardOnANearlyFullBalanceStopsAtTheLargestBalance) {
    struct Case {
        const char* name;
        std::function<void()> pay;
    };
    const Case cases[] = {
        {"menu video", [this] {
             Tap("Canvas/MainMenu/RewardButton");
             host->videos.back()->params.closeCallback(true, 0);
         }},
        {"game-over reward", [this] { At("Canvas/GameOver").GetComponent<GameOverGUI>()->HandleShowResult(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewHostEngine();
        engine->storage().SetInt("SPECIALPOINTS", 2147483600);
        LoadGame();
        Frames(1);
        c.pay();
        EXPECT_EQ(ScoreHandler::instance()->specialPoints, INT_MAX);
        EXPECT_EQ(engine->storage().GetInt("SPECIALPOINTS", 0), INT_MAX);
    }
}

}  // namespace
}  // namespace bs::test
