// The screens: which one is in front after each button, game time frozen behind pause and
// tutorial, the tutorial's stored flag and the game-over labels.
#include "screens_scene_test.h"

#include <functional>

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/data/json.h"
#include "platform/scene/scene_files.h"
#include "platform/ui/ui.h"
#include "screens/game_over_gui.h"
#include "screens/gui_manager.h"
#include "screens/in_game_gui.h"
#include "screens/main_menu_gui.h"
#include "screens/pause_gui.h"
#include "screens/tutorial_gui.h"

namespace bs::test {
namespace {

class ScreensTest : public ScreensSceneTest {
protected:
    GameManager& game() { return *GameManager::instance(); }
    PauseGUI& pause() { return Get<PauseGUI>("Screens/Pause"); }
    TutorialGUI& tutorial() { return Get<TutorialGUI>("Screens/Tutorial"); }
};

// Pause and tutorial behave alike: open freezes time, close and home unfreeze it.
struct FreezingScreen {
    const char* path;
    std::function<void()> open, close, home;
};

class FreezingScreenTest : public ScreensTest {
protected:
    std::vector<FreezingScreen> screens() {
        return {
            {"Screens/Pause", [] { InGameGUI::instance()->OnPauseButtonClick(); },
             [this] { pause().OnCloseButtonClick(); }, [this] { pause().onHomeButtonClick(); }},
            {"Screens/Tutorial", [] { InGameGUI::instance()->OnTutorialButtonClick(); },
             [this] { tutorial().OnCloseButtonClick(); }, [this] { tutorial().onHomeButtonClick(); }},
        };
    }
    void StartPlaying() {
        NewEngine();
        store().SetInt("TUTORIALSHOWN", 1);
        Load();
        MainMenuGUI::instance()->OnPlayButtonClick();
        ASSERT_EQ(game().gameState, GameState::game);
    }
};

TEST_F(FreezingScreenTest, OpeningFreezesTimeAndClosingResumesPlay) {
    for (const FreezingScreen& s : screens()) {
        SCOPED_TRACE(s.path);
        StartPlaying();
        s.open();
        EXPECT_TRUE(Shown(s.path));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(game().gameState, GameState::game);
        double before = Time::time();
        Frames(3);
        EXPECT_EQ(Time::time(), before) << "game time moved behind the screen";

        s.close();
        EXPECT_FALSE(Shown(s.path));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(game().gameState, GameState::game);
    }
}

TEST_F(FreezingScreenTest, HomeGoesToTheMenuWithTimeRunning) {
    for (const FreezingScreen& s : screens()) {
        SCOPED_TRACE(s.path);
        StartPlaying();
        s.open();
        s.home();
        EXPECT_FALSE(Shown(s.path));
        EXPECT_TRUE(Shown("Screens/MainMenu"));
        EXPECT_EQ(game().gameState, GameState::menu);
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(ScreensTest, TutorialFlagIsStoredWhenItOpens) {
    Load();
    EXPECT_FALSE(tutorial().tutorialShown());
    tutorial().ShowIfNeverAppeared();
    EXPECT_TRUE(Shown("Screens/Tutorial"));
    EXPECT_EQ(store().GetInt("TUTORIALSHOWN", 0), 1) << "stored on opening, before any close";
    EXPECT_TRUE(tutorial().tutorialShown());

    tutorial().OnCloseButtonClick();
    tutorial().ShowIfNeverAppeared();
    EXPECT_FALSE(Shown("Screens/Tutorial"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ScreensTest, HomeFromTheFirstGamesTutorialLeavesTheBoardForTheNextPlay) {
    Load();
    MainMenuGUI::instance()->OnPlayButtonClick();
    ASSERT_TRUE(Shown("Screens/Tutorial"));
    tutorial().onHomeButtonClick();
    EXPECT_EQ(game().gameState, GameState::menu);
    EXPECT_TRUE(Shown("Screens/MainMenu"));
    EXPECT_EQ(Time::timeScale(), 1.0f);

    MainMenuGUI::instance()->OnPlayButtonClick();
    EXPECT_FALSE(Shown("Screens/Tutorial")) << "the tutorial opens by itself only once";
}

TEST_F(ScreensTest, SoundButtonFlipsTheVolumeAndItsPicture) {
    struct Case {
        float volumeBefore;
        float volumeAfter;
        const char* picture;
    };
    const Case cases[] = {
        {1.0f, 0.0f, "sprites/sound_off.svg"},
        {0.0f, 1.0f, "sprites/sound_on.svg"},
        {0.5f, 0.0f, "sprites/sound_off.svg"},  // only silence turns sound on
    };
    Load();
    Image& picture = Get<Image>("Screens/Pause/Sound");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volumeBefore);
        AudioListener::setVolume(c.volumeBefore);
        pause().OnSoundButtonClick();
        EXPECT_EQ(AudioListener::volume(), c.volumeAfter);
        EXPECT_EQ(picture.sprite, c.picture);
    }
}

TEST_F(ScreensTest, EachSoundButtonOnlyChangesItsOwnPicture) {
    Load();
    Image& pausePicture = Get<Image>("Screens/Pause/Sound");
    Image& tutorialPicture = Get<Image>("Screens/Tutorial/Sound/Picture");
    pause().OnSoundButtonClick();
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(pausePicture.sprite, "sprites/sound_off.svg");

    // The tutorial's button goes through its target graphic, and reads the shared volume.
    tutorial().OnSoundButtonClick();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(tutorialPicture.sprite, "sprites/sound_on.svg");
    EXPECT_EQ(pausePicture.sprite, "sprites/sound_off.svg") << "the pause button's picture is now stale";

    InGameGUI::instance()->OnPauseButtonClick();
    EXPECT_EQ(pausePicture.sprite, "sprites/sound_off.svg") << "opening a screen does not refresh it";
}

TEST_F(ScreensTest, GameOverLabelsFollowTheScoresEveryFrame) {
    Load();
    ScoreHandler::instance()->increaseScore(3);
    GUIManager::instance()->ShowGameOverGUI();
    Frames(1);
    Text& score = Get<Text>("Screens/GameOver/Score");
    Text& high = Get<Text>("Screens/GameOver/HighScore");
    EXPECT_EQ(score.text, "3");
    EXPECT_EQ(high.text, "3");
    ScoreHandler::instance()->reset();
    ScoreHandler::instance()->increaseScore(1);
    Frames(1);
    EXPECT_EQ(score.text, "1");
    EXPECT_EQ(high.text, "3");
}

TEST_F(ScreensTest, GameOverPlayGoesBackToTheMenu) {
    Load();
    game().gameState = GameState::gameover;
    GUIManager::instance()->ShowGameOverGUI();
    Get<GameOverGUI>("Screens/GameOver").OnPlayButtonClick();
    EXPECT_FALSE(Shown("Screens/GameOver"));
    EXPECT_TRUE(Shown("Screens/MainMenu"));
    EXPECT_EQ(game().gameState, GameState::menu);
}

// Until the shop exists its buttons must not take the player to an empty screen.
TEST_F(ScreensTest, ShopButtonsKeepTheirScreenWhileThereIsNoShop) {
    Load();
    MainMenuGUI::instance()->OnShopButtonClick();
    EXPECT_TRUE(Shown("Screens/MainMenu"));
    EXPECT_EQ(game().gameState, GameState::menu);

    game().gameState = GameState::gameover;
    GUIManager::instance()->ShowGameOverGUI();
    Get<GameOverGUI>("Screens/GameOver").OnBallShopClick();
    EXPECT_TRUE(Shown("Screens/GameOver"));
    EXPECT_EQ(game().gameState, GameState::gameover);
}

TEST_F(ScreensTest, ShowAndHideSwitchTheScreenObjects) {
    struct Case {
        const char* path;
        void (GUIManager::*show)();
        void (GUIManager::*hide)();
    };
    const Case cases[] = {
        {"Screens/GameOver", &GUIManager::ShowGameOverGUI, &GUIManager::HideGameOverGUI},
        {"Screens/OneMoreChance", &GUIManager::ShowOneMoreChanceGUI, &GUIManager::HideOneMoreChanceGUI},
        {"Screens/Pause", &GUIManager::ShowPauseGUI, &GUIManager::HidePauseGUI},
        {"Screens/Tutorial", &GUIManager::ShowTutorialGUI, &GUIManager::HideTutorialGUI},
    };
    Load();
    GUIManager& gui = *GUIManager::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        (gui.*c.show)();
        EXPECT_TRUE(Shown(c.path));
        (gui.*c.hide)();
        EXPECT_FALSE(Shown(c.path));
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(ScreensTest, SoundPictureThatIsNotAnAssetIsRejected) {
    Json doc = Json::parse(R"({"objects": [{"name": "Pause", "components": [
        {"type": "PauseGUI", "soundEnabledImage": "sprites/missing.svg"}]}]})");
    EXPECT_THROW(ObjectBuilder::BuildScene(SceneFiles::Given(doc, "pause.json")), DataError);
}

}  // namespace
}  // namespace bs::test
