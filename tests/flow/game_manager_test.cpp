// The game controller: starting, resetting and ending a game, through the screens it drives.
#include "flow_scene_test.h"

#include "feedback/graphic_effects_container.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "flow/sounds_manager.h"
#include "playfield/row.h"
#include "playfield/rows_manager.h"
#include "screens/gui_manager.h"
#include "screens/main_menu_gui.h"
#include "screens/one_more_chance_gui.h"
#include "screens/tutorial_gui.h"
#include "shooting/balls_container.h"
#include "shooting/main_ball.h"
#include "shooting/shoot_handler.h"

namespace bs::test {
namespace {

class GameManagerTest : public FlowSceneTest {
protected:
    GameManager& game() { return *GameManager::instance(); }
    AudioSource& gameOverSound() { return Get<AudioSource>("Sounds/GameOver"); }
    void Play() { Get<MainMenuGUI>("Screens/MainMenu").OnPlayButtonClick(); }
};

Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await WaitForNextFrame{};
    }
}

TEST_F(GameManagerTest, SceneOpensInTheMenuAtSixtyFrames) {
    Application::setTargetFrameRate(30);
    Load();
    ASSERT_NE(GameManager::instance(), nullptr);
    EXPECT_EQ(game().gameState, GameState::menu);
    EXPECT_FALSE(game().oneMoreChanceUsed);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_TRUE(Shown("Screens/MainMenu"));
}

