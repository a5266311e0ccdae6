// Aiming and firing with the keyboard and a gamepad in the real game scene, through SDL's event
// queue and the real input module (the dummy video driver, so SDL hands its events on).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "flow/game_manager.h"
#include "platform/host/simulated_host.h"
#include "platform/i18n/strings.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "screens/gui_manager.h"
#include "screens/main_menu_gui.h"
#include "shop/shop_handler.h"
#include "game/game_scene_test.h"
#include "settings/settings.h"
#include "shooting/arrow.h"
#include "shooting/drag_handler.h"
#include "shooting/help_line.h"
#include "shooting/pointer.h"

namespace bs::test {
namespace {

// The launcher's angle, degrees in (-180, 180]: negative is right of vertical.
float Angle() {
    float a = std::fmod(Pointer::instance()->transform().rotation(), 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// SDL's events through the dummy video driver, so the window's event source hands them on.
class SdlKeysTest : public GameSceneTest {
protected:
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_DEFAULT);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        engine.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    static void Key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void Press(SDL_Keycode code) {
        Key(SDL_KEYDOWN, code);
        Key(SDL_KEYUP, code);
    }
    static void PadButton(Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void Stick(Sint16 x) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = x;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Presses a key and lets the frame (and one more) run.
    // A press, then the wait for the screens it sent away and brought in.
    void Tap(SDL_Keycode code) {
        Press(code);
        Frames(2);
        SettleScreens();
    }
    // Turning for `frames` frames with `code` held, then the angle turned.
    float TurnFor(SDL_Keycode code, int frames) {
        float before = Angle();
        Key(SDL_KEYDOWN, code);
        Frames(frames);
        Key(SDL_KEYUP, code);
        Frame();
        return Angle() - before;
    }
};

class KeyAimTest : public SdlKeysTest {
protected:
    void SetUp() override {
        SdlKeysTest::SetUp();
        StartGame();
        ASSERT_TRUE(RunUntil([] { return DragHandler::instance()->keyAiming == false && Time::timeScale() > 0; }, 10));
    }
};

TEST_F(KeyAimTest, ArrowKeysTurnWithinTheDragLimitsAndSpaceFires) {
    // A second of the right arrow: 200 px/s at 0.3 degrees per pixel, clockwise.
    float turned = TurnFor(SDLK_RIGHT, 60);
    EXPECT_NEAR(turned, -60.0f, 3.0f);
    EXPECT_TRUE(DragHandler::instance()->keyAiming);
    EXPECT_TRUE(Arrow::instance()->isShowing) << "a key aim is valid from its first frame";
    // Far beyond the limit: the launcher stops short of 81.08 degrees, as a drag does.
    TurnFor(SDLK_d, 120);
    EXPECT_LT(Angle(), -78.0f);
    EXPECT_GT(Angle(), -81.09f);
    const float aim = Angle();

    Press(SDLK_SPACE);
    ASSERT_TRUE(RunUntil([this] { return BallsInPlay() > 0; }, 30)) << "Space fired nothing";
    EXPECT_FALSE(DragHandler::instance()->isDragging);
    // The volley goes where the launcher pointed.
    Quaternion q = Pointer::instance()->lastRotation;
    float fired = std::fmod(2 * std::atan2(q.z, q.w) / kDegToRad + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(fired, aim, 0.5f);
}

TEST_F(KeyAimTest, ShiftTurnsInFinerSteps) {
    const float coarse = TurnFor(SDLK_LEFT, 30);
    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    const float fine = TurnFor(SDLK_LEFT, 30);
    Key(SDL_KEYUP, SDLK_LSHIFT);
    EXPECT_GT(coarse, 25.0f);
    EXPECT_GT(fine, 0.0f);
    EXPECT_NEAR(coarse / fine, 200.0f / 33.0f, 0.5f);
}

TEST_F(KeyAimTest, ReturnWithNoAimFiresStraightUpOnceTheArrowShows) {
    Press(SDLK_RETURN);
    ASSERT_TRUE(RunUntil([this] { return BallsInPlay() > 0; }, 30));
    EXPECT_NEAR(Pointer::instance()->lastRotation.z, 0.0f, 1e-4f);
}

TEST_F(KeyAimTest, TheLeftStickAimsAndAFiresAndStartPauses) {
    Stick(-32768);  // fully left: counter-clockwise
    Frames(30);
    Stick(0);
    Frame();
    const float aim = Angle();
    EXPECT_NEAR(aim, 45.0f, 3.0f);  // 300 px/s for half a second at 0.3 degrees per pixel
    Frames(10);
    EXPECT_FLOAT_EQ(Angle(), aim) << "a stick at rest holds the aim";
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(RunUntil([this] { return BallsInPlay() > 0; }, 30));

    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    Frame();
    EXPECT_TRUE(Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(KeyAimTest, TheBounceGuideFollowsAKeyAim) {
    Settings::instance()->Set(SettingsTable::aimGuide, static_cast<int>(AimGuide::bounce));
    TurnFor(SDLK_RIGHT, 40);
    const HelpLine& line = *HelpLine::instance();
    ASSERT_TRUE(line.bounceShown);
    const Vector2 rightHit = line.bounceHit;
    EXPECT_GT(rightHit.x, 0.5f) << "aimed right, the first bounce is on the right";
    ASSERT_TRUE(line.bounceLine);
    EXPECT_TRUE(line.bounceLine->activeSelf());
    TurnFor(SDLK_LEFT, 80);
    ASSERT_TRUE(line.bounceShown);
    EXPECT_LT(line.bounceHit.x, -0.5f) << "the guide moved with the aim";
    // The fading guide stays as it always was: no bounce, the stretch hidden.
    Settings::instance()->Set(SettingsTable::aimGuide, static_cast<int>(AimGuide::fading));
    Frame();
    EXPECT_FALSE(line.bounceShown);
    EXPECT_FALSE(line.bounceLine->activeSelf());
}

TEST_F(KeyAimTest, EscapePausesAndKeysDoNotAimBehindThePause) {
    Press(SDLK_ESCAPE);
    Frame();
    ASSERT_TRUE(Shown("Pause"));
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Frames(20);
    EXPECT_FALSE(DragHandler::instance()->keyAiming);
    EXPECT_FLOAT_EQ(Angle(), 0.0f);
}

// The screens with the keyboard only: the focus, Enter to press, Escape to go back.
class KeyMenusTest : public SdlKeysTest {
protected:
    Button* Focused() { return UISystem::instance()->focus().focused(); }
    std::string FocusedName() { return Focused() ? Focused()->gameObject().name : "(none)"; }
    std::string FocusedPath() { return Focused() ? Focused()->gameObject().path() : "(none)"; }
    void Settle() { Frames(90); }
};

TEST_F(KeyMenusTest, AFirstGameFromTheMenuToAVolleyAndThePauseWithKeysOnly) {
    LoadGame();
    Settle();
    EXPECT_EQ(FocusedName(), "PlayButton") << "the menu's first button has the focus";
    Tap(SDLK_RETURN);
    ASSERT_EQ(GameManager::instance()->gameState, GameState::game);
    ASSERT_TRUE(Shown("Tutorial")) << "the first game opens the tutorial";
    Settle();
    EXPECT_EQ(FocusedName(), "CloseButton");
    Tap(SDLK_ESCAPE);  // back closes it, and only that
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_EQ(Focused(), nullptr) << "in play the keys aim";
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Frames(20);
    Key(SDL_KEYUP, SDLK_RIGHT);
    Frame();
    EXPECT_TRUE(DragHandler::instance()->keyAiming);
    Tap(SDLK_SPACE);
    ASSERT_TRUE(RunUntil([this] { return BallsInPlay() > 0; }, 30));
    Tap(SDLK_ESCAPE);
    ASSERT_TRUE(Shown("Pause"));
    Settle();
    EXPECT_EQ(FocusedName(), "ResumeButton");
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(KeyMenusTest, TheKeyThatPressesAButtonIsNotAlsoAShot) {
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Settle();
    Tap(SDLK_SPACE);  // presses Play; it must not fire the first volley too
    ASSERT_EQ(GameManager::instance()->gameState, GameState::game);
    Frames(30);
    EXPECT_EQ(BallsInPlay(), 0);
    EXPECT_FALSE(DragHandler::instance()->keyAiming);
}

// The game is lost as the player fires with Space: the continue offer that comes up takes none
// of those presses, chooses no button for them, and plays a video only for a button picked.
TEST_F(KeyMenusTest, TheFireKeyNeverAcceptsTheContinueOffersVideo) {
    StartGame();
    const HostCounters& host = SimulatedHost::instance()->counters();
    GameManager::instance()->GameOver();
    ASSERT_TRUE(Shown("OneMoreChance"));
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 3 == 0) Press(SDLK_SPACE);
        if (frame == 10) Press(SDLK_DOWN);
        if (frame == 20) Press(SDLK_ESCAPE);
        Frame();
    }
    EXPECT_TRUE(Shown("OneMoreChance")) << "Escape within its first half second declined it";
    Settle();
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN, SDLK_LEFT, SDLK_SPACE, SDLK_RIGHT, SDLK_RETURN}) Tap(key);
    EXPECT_EQ(host.rewardedVideosRequested, 0);
    EXPECT_EQ(Focused(), nullptr) << "the aim keys pick nothing, and nothing is chosen for the fire key";
    Tap(SDLK_DOWN);
    EXPECT_EQ(FocusedName(), "ContinueButton");
    Tap(SDLK_SPACE);
    EXPECT_EQ(host.rewardedVideosRequested, 1) << "the button the player picked";
}

TEST_F(KeyMenusTest, TheSettingsAreReachedAndChangedWithTheArrowsAndEnter) {
    LoadGame();
    Settle();
    // Play, then down to the round buttons and right to the last one: the settings.
    Tap(SDLK_DOWN);
    for (int i = 0; i < 4; ++i) Tap(SDLK_RIGHT);
    ASSERT_EQ(FocusedName(), "SettingsButton");
    Tap(SDLK_RETURN);
    ASSERT_TRUE(Shown("Settings"));
    Settle();
    // The rows made from the screen's row template, each named after its setting's store key.
    EXPECT_EQ(FocusedPath(), "Canvas/Settings/Panel/Rows/SOUNDON/Step");
    Tap(SDLK_DOWN);
    EXPECT_EQ(FocusedPath(), "Canvas/Settings/Panel/Rows/SOUNDVOLUME/Down") << "the volume row: its minus button";
    Tap(SDLK_DOWN);
    ASSERT_EQ(FocusedPath(), "Canvas/Settings/Panel/Rows/LANGUAGE/Step");
    const std::string before = Strings::instance()->language();
    Tap(SDLK_RETURN);
    EXPECT_NE(Strings::instance()->language(), before);
    EXPECT_EQ(engine->storage().GetString("LANGUAGE", ""), Strings::instance()->language());
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("Settings"));
    EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(KeyMenusTest, TheShopsArrowsStepTheCarouselOneItem) {
    LoadGame();
    Settle();
    GUIManager::instance()->mainMenuGUI->OnShopButtonClick();
    Settle();
    ShopHandler& shop = *ShopHandler::instance();
    ASSERT_GE(shop.shopItems.size(), 3u);
    ASSERT_EQ(shop.selectedItem.get(), shop.shopItems[0].get());
    Tap(SDLK_RIGHT);
    Frames(60);
    EXPECT_EQ(shop.selectedItem.get(), shop.shopItems[1].get());
    Tap(SDLK_RIGHT);
    Frames(60);
    Tap(SDLK_LEFT);
    Frames(60);
    EXPECT_EQ(shop.selectedItem.get(), shop.shopItems[1].get());
    Tap(SDLK_ESCAPE);
    EXPECT_TRUE(Shown("MainMenu"));
}

}  // namespace
}  // namespace bs::test
