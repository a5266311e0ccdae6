// The shop as a player meets it in the game scene: opened from the main menu, the strip flicked
// and settled, a skin bought and used, the next volley wearing it, all of it kept on restart.
#include <gtest/gtest.h>

#include <cmath>

#include "app/game_dump.h"
#include "flow/score_handler.h"
#include "game/game_scene_test.h"
#include "platform/store/storage.h"
#include "platform/temp_folder.h"
#include "platform/ui/ui.h"
#include "shooting/ball.h"
#include "shooting/main_ball.h"
#include "shop/scroll_handler.h"
#include "shop/shop_handler.h"

namespace bs::test {
namespace {

constexpr int kSettleFrames = 600;

class ShopFlowTest : public GameSceneTest {
protected:
    ShopHandler& shop() { return *ShopHandler::instance(); }
    bool Settled() {
        ShopItem* selected = shop().selectedItem.get();
        return selected && ScrollHandler::instance()->scrollPower == 0 && selected == shop().getNearestItem() &&
               std::abs(selected->transform().position().x - shop().centerScreen.x) < 1e-3f;
    }
    std::string LauncherSkin() {
        GameObject* ball = MainBall::instance()->launcherBall();
        return ball ? ball->GetComponent<Ball>()->currentBallSpriteName : "";
    }
};

TEST_F(ShopFlowTest, APlayerBuysASkinWearsItInTheNextVolleyAndKeepsItAfterARestart) {
    TempFolder folder;
    std::filesystem::path file = folder.path() / "store.sqlite3";
    NewEngine(file);
    engine->storage().SetInt("SPECIALPOINTS", 500);
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Frames(2);
    EXPECT_EQ(LauncherSkin(), "BallClassic");

    Tap("Canvas/MainMenu/ShopButton");
    ASSERT_TRUE(Shown("Shop"));
    EXPECT_EQ(DumpGameState(Engine::instance())["screens"]["Shop"], true);
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_EQ(At("Canvas/Shop/Caption").GetComponent<Text>()->shownText(), "选择小球");

    // A flick to the left: the strip glides on after the finger lifts, then settles.
    Drag({400, 545}, {-150, 0});
    float released = At("Shop/ShopBalls").transform.position().x;
    Frames(1);
    EXPECT_LT(At("Shop/ShopBalls").transform.position().x, released) << "glides after the release";
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, kSettleFrames));
    ShopItem& skin = *shop().selectedItem;
    const std::string name = skin.gameObject().name;
    ASSERT_NE(name, "BallClassic");
    ASSERT_FALSE(skin.unlocked);
    ASSERT_LE(skin.price, 500);
    EXPECT_NEAR(skin.transform().localScale().x, 3 * skin.originalScale.x, 1e-4f);
    EXPECT_TRUE(Shown("Shop/BuyButton"));
    EXPECT_EQ(At("Canvas/Shop/Price").GetComponent<Text>()->text, std::to_string(skin.price));

    Tap("Canvas/Shop/BuyButton");
    Frames(1);
    EXPECT_TRUE(skin.unlocked);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 500 - skin.price);
    EXPECT_TRUE(Shown("Shop/UseButton"));
    Tap("Canvas/Shop/UseButton");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("Shop"));
    Frames(1);
    EXPECT_EQ(LauncherSkin(), name);

    // The next visit opens on the skin worn, which says so; the first skin, owned, offers to be
    // worn again, its button taking presses though it was hidden when the shop left.
    Tap("Canvas/MainMenu/ShopButton");
    Frames(1);
    EXPECT_TRUE(Shown("Shop/InUse"));
    EXPECT_FALSE(Shown("Shop/UseButton"));
    EXPECT_EQ(At("Canvas/Shop/InUse").GetComponent<Text>()->shownText(), "使用中");
    while (shop().selectedItem.get() != shop().shopItems.front().get()) {
        shop().StepItem(-1);
        ASSERT_TRUE(RunUntil([&] { return Settled(); }, kSettleFrames));
    }
    ASSERT_TRUE(Shown("Shop/UseButton"));
    EXPECT_FALSE(Shown("Shop/InUse"));
    EXPECT_TRUE(Get<Button>("Canvas/Shop/UseButton").IsInteractable());
    Tap("Canvas/Shop/BackButton");
    ASSERT_TRUE(Shown("MainMenu"));

    Tap("Canvas/MainMenu/PlayButton");
    Frames(60);
    Drag({270, 520}, {60, -150});
    Frames(2);
    ASSERT_GT(BallsInPlay(), 0);
    Json dump = DumpGameState(Engine::instance());
    EXPECT_EQ(dump["shop"]["itemInUse"], name);
    EXPECT_EQ(dump["shop"]["selectedItem"], "BallClassic") << "where the strip was left";
    for (const Json& worn : dump["shop"]["ballSkins"]) EXPECT_EQ(worn, name);
    EXPECT_EQ(dump["shop"]["unlockedItems"], Json::array({"BallClassic", name}));

    // Quit in mid-volley and start again: the coins stay spent, the skin owned and worn.
    int balance = ScoreHandler::instance()->specialPoints;
    NewEngine(file);
    LoadGame();
    Frames(2);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, balance);
    EXPECT_EQ(shop().shopItemToUse->gameObject().name, name);
    EXPECT_TRUE(shop().shopItemToUse->unlocked);
    EXPECT_EQ(LauncherSkin(), name);
}

}  // namespace
}  // namespace bs::test
