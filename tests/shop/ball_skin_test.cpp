// Every ball wears the shop's item in use: from its first frame, and within one frame of a change.
#include "shop_scene_test.h"

#include "../platform/temp_folder.h"

#include "shooting/ball.h"
#include "shooting/ball_sprite.h"

namespace bs::test {
namespace {

constexpr float kTolerance = 1e-5f;

class BallSkinTest : public ShopSceneTest {
protected:
    GameObject& Balls() { return At("Balls"); }
    /// The live pictures marked on a ball, by object name.
    static std::vector<std::string> Pictures(const GameObject& ball) {
        std::vector<std::string> names;
        for (BallSprite* marker : ball.GetComponentsInChildren<BallSprite>())
            if (!marker->gameObject().destroyRequested()) names.push_back(marker->gameObject().name);
        return names;
    }
    /// A ball built from nothing, wearing its own default picture, at `at`.
    GameObject& FreshBall(Vector3 at) {
        GameObject& ball = GameObject::Create("Fresh", &Balls());
        ball.transform.setPosition(at);
        // As a copy of the scene's ball would, it wears the skins of that ball's shop.
        ball.AddComponent<Ball>().shop = At("Balls/Ball").GetComponent<Ball>()->shop;
        GameObject& picture = GameObject::Create("Sprite", &ball);
        picture.AddComponent<BallSprite>();
        return ball;
    }
};

TEST_F(BallSkinTest, ABallWearsTheItemInUseAfterItsFirstFrame) {
    store().SetString("SHOPITEMTOUSE", "Moon");
    Load();
    GameObject& ball = At("Balls/Ball");
    EXPECT_EQ(Pictures(ball), std::vector<std::string>{"Moon"});
    EXPECT_EQ(ball.GetComponent<Ball>()->currentBallSpriteName, "Moon");

    GameObject& fresh = FreshBall({1.5f, -2, 0});
    Frames(1);
    EXPECT_EQ(Pictures(fresh), std::vector<std::string>{"Moon"});
    GameObject* picture = fresh.FindChild("Moon");
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->transform.position().x, 1.5f, kTolerance);
    EXPECT_NEAR(picture->transform.position().y, -2, kTolerance);
    // The item's own scale, not its enlarged one in the carousel.
    EXPECT_NEAR(picture->transform.localScale().x, 1, kTolerance);
    EXPECT_NEAR(picture->transform.localScale().y, 1, kTolerance);
}

TEST_F(BallSkinTest, AWornSkinKeepsTheItemsOwnScale) {
    TempFolder folder;
    store().SetString("SHOPITEMTOUSE", "Moon");
    LoadResized(folder.path(), {{"Moon", {0.2f, 0.5f}}});
    GameObject* picture = At("Balls/Ball").FindChild("Moon");
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->transform.localScale().x, 0.5f, kTolerance);
    EXPECT_NEAR(picture->transform.localScale().y, 0.5f, kTolerance);
}

TEST_F(BallSkinTest, ASkinPutOnWhileLockedIsNoSilhouetteOnceBought) {
    store().SetInt("SPECIALPOINTS", 1000);
    store().SetString("SHOPITEMTOUSE", "Sun");
    Load();
    Frames(1);
    auto colourOnTheBall = [&] { return At("Balls/Ball").FindChild("Sun")->GetComponent<SpriteRenderer>()->color; };
    ASSERT_EQ(colourOnTheBall(), (Color{0, 0, 0, 1})) << "locked: black, on the ball too";
    EXPECT_TRUE(Item("Sun").outline->enabled()) << "a locked skin keeps an outline so its shape reads";
    Item("Sun").Buy();
    Frames(1);
    EXPECT_EQ(colourOnTheBall(), (Color{1, 1, 1, 1})) << "the copy the ball wore since before the purchase";
    EXPECT_EQ(Item("Sun").sprite->color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(Item("Sun").outline->enabled());
    EXPECT_FALSE(At("Balls/Ball").FindChild("Sun")->GetComponent<ShopItem>()->outline->enabled());
}

TEST_F(BallSkinTest, ACopyOfAWearingBallWearsTheSkinAtOnce) {
    Load();
    GameObject& copy = Instantiate(At("Balls/Ball"), &Balls().transform);
    EXPECT_EQ(Pictures(copy), std::vector<std::string>{"Plain"});
}

TEST_F(BallSkinTest, AChangeOfSkinReachesEveryBallWithinOneFrame) {
    Load();
    std::vector<GameObject*> balls{&At("Balls/Ball")};
    for (int i = 0; i < 3; ++i) balls.push_back(&Instantiate(At("Balls/Ball"), {0.5f * float(i), 1, 0}, 0, &Balls().transform));
    Frames(1);
    shop().SetShopItemToUse(Item("Sun"));
    Frames(1);
    for (GameObject* ball : balls) {
        EXPECT_EQ(Pictures(*ball), std::vector<std::string>{"Sun"});
        EXPECT_EQ(ball->children().size(), 1u) << "the old picture is gone";
    }
}

TEST_F(BallSkinTest, ALockedItemShowsBlackOnTheBallsToo) {
    store().SetString("SHOPITEMTOUSE", "Sun");
    Load();
    Frames(1);
    GameObject* picture = At("Balls/Ball").FindChild("Sun");
    ASSERT_NE(picture, nullptr);
    Color c = picture->GetComponent<SpriteRenderer>()->color;
    EXPECT_EQ(c, (Color{0, 0, 0, 1}));
    EXPECT_EQ(Item("Sun").sprite->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(Item("Plain").sprite->color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace bs::test
