// The --dump file: the game as a player would describe it, or the object tree without the game.
#include <gtest/gtest.h>

#include "app/game_dump.h"
#include "game/game_scene_test.h"
#include "platform/data/json.h"
#include "platform/store/storage.h"
#include "playfield/row.h"
#include "playfield/rows_manager.h"

namespace bs::test {
namespace {

TEST_F(GameSceneTest, DumpDescribesTheBoardTheScreensAndTheStore) {
    StartGame();
    Frames(1);
    Json dump = DumpGameState(Engine::instance());
    EXPECT_EQ(dump["gameState"], "game");
    EXPECT_EQ(dump["score"], 1);
    EXPECT_EQ(dump["ammos"], 1);
    EXPECT_EQ(dump["ballsInPlay"], 0);
    EXPECT_FLOAT_EQ(dump["launcher"]["y"].get<float>(), -4.1f);
    ASSERT_EQ(dump["rows"].size(), 1u);
    const Row* row = RowsManager::instance()->liveRows().front();
    EXPECT_EQ(dump["rows"][0]["objects"].size(), row->rowObjects.size());
    for (const Json& o : dump["rows"][0]["objects"]) {
        EXPECT_TRUE(o["type"] == "BRICK" || o["type"] == "PLUS" || o["type"] == "COIN") << o.dump();
        EXPECT_EQ(o.contains("life"), o["type"] == "BRICK") << o.dump();
    }
    EXPECT_EQ(dump["screens"]["MainMenu"], false);
    EXPECT_EQ(dump["screens"]["InGame"], true);
    EXPECT_EQ(dump["screens"]["OneMoreChance"], false);
    EXPECT_EQ(dump["timeScale"], 1.0);
    EXPECT_EQ(dump["listenerVolume"], 1.0);
    EXPECT_EQ(dump["store"]["TUTORIALSHOWN"], 1);
    EXPECT_EQ(dump["store"]["LIFETIMESCORE"], 1);
}

TEST_F(GameSceneTest, DumpNamesTheSceneAndWhetherEachScreenInViewHasSpawned) {
    LoadGame();
    Frames(1);
    Json dump = DumpGameState(Engine::instance());
    EXPECT_EQ(dump["scene"], "game");
    EXPECT_EQ(dump["screenSpawnsEnded"]["MainMenu"], false) << "the menu is still coming in";
    EXPECT_FALSE(dump["screenSpawnsEnded"].contains("Pause")) << "only screens in view";
    Frames(60);
    EXPECT_EQ(DumpGameState(Engine::instance())["screenSpawnsEnded"]["MainMenu"], true);
}

TEST_F(GameSceneTest, DumpWithoutTheGameIsTheObjectTree) {
    engine->scenes().LoadIndex(0);
    Json dump = DumpGameState(Engine::instance());
    EXPECT_FALSE(dump.contains("gameState"));
    EXPECT_EQ(dump["scene"], "splash");
    ASSERT_TRUE(dump.contains("scenes"));
    EXPECT_EQ(dump["scenes"][0]["objects"][1]["name"], "Splash");
}

}  // namespace
}  // namespace bs::test
