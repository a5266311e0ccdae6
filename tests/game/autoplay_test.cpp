// The bot through the real screens: it must get from the start scene to a finished game.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/game_dump.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "game/game_scene_test.h"
#include "platform/base/files.h"
#include "platform/data/json.h"
#include "playfield/saved_run.h"
#include "platform/store/storage.h"
#include "screens/pause_gui.h"

namespace bs::test {
namespace {

TEST_F(GameSceneTest, BotPlaysFromTheStartSceneToTheGameOver) {
    NewEngine({}, false);
    engine->AddModule(std::make_unique<Autoplay>(AutoplaySettings{.seed = 3, .games = 1}));
    engine->scenes().LoadIndex(0);
    ASSERT_TRUE(RunUntil([&] { return engine->quitRequested; }, 20000))
        << "scene " << engine->scenes().active()->name << ", shots " << Engine::instance().module<Autoplay>()->shotsFired();

    Autoplay& bot = *Engine::instance().module<Autoplay>();
    EXPECT_EQ(bot.gamesPlayed(), 1);
    EXPECT_GE(bot.shotsFired(), ScoreHandler::instance()->score - 1);
    EXPECT_EQ(GameManager::instance()->gameState, GameState::gameover);
    EXPECT_TRUE(GameManager::instance()->oneMoreChanceUsed) << "the bot declines the continue";
    EXPECT_EQ(bot.continuesDeclined(), 1) << "one decline, counted once while its screen leaves";
    EXPECT_TRUE(Shown("GameOver"));
    EXPECT_EQ(engine->storage().GetInt("TUTORIALSHOWN", 0), 1) << "the first game opened the tutorial";
    EXPECT_EQ(engine->storage().GetInt("HIGHSCORE", 0), ScoreHandler::instance()->score);
    EXPECT_EQ(DumpGameState(Engine::instance())["gamesPlayed"], 1);
}

// A run kept at a later menu (one left through the pause): asked, the bot replaces it with a
// game of its own. At its first menu it goes on with the run instead.
TEST_F(GameSceneTest, BotAnswersTheQuestionBeforeANewGameWithANewGame) {
    NewEngine({}, false);
    engine->AddModule(std::make_unique<Autoplay>(AutoplaySettings{.seed = 4, .games = 1}));
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    engine->storage().SetString("SAVEDRUN", R"({"layout":1,"score":29,"ammos":1,"launcherX":0,"oneMoreChanceUsed":false,)"
                                            R"("random":{"seed":1,"state":2},"rows":[]})");
    LoadGame();
    ASSERT_TRUE(RunUntil([&] { return GameManager::instance()->gameState == GameState::game; }, 600));
    ASSERT_EQ(ScoreHandler::instance()->score, 29) << "the first menu continues the kept run";
    ASSERT_TRUE(SavedRun::instance()->present);
    Get<PauseGUI>("Canvas/Pause").onHomeButtonClick();
    ASSERT_TRUE(RunUntil([&] { return Shown("Confirm"); }, 600)) << "Play asks first";
    ASSERT_TRUE(RunUntil([&] { return GameManager::instance()->gameState == GameState::game; }, 600));
    EXPECT_LE(ScoreHandler::instance()->score, 1) << "a new game, not the kept one";
}

TEST_F(GameSceneTest, BotFiresTheVolleySizeItIsGiven) {
    NewEngine({}, false);
    engine->AddModule(std::make_unique<Autoplay>(AutoplaySettings{.seed = 4, .games = 1, .ammos = 12}));
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    ASSERT_TRUE(RunUntil([&] { return BallsInPlay() > 0; }, 600));
    EXPECT_TRUE(RunUntil([&] { return BallsInPlay() == 12; }, 120));
}

TEST_F(GameSceneTest, BotContinuesAKeptRunAtItsFirstMenuAndThenPlaysNewGames) {
    Result<std::string> kept = Files::ReadAll(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/saved_run/late_game.json");
    ASSERT_TRUE(kept);
    NewEngine({}, false);
    engine->AddModule(std::make_unique<Autoplay>(AutoplaySettings{.seed = 5, .games = 2}));
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    engine->storage().SetString(SavedRun::kDefaultStoreKey, *kept);
    LoadGame();
    ASSERT_TRUE(RunUntil([&] { return Score() > 400; }, 20000)) << "the kept run was not continued";
    ASSERT_TRUE(RunUntil([&] { return engine->quitRequested; }, 60000));
    EXPECT_EQ(Engine::instance().module<Autoplay>()->gamesPlayed(), 2);
    EXPECT_GT(engine->storage().GetInt("HIGHSCORE", 0), 400);
    EXPECT_LT(Score(), 100) << "the second game is a new one";
}

}  // namespace
}  // namespace bs::test
