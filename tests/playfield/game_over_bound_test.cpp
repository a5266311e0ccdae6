// The bottom line: bricks end the game once each, pickups vanish, balls pass.
#include "playfield_test_support.h"

#include "flow/game_manager.h"
#include "platform/physics/physics2d.h"
#include "playfield/game_over_bound.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"

namespace bs::test {
namespace {

class GameOverBoundTest : public PlayfieldTest {
protected:
    GameOverBoundTest() { HoldTurns(); }
    GameOverBound& line() { return *GameObject::Find("BottomLine")->GetComponent<GameOverBound>(); }
    GameState state() const { return GameManager::instance()->gameState; }
};

TEST_F(GameOverBoundTest, EveryBrickEndsTheGameAgain) {
    Play(1);
    Row& row = NewRow();
    RowObject& a = Place(row, "Brick", 0);
    RowObject& b = Place(row, "Brick", 3);
    line().OnTriggerEnter2D(*a.GetComponent<Collider2D>());
    EXPECT_EQ(state(), GameState::gameover);
    // No latch: a continue puts the game back and the next brick ends it again.
    GameManager::instance()->gameState = GameState::game;
    line().OnTriggerEnter2D(*b.GetComponent<Collider2D>());
    EXPECT_EQ(state(), GameState::gameover);
    EXPECT_EQ(row.rowObjects.size(), 2u) << "bricks stay; the row finishes its step";
}

TEST_F(GameOverBoundTest, PickupsVanishWithoutEffect) {
    Play(1);
    Row& row = NewRow();
    Place(row, "Brick", 0);
    RowObject& plus = Place(row, "PlusBonus", 2);
    RowObject& coin = Place(row, "Coin", 4);
    Ref<GameObject> plusObj = &plus.gameObject(), coinObj = &coin.gameObject();
    line().OnTriggerEnter2D(*plus.GetComponent<Collider2D>());
    line().OnTriggerEnter2D(*coin.GetComponent<Collider2D>());
    EXPECT_EQ(state(), GameState::game);
    EXPECT_EQ(row.rowObjects.size(), 1u);
    Frames(1);
    EXPECT_FALSE(plusObj);
    EXPECT_FALSE(coinObj);
    EXPECT_EQ(GameObject::Find("BallPlus1"), nullptr);
}

TEST_F(GameOverBoundTest, BallsAndLooseObjectsPass) {
    Play(1);
    GameObject& ball = SpawnBall({0, -4.5f, 0});
    line().OnTriggerEnter2D(BallCollider(ball));
    // A root object with a collider and nothing else: no parent, no tag, no row object.
    GameObject& loose = GameObject::Create("loose");
    line().OnTriggerEnter2D(loose.AddComponent<BoxCollider2D>());
    EXPECT_EQ(state(), GameState::game);
    Frames(1);
    EXPECT_NE(GameObject::Find("loose"), nullptr);
}

class GameOverBoundPhysicsTest : public PlayfieldPhysicsTest {
protected:
    GameOverBoundPhysicsTest() { HoldTurns(); }
};

TEST_F(GameOverBoundPhysicsTest, DescendingRowReachesTheLine) {
    Play(1);
    Row& row = NewRow();
    // One step above the line: the next descent carries the row into it.
    Vector3 p = row.transform().position();
    row.transform().setPosition({p.x, -4.5f + step() * 0.8f, p.z});
    Place(row, "Brick", 1);
    Ref<GameObject> plus = &Place(row, "PlusBonus", 5).gameObject();
    Frames(2);
    ASSERT_EQ(GameManager::instance()->gameState, GameState::game);
    RowsManager::instance()->StartRoutine(row.MoveDown());
    FinishDescent();
    EXPECT_EQ(GameManager::instance()->gameState, GameState::gameover);
    EXPECT_FALSE(plus);
    EXPECT_EQ(row.rowObjects.size(), 1u);
}

}  // namespace
}  // namespace bs::test
