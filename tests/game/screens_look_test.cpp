// What a player sees of the screens in the game scene: the host's card beside the menu's title
// and gone once play starts, panels that hold their labels and buttons coming in and going out,
// every screen leaving with its exit, toasts in the free part of the screen, the menu's own
// balance and a video's coins rising by it, the best score in the bar, and the shop's strip.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "feedback/floating_label.h"
#include "flow/score_handler.h"
#include "game/game_scene_test.h"
#include "gui_effects/gui_canvas.h"
#include "gui_effects/gui_effect.h"
#include "platform/drawing/drawing.h"
#include "platform/host/simulated_host.h"
#include "platform/i18n/strings.h"
#include "platform/input/input_module.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "playfield/rows_manager.h"
#include "screens/gui_manager.h"
#include "screens/main_menu_gui.h"
#include "shooting/turn_speed.h"
#include "shop/shop_camera.h"
#include "shop/shop_gui.h"
#include "shop/shop_handler.h"

namespace bs::test {
namespace {

// Screen rectangles here are logical pixels with the origin at the top left, like the host's.
Rect TopLeft(const Rect& bottomLeft) { return Rect{bottomLeft.x, 960 - bottomLeft.y - bottomLeft.height, bottomLeft.width, bottomLeft.height}; }

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

class ScreensLookTest : public GameSceneTest {
protected:
    Rect ScreenRect(const std::string& path) { return TopLeft(Get<RectTransform>(path).screenRect()); }
    /// The menu up and still, the title's drop come to rest.
    void Menu() {
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        LoadGame();
        ASSERT_TRUE(RunUntil([&] { return Get<GUICanvas>("Canvas/MainMenu").spawnSettled(); }, 240));
        Frames(90);
    }
    /// Rectangles of the buttons shown now, origin top left.
    std::vector<Rect> ButtonRects() {
        std::vector<Rect> rects;
        for (const char* screen : {"MainMenu", "GameOver", "OneMoreChance", "Pause", "Settings", "Tutorial", "Shop", "InGame"})
            if (Shown(screen))
                for (Button* b : At(std::string("Canvas/") + screen).GetComponentsInChildren<Button>())
                    if (auto* r = b->gameObject().GetComponent<RectTransform>()) rects.push_back(TopLeft(r->screenRect()));
        return rects;
    }
};

TEST_F(ScreensLookTest, TheHostsCardIsACompactEntryBesideTheTitleAndGoesWhenPlayStarts) {
    Menu();
    std::optional<HostPanelView> card = SimulatedHost::instance()->panel();
    ASSERT_TRUE(card);
    EXPECT_FLOAT_EQ(card->card.x, 30);
    EXPECT_FLOAT_EQ(card->card.y, 150);
    EXPECT_LE(card->card.width, 64) << "an entry, not a card over the screen";
    EXPECT_LE(card->card.height, 90);
    ASSERT_EQ(card->tiles.size(), 1u);
    // Clear of everything the menu shows (its dim aside).
    for (const Rect& shown : UISystem::instance()->ShownRects()) EXPECT_FALSE(Overlap(card->card, TopLeft(shown)));
    EXPECT_FALSE(Overlap(card->card, ScreenRect("Canvas/MainMenu/Title")));

    Tap("Canvas/MainMenu/PlayButton");
    EXPECT_FALSE(SimulatedHost::instance()->panel()) << "never over the board";
    Frames(600);
    EXPECT_FALSE(SimulatedHost::instance()->panel()) << "and it does not come back during play";
}

struct PanelScreen {
    const char* name;
    void (GUIManager::*show)();
    void (GUIManager::*hide)();
};

class PanelLookTest : public ScreensLookTest, public ::testing::WithParamInterface<PanelScreen> {};

// Moving, nothing leaves the panel; at rest, everything stands clear of its border.
TEST_P(PanelLookTest, EveryLabelAndButtonStaysInsideItsPanelComingInAndGoingOutAndClearOfItsBorderAtRest) {
    const PanelScreen& p = GetParam();
    Menu();
    const std::string root = std::string("Canvas/") + p.name, panel = root + "/Panel";
    auto check = [&](const char* when, int frame, bool atRest) {
        const Rect edge = ScreenRect(panel);
        // panel.svg draws its border within 7/256 of each side; at rest what the panel holds
        // stays 4 pixels clear of it.
        const float inX = atRest ? edge.width * 7 / 256 + 4 : 0, inY = atRest ? edge.height * 7 / 256 + 4 : 0;
        const Rect outer{edge.x + inX, edge.y + inY, edge.width - 2 * inX, edge.height - 2 * inY};
        for (RectTransform* item : At(panel).GetComponentsInChildren<RectTransform>()) {
            if (&item->gameObject() == &At(panel) || !item->gameObject().GetComponent<Graphic>()) continue;
            const Rect inner = TopLeft(item->screenRect());
            // A flash of the panel's own shape covers it whole, border and all.
            if (inner.x == edge.x && inner.y == edge.y && inner.width == edge.width && inner.height == edge.height) continue;
            EXPECT_TRUE(Inside(inner, outer)) << when << ", frame " << frame << ": " << item->gameObject().path() << " at ("
                                              << inner.x << ", " << inner.y << ", " << inner.width << " x " << inner.height
                                              << ") outside (" << outer.x << ", " << outer.y << ", " << outer.width << " x "
                                              << outer.height << ")";
        }
    };
    GUIManager& gui = *GUIManager::instance();
    (gui.*p.show)();
    SettleScreens();
    ASSERT_TRUE(Shown(p.name));
    for (int frame = 0; frame < 150; ++frame) {
        check("coming in", frame, false);
        Frame();
    }
    ASSERT_TRUE(Get<GUICanvas>(root).spawnSettled());
    check("at rest", 150, true);
    (gui.*p.hide)();
    for (int frame = 0; frame < 120 && Shown(p.name); ++frame) {
        check("going out", frame, false);
        Frame();
    }
    EXPECT_FALSE(Shown(p.name));
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelLookTest,
                         ::testing::Values(PanelScreen{"Pause", &GUIManager::ShowPauseGUI, &GUIManager::HidePauseGUI},
                                           PanelScreen{"Settings", &GUIManager::ShowSettingsGUI, &GUIManager::HideSettingsGUI},
                                           PanelScreen{"Tutorial", &GUIManager::ShowTutorialGUI, &GUIManager::HideTutorialGUI},
                                           PanelScreen{"GameOver", &GUIManager::ShowGameOverGUI, &GUIManager::HideGameOverGUI},
                                           PanelScreen{"OneMoreChance", &GUIManager::ShowOneMoreChanceGUI,
                                                       &GUIManager::HideOneMoreChanceGUI}),
                         [](const auto& param) { return std::string(param.param.name); });

// The instructions tell a new player what the coins are for and what the speed pill does,
// naming the pill by what it shows.
TEST_F(ScreensLookTest, TheEnglishInstructionsSayWhatCoinsBuyAndWhatTheSpeedPillDoes) {
    Menu();
    Strings::instance()->SetLanguage("en");
    GUIManager::instance()->ShowTutorialGUI();
    SettleScreens();
    std::string said;
    for (Text* line : At("Canvas/Tutorial/Panel").GetComponentsInChildren<Text>()) said += line->shownText() + "\n";
    for (const std::string& words : {std::string("Coins buy new balls in the shop"), TurnSpeed::SpeedText(1), std::string("speed up")})
        EXPECT_NE(said.find(words), std::string::npos) << "no \"" << words << "\" in:\n" << said;
}

// Hidden, each screen plays its exit: it stays up a little while something of it moves or fades,
// its buttons dead, then it is off.
TEST_F(ScreensLookTest, EveryScreenLeavesWithItsExitMotion) {
    Menu();
    GUIManager& gui = *GUIManager::instance();
    struct Case {
        const char* name;
        std::function<void()> show, hide;
    };
    const Case cases[] = {
        {"MainMenu", [&] { gui.ShowMainMenuGUI(); }, [&] { gui.Leave(At("Canvas/MainMenu")); }},
        {"Pause", [&] { gui.ShowPauseGUI(); }, [&] { gui.HidePauseGUI(); }},
        {"Settings", [&] { gui.ShowSettingsGUI(); }, [&] { gui.HideSettingsGUI(); }},
        {"Tutorial", [&] { gui.ShowTutorialGUI(); }, [&] { gui.HideTutorialGUI(); }},
        {"GameOver", [&] { gui.ShowGameOverGUI(); }, [&] { gui.HideGameOverGUI(); }},
        {"OneMoreChance", [&] { gui.ShowOneMoreChanceGUI(); }, [&] { gui.HideOneMoreChanceGUI(); }},
        {"Shop", [&] { gui.ShowShopGUI(); }, [&] { gui.shopGUI->OnBackButtonClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& screen = At(std::string("Canvas/") + c.name);
        c.show();
        SettleScreens();
        ASSERT_TRUE(RunUntil([&] { return screen.GetComponent<GUICanvas>()->spawnSettled(); }, 240));
        Frames(30);
        c.hide();
        Frame();
        EXPECT_TRUE(screen.activeSelf()) << "gone at once";
        bool moving = false;
        for (GUIEffect* e : screen.GetComponentsInChildren<GUIEffect>())
            if (e->isExecuting()) moving = true;
        EXPECT_TRUE(moving) << "no exit motion under way";
        for (Button* b : screen.GetComponentsInChildren<Button>()) EXPECT_FALSE(b->IsInteractable());
        EXPECT_TRUE(RunUntil([&] { return !screen.activeSelf(); }, 60)) << "never left";
        SettleScreens();
    }
}

// A toast goes where the screen leaves room for it: on the menu between the best score and the
// play button, on the game-over screen below its panel, never over a button.
TEST_F(ScreensLookTest, ToastsStayInTheFreeBandClearOfButtonsAndPanels) {
    Menu();
    SimulatedHost& host = *SimulatedHost::instance();
    auto stack = [&](float height) {
        const float bottom = host.toastBottom();
        return Rect{20, bottom - height, 500, height};
    };
    // One line, as the failed video's message.
    for (const Rect& button : ButtonRects()) EXPECT_FALSE(Overlap(stack(56), button)) << "on the menu";
    EXPECT_FALSE(Overlap(stack(56), ScreenRect("Canvas/MainMenu/BestValue")));

    GUIManager::instance()->Leave(At("Canvas/MainMenu"));
    GUIManager::instance()->ShowGameOverGUI();
    SettleScreens();
    ASSERT_TRUE(RunUntil([&] { return Get<GUICanvas>("Canvas/GameOver").spawnSettled(); }, 240));
    Frames(30);
    // Three lines, as the share's, with the picture's path.
    for (const Rect& button : ButtonRects()) EXPECT_FALSE(Overlap(stack(SimulatedHost::kToastRoom), button)) << "on game over";
    EXPECT_FALSE(Overlap(stack(SimulatedHost::kToastRoom), ScreenRect("Canvas/GameOver/Panel")));
    EXPECT_LE(host.toastBottom(), 960 - 24) << "on the screen";
}

TEST_F(ScreensLookTest, TheMenuShowsItsBalanceClearlyAndAVideosCoinsRiseByIt) {
    engine->storage().SetInt("SPECIALPOINTS", 20);
    Menu();
    EXPECT_EQ(Get<Text>("Canvas/MainMenu/Coins").text, "20");
    EXPECT_FLOAT_EQ(Get<Text>("Canvas/MainMenu/Coins").effectiveAlpha(), 1.0f) << "above the menu's dim, not under it";
    EXPECT_GE(Get<Image>("Canvas/MainMenu/Dim").color.a, 0.9f) << "whatever lies behind the menu stays in the background";

    ScoreHandler::instance()->increaseSpecialPoints(MainMenuGUI::kRewardCoins);
    MainMenuGUI::instance()->coinGain->Play(MainMenuGUI::CoinGainText(MainMenuGUI::kRewardCoins));
    GameObject& gain = At("Canvas/MainMenu/CoinGain");
    ASSERT_TRUE(gain.activeInHierarchy());
    EXPECT_EQ(gain.GetComponent<Text>()->text, "+100");
    const float start = gain.GetComponent<RectTransform>()->anchoredPosition.y;
    Frames(30);
    EXPECT_GT(gain.GetComponent<RectTransform>()->anchoredPosition.y, start) << "it rises";
    EXPECT_LT(gain.GetComponent<Text>()->GetAlpha(), 1.0f) << "and fades";
    Frames(60);
    EXPECT_FALSE(gain.activeInHierarchy()) << "then it is gone";
    EXPECT_EQ(Get<Text>("Canvas/MainMenu/Coins").text, "120");
}

TEST_F(ScreensLookTest, TheBarShowsTheBestScoreBesideTheScore) {
    engine->storage().SetInt("HIGHSCORE", 42);
    StartGame();
    Frames(2);
    EXPECT_EQ(Get<Text>("Canvas/InGame/Score").text, "1");
    EXPECT_EQ(Get<Text>("Canvas/InGame/Best").text, "42");
}

// From the menu to the shop and back: nothing of the game's bar (score, best, its buttons) is
// drawn over the shop's strip, from the menu's exit until the shop has left; then it is back.
TEST_F(ScreensLookTest, NothingOfTheGameShowsOverTheShop) {
    Menu();
    const Camera& strip = *ShopCamera::instance()->currentCamera;
    auto barDrawn = [&] {
        std::string drawn;
        for (Graphic* g : At("Canvas/InGame").GetComponentsInChildren<Graphic>())
            if (g->isActiveAndEnabled() && g->effectiveAlpha() > 0.01f) drawn += g->gameObject().path() + " ";
        return drawn;
    };
    MainMenuGUI::instance()->OnShopButtonClick();
    int framesWithStrip = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        if (!strip.enabled()) continue;
        ++framesWithStrip;
        EXPECT_EQ(barDrawn(), "") << "frame " << frame << ", over the shop";
    }
    EXPECT_GT(framesWithStrip, 60);
    ShopGUI::instance()->OnBackButtonClick();
    for (int frame = 0; frame < 60 && strip.enabled(); ++frame) {
        EXPECT_EQ(barDrawn(), "") << "frame " << frame << " of the shop's exit";
        Frame();
    }
    SettleScreens();
    ASSERT_TRUE(Shown("MainMenu"));
    EXPECT_TRUE(Shown("InGame")) << "behind the menu again";
}

TEST_F(ScreensLookTest, TheShopsStripShowsANeighbourEachSideAtASizeThatReadsAndLockedSkinsKeepAnOutline) {
    engine->storage().SetInt("SPECIALPOINTS", 1000);
    Menu();
    ShopHandler& shop = *ShopHandler::instance();
    // The second skin bought, and selected: the first owned on its left, the third locked on its right.
    ShopItem& second = *shop.shopItems.at(1);
    second.Buy();
    Tap("Canvas/MainMenu/ShopButton");
    // A drag one skin to the left, held still before the finger lifts so the strip does not glide.
    auto* input = engine->module<InputModule>();
    input->Inject(InputEvent::MouseDown({400, 480}));
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        input->Inject(InputEvent::MouseMove({400 - 17.0f * static_cast<float>(i), 480}));
        Frames(1);
    }
    Frames(1);
    input->Inject(InputEvent::MouseUp({230, 480}));
    ASSERT_TRUE(RunUntil([&] { return shop.selectedItem.get() == &second &&
                                      std::abs(second.transform().position().x - shop.centerScreen.x) < 1e-3f; }, 600));
    const Camera& camera = *ShopCamera::instance()->currentCamera;
    for (int i : {0, 2}) {
        ShopItem& neighbour = *shop.shopItems.at(static_cast<size_t>(i));
        const Bounds b = neighbour.sprite->bounds();
        const Vector3 left = camera.WorldToScreenPoint({b.center.x - b.size.x / 2, b.center.y, 0});
        const Vector3 right = camera.WorldToScreenPoint({b.center.x + b.size.x / 2, b.center.y, 0});
        SCOPED_TRACE(neighbour.gameObject().name);
        EXPECT_GE(left.x, 0.0f) << "whole on the screen";
        EXPECT_LE(right.x, 540.0f) << "whole on the screen";
        EXPECT_GE(right.x - left.x, 48.0f) << "drawn large enough to read";
    }
    ShopItem& locked = *shop.shopItems.at(2);
    ASSERT_FALSE(locked.unlocked);
    ASSERT_TRUE(locked.outline);
    EXPECT_TRUE(locked.outline->enabled()) << "a black skin keeps its outline";
    EXPECT_FALSE(shop.shopItems.at(0)->outline->enabled()) << "an owned one needs none";
    EXPECT_FALSE(At("Canvas/Shop/Price").activeSelf()) << "an owned skin shows no price";
}

}  // namespace
}  // namespace bs::test