TEST_F(GameManagerTest, FirstPlayEverOpensTheTutorialWithTimeFrozen) {
    Load();
    Play();
    EXPECT_EQ(game().gameState, GameState::game);
    EXPECT_FALSE(Shown("Screens/MainMenu"));
    EXPECT_TRUE(Shown("Screens/Tutorial"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(store().GetInt("TUTORIALSHOWN", 0), 1);

    Get<TutorialGUI>("Screens/Tutorial").OnCloseButtonClick();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("Screens/Tutorial"));
}

TEST_F(GameManagerTest, LaterGamesStartWithoutTheTutorial) {
    store().SetInt("TUTORIALSHOWN", 1);
    Load();
    Play();
    EXPECT_EQ(game().gameState, GameState::game);
    EXPECT_FALSE(Shown("Screens/Tutorial"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, PlayResetsEveryPerGameManager) {
    store().SetInt("TUTORIALSHOWN", 1);
    Load();
    Frames(1);  // the menu has been up for a while when the player taps Play
    ScoreHandler& scores = *ScoreHandler::instance();
    ShootHandler& shoot = Get<ShootHandler>("Board");
    GameObject& balls = At("Board/Balls");
    GameObject& effects = At("Board/Effects");
    // The state a game over leaves behind: a volley under way, balls and effects on screen.
    scores.increaseScore(7);
    game().oneMoreChanceUsed = true;
    game().gameState = GameState::gameover;
    shoot.ammos = 5;
    shoot.isShooting = true;
    int volleyFrames = 0;
    shoot.StartRoutine(CountFrames(&volleyFrames));
    for (int i = 0; i < 3; ++i) GameObject::Create("ball", &balls);
    GameObject::Create("+1", &effects);
    At("Board/MainBall").SetActive(false);

    Play();
    EXPECT_FALSE(game().oneMoreChanceUsed);
    EXPECT_EQ(scores.score, 0);
    EXPECT_EQ(scores.highScore, 7);
    EXPECT_EQ(shoot.ammos, 1);
    EXPECT_FALSE(shoot.isShooting);
    EXPECT_EQ(shoot.routineCount(), 0);
    EXPECT_TRUE(At("Board/MainBall").activeSelf());

    int framesBefore = volleyFrames;
    Frames(1);
    EXPECT_EQ(volleyFrames, framesBefore) << "the volley kept running after the reset";
    EXPECT_EQ(balls.transform.childCount(), 0);
    EXPECT_EQ(effects.transform.childCount(), 0);
    EXPECT_EQ(game().gameState, GameState::game);
    // The new game's first turn counts its row at once.
    EXPECT_EQ(scores.score, 1);
}

TEST_F(GameManagerTest, GameOverShowsTheContinueOrTheEndScreen) {
    struct Case {
        bool oneMoreChanceUsed;
        bool continueShown, gameOverShown;
    };
    for (Case c : {Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.oneMoreChanceUsed ? "continue declined" : "continue available");
        NewEngine();
        Load();
        game().gameState = GameState::game;
        game().oneMoreChanceUsed = c.oneMoreChanceUsed;
        game().GameOver();
        EXPECT_EQ(game().gameState, GameState::gameover);
        EXPECT_EQ(Shown("Screens/OneMoreChance"), c.continueShown);
        EXPECT_EQ(Shown("Screens/GameOver"), c.gameOverShown);
        EXPECT_TRUE(gameOverSound().isPlaying());
    }
}

TEST_F(GameManagerTest, TwoBricksInOneStepShowTheContinueOnceAndRestartTheSound) {
    Load();
    game().gameState = GameState::game;
    game().GameOver();
    Frames(6);
    ASSERT_GT(gameOverSound().time(), 0.05f);

    game().GameOver();
    game().GameOver();
    EXPECT_TRUE(Shown("Screens/OneMoreChance"));
    EXPECT_FALSE(Shown("Screens/GameOver"));
    EXPECT_TRUE(gameOverSound().isPlaying());
    EXPECT_NEAR(gameOverSound().time(), 0.0f, 1e-6f) << "a repeated game over restarts the sound";
    EXPECT_EQ(audio().playingVoiceCount(), 1);
}

TEST_F(GameManagerTest, DecliningTheContinueEndsTheGameWithTheSoundAgain) {
    Load();
    game().gameState = GameState::game;
    game().GameOver();
    Frames(6);
    ASSERT_GT(gameOverSound().time(), 0.05f);

    Get<OneMoreChanceGUI>("Screens/OneMoreChance").OnGameOverButtonClick();
    EXPECT_TRUE(game().oneMoreChanceUsed);
    EXPECT_EQ(game().gameState, GameState::gameover);
    EXPECT_FALSE(Shown("Screens/OneMoreChance"));
    EXPECT_TRUE(Shown("Screens/GameOver"));
    EXPECT_NEAR(gameOverSound().time(), 0.0f, 1e-6f);
}

// The continue's reward operation removes the three oldest rows, or as many as there are.
struct ContinueCase {
    const char* name;
    int rowsBefore;
    int rowsLeft;
};

class ContinueRewardTest : public GameManagerTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueRewardTest, RemovesTheThreeOldestRowsAndResumesWithTheContinueUsed) {
    const ContinueCase& c = GetParam();
    Load();
    std::vector<Ref<Row>> made;
    for (int i = 0; i < c.rowsBefore; ++i) {
        GameObject& row = GameObject::Create("Row" + std::to_string(i));
        made.emplace_back(&row.AddComponent<Row>());
        RowsManager::instance()->AddRow(*made.back());
    }
    game().gameState = GameState::gameover;
    Get<OneMoreChanceGUI>("Screens/OneMoreChance").Activate();
    Get<OneMoreChanceGUI>("Screens/OneMoreChance").HandleShowResult();

    const int removed = c.rowsBefore - c.rowsLeft;
    for (int i = 0; i < c.rowsBefore; ++i) EXPECT_EQ(static_cast<bool>(made[i]), i >= removed) << "row " << i;
    ASSERT_EQ(RowsManager::instance()->rows().size(), static_cast<size_t>(c.rowsLeft));
    for (int i = 0; i < c.rowsLeft; ++i) EXPECT_EQ(RowsManager::instance()->rows()[i].get(), made[removed + i].get());
    EXPECT_EQ(game().gameState, GameState::game);
    EXPECT_TRUE(game().oneMoreChanceUsed);
    EXPECT_TRUE(Shown("Screens/OneMoreChance")) << "it does not hide the offer";
}

INSTANTIATE_TEST_SUITE_P(Rows, ContinueRewardTest,
                         ::testing::Values(ContinueCase{"FiveRows", 5, 2}, ContinueCase{"ThreeRows", 3, 0},
                                           ContinueCase{"OneRow", 1, 0}, ContinueCase{"NoRow", 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// A scene with the controller and the managers it requires but no board (a menu scene): a
// game starts and ends all the same, since nothing of the board has to answer its signals.
TEST(GameManagerAloneTest, WithoutTheBoardAGameStartsAndEnds) {
    Engine engine;
    GameObject& managers = GameObject::Create("Managers");
    GameManager& game = managers.AddComponent<GameManager>();
    managers.AddComponent<ScoreHandler>();
    managers.AddComponent<SoundsManager>();
    game.hideHelpLineAfterXScore = 10;
    game.oneMoreChanceUsed = true;
    int resets = 0, ends = 0;
    game.gameReset.Connect(managers, [&] { ++resets; });
    game.gameOver.Connect(managers, [&] { ++ends; });
    game.StartGame();
    EXPECT_EQ(game.gameState, GameState::game);
    EXPECT_FALSE(game.oneMoreChanceUsed);
    game.GameOver();
    EXPECT_EQ(game.gameState, GameState::gameover);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace bs::test
