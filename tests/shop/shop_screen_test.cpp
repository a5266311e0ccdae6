// The shop's overlay: opened from the main menu, its caption, price and buttons, and the two
// ways back.
#include "shop_scene_test.h"

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/ui/ui.h"
#include "screens/main_menu_gui.h"
#include "shop/shop_camera.h"
#include "shop/shop_gui.h"

namespace bs::test {
namespace {

class ShopScreenTest : public ShopSceneTest {
protected:
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    bool CameraOn() { return ShopCamera::instance()->currentCamera->enabled(); }
    std::string TextOf(const std::string& path) { return At(path).GetComponent<Text>()->shownText(); }
    void OpenFromMenu() {
        Load();
        MainMenuGUI::instance()->OnShopButtonClick();
        Frames(1);
    }
    /// Slides the strip by `pixels`, held still before the release so it does not glide.
    void Slide(float pixels) {
        Press(300);
        MoveTo(300 + pixels);
        MoveTo(300 + pixels);
        Release(300 + pixels);
        Frames(60);
    }
};

TEST_F(ShopScreenTest, TheMenuShopButtonOpensTheShopWithoutChangingTheState) {
    OpenFromMenu();
    EXPECT_FALSE(Shown("Screens/MainMenu"));
    EXPECT_TRUE(Shown("Screens/Shop"));
    EXPECT_TRUE(CameraOn());
    EXPECT_TRUE(scroll().enabled());
    EXPECT_EQ(GameManager::instance()->gameState, GameState::menu);
}

TEST_F(ShopScreenTest, TheOverlayShowsCaptionPriceAndTheButtonThatApplies) {
    store().SetInt("SPECIALPOINTS", 80);
    OpenFromMenu();
    // This scene runs without string tables, so the caption shows its key.
    EXPECT_EQ(TextOf("Screens/Shop/Caption"), "shop.caption");
    EXPECT_EQ(TextOf("Screens/Shop/Price"), "0");
    // The first skin, worn already: it says so instead of offering to be used.
    EXPECT_TRUE(Shown("Screens/Shop/InUse"));
    EXPECT_FALSE(Shown("Screens/Shop/Use"));
    EXPECT_FALSE(Shown("Screens/Shop/Buy"));

    Slide(-60);
    ASSERT_EQ(shop().selectedItem->gameObject().name, "StarBig");
    EXPECT_EQ(TextOf("Screens/Shop/Price"), "50");
    EXPECT_FALSE(Shown("Screens/Shop/Use"));
    EXPECT_FALSE(Shown("Screens/Shop/InUse"));
    EXPECT_TRUE(Shown("Screens/Shop/Buy"));

    ShopGUI::instance()->onUnlockButtonClick();
    Frames(1);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 30);
    EXPECT_TRUE(Shown("Screens/Shop/Use")) << "bought, not yet worn";
    EXPECT_FALSE(Shown("Screens/Shop/InUse"));
    EXPECT_FALSE(Shown("Screens/Shop/Buy"));

    // Worn, and the shop opened again: the worn one says so, the first is offered again.
    ShopGUI::instance()->onPlayButtonClick();
    Frames(1);
    MainMenuGUI::instance()->OnShopButtonClick();
    Frames(1);
    ASSERT_EQ(shop().selectedItem->gameObject().name, "StarBig");
    EXPECT_TRUE(Shown("Screens/Shop/InUse"));
    EXPECT_FALSE(Shown("Screens/Shop/Use"));
    Slide(60);
    ASSERT_EQ(shop().selectedItem->gameObject().name, "Plain");
    EXPECT_TRUE(Shown("Screens/Shop/Use"));
    EXPECT_FALSE(Shown("Screens/Shop/InUse"));
}

TEST_F(ShopScreenTest, UseWearsTheSelectedItemAndReturnsToTheMenu) {
    store().SetString("BOUGHTITEMS", "StarBig,");
    OpenFromMenu();
    Slide(-60);
    ShopGUI::instance()->onPlayButtonClick();
    EXPECT_EQ(shop().shopItemToUse.get(), &Item("StarBig"));
    EXPECT_EQ(store().GetString("SHOPITEMTOUSE", ""), "StarBig");
    EXPECT_TRUE(Shown("Screens/MainMenu"));
    EXPECT_FALSE(Shown("Screens/Shop"));
    EXPECT_FALSE(CameraOn());
    EXPECT_FALSE(scroll().enabled());
    EXPECT_EQ(GameManager::instance()->gameState, GameState::menu);
}

TEST_F(ShopScreenTest, BackReturnsToTheMenuKeepingTheItemInUse) {
    store().SetString("BOUGHTITEMS", "StarBig,");
    OpenFromMenu();
    Slide(-60);
    ShopGUI::instance()->OnBackButtonClick();
    EXPECT_EQ(shop().shopItemToUse.get(), &Item("Plain"));
    EXPECT_FALSE(store().HasKey("SHOPITEMTOUSE"));
    EXPECT_TRUE(Shown("Screens/MainMenu"));
    EXPECT_FALSE(Shown("Screens/Shop"));
    EXPECT_FALSE(CameraOn());
}

}  // namespace
}  // namespace bs::test
