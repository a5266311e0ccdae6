// Row flow: the turn routine, the descent, empty-row removal, first-row removal and reset.
#include "playfield_test_support.h"

#include "flow/game_manager.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"

namespace bs::test {
namespace {

using Kind = RowObject::ObjectType;
constexpr float kTol = 1e-4f;

class RowsManagerTest : public PlayfieldTest {
protected:
    RowsManagerTest() { ForceKind(Kind::BRICK); }
    const std::vector<Ref<Row>>& rows() { return RowsManager::instance()->rows(); }
    float topY() const { return RowsGenerator::instance()->NewRowCenterY(); }
    // One volley: a ball goes into play and comes back.
    void Volley() {
        GameObject& ball = AddBallInPlay();
        Frames(3);
        Destroy(&ball);
        Frames(1);
    }
};

TEST_F(RowsManagerTest, FirstTurnMakesOneRowScoresOneAndDescendsOneStep) {
    Play(0);
    Frames(1);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(score(), 1);
    EXPECT_TRUE(RowsManager::instance()->isScrollingRows);
    FinishDescent();
    Row& row = *rows()[0];
    EXPECT_NEAR(row.transform().position().y, topY() - step(), kTol);
    EXPECT_EQ(row.transform().position().z, 0.0f);
    for (const Ref<RowObject>& obj : row.rowObjects) EXPECT_EQ(BrickOf(*obj).life, 1);
    // No volley, no second turn.
    Frames(120);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(score(), 1);
}

TEST_F(RowsManagerTest, ResetBeforeTheFirstFrameLeavesOneTurnRoutine) {
    RowsManager::instance()->Reset();
    GameManager::instance()->gameState = GameState::game;
    Frames(1);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(score(), 1);
}

TEST_F(RowsManagerTest, TurnWaitsForTheGameState) {
    Frames(30);
    EXPECT_TRUE(rows().empty());
    GameManager::instance()->gameState = GameState::game;
    Frames(1);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(RowsManagerTest, EachTurnAddsRowNWithLifeNAndMovesEveryRowOneStep) {
    Play(0);
    Frames(1);
    FinishDescent();
    for (int turn = 2; turn <= 4; ++turn) {
        Volley();
        FinishDescent();
        ASSERT_EQ(rows().size(), static_cast<size_t>(turn));
        EXPECT_EQ(score(), turn);
        for (size_t i = 0; i < rows().size(); ++i) {
            Row& row = *rows()[i];
            // Row i was made in turn i + 1 and has moved down once per turn since.
            EXPECT_NEAR(row.transform().position().y, topY() - step() * static_cast<float>(turn - i), kTol);
            for (const Ref<RowObject>& obj : row.rowObjects) EXPECT_EQ(BrickOf(*obj).life, static_cast<int>(i) + 1);
        }
    }
}

TEST_F(RowsManagerTest, NoTurnWhileBallsAreInPlay) {
    Play(0);
    Frames(1);
    FinishDescent();
    GameObject& ball = AddBallInPlay();
    Frames(120);
    EXPECT_EQ(rows().size(), 1u);
    Destroy(&ball);
    Frames(1);  // the ball leaves in this frame's flush; the row comes at its end
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(score(), 2);
}

TEST_F(RowsManagerTest, EmptiedRowGoesAtTheFrameEndAndAnEmptyOneStays) {
    Play(0);
    ForceKind(Kind::NONE);
    Frames(1);
    FinishDescent();
    Ref<Row> bare = rows()[0].get();
    ForceKind(Kind::BRICK);
    Volley();
    FinishDescent();
    ASSERT_EQ(rows().size(), 2u);
    Ref<Row> full = rows()[1].get();

    std::vector<Ref<RowObject>> objects = full->rowObjects;
    for (const Ref<RowObject>& obj : objects) obj->DestroySelf();
    EXPECT_TRUE(full->rowObjects.empty());
    Frames(1);
    EXPECT_FALSE(full);
    ASSERT_EQ(rows().size(), 1u);
    // Generated without objects: never filled, so never removed by emptiness.
    EXPECT_EQ(rows()[0].get(), bare.get());
    Volley();
    FinishDescent();
    EXPECT_TRUE(bare);
}

TEST_F(RowsManagerTest, UsedPickupsGoWhenTheNextDescentStarts) {
    Play(0);
    Frames(1);
    FinishDescent();
    Row& row = *rows()[0];
    RowObject& used = *row.rowObjects[0];
    used.hasToBeDestroyedAtNextRowMoveDown = true;
    Ref<GameObject> usedObject = &used.gameObject();
    Frames(30);
    EXPECT_TRUE(usedObject);
    Volley();
    EXPECT_FALSE(usedObject);
    EXPECT_EQ(row.rowObjects.size(), 6u);
}

TEST_F(RowsManagerTest, DestroyFirstRowRemovesTheOldestAndThenNothing) {
    Play(0);
    Frames(1);
    FinishDescent();
    Volley();
    FinishDescent();
    ASSERT_EQ(rows().size(), 2u);
    Ref<Row> oldest = rows()[0].get(), newest = rows()[1].get();
    RowsManager::instance()->DestroyFirstRow();
    EXPECT_FALSE(oldest) << "removed at once, not at the frame end";
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].get(), newest.get());
    RowsManager::instance()->DestroyFirstRow();
    RowsManager::instance()->DestroyFirstRow();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(newest);
}

TEST_F(RowsManagerTest, ResetInMidDescentClearsAndRestartsTheCycle) {
    Play(0);
    Frames(1);
    FinishDescent();
    Volley();
    ASSERT_TRUE(rows().back()->isScrollingDown);
    std::vector<Ref<GameObject>> objects;
    for (Row* r : RowsManager::instance()->liveRows())
        for (const Ref<RowObject>& o : r->rowObjects) objects.emplace_back(&o->gameObject());

    GameManager::instance()->gameState = GameState::menu;
    RowsManager::instance()->Reset();
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(RowsManager::instance()->isScrollingRows);
    for (const Ref<GameObject>& o : objects) EXPECT_FALSE(o);
    Frames(30);
    EXPECT_TRUE(rows().empty()) << "the fresh cycle waits for the game state";

    Play(0);
    Frames(1);
    ASSERT_EQ(rows().size(), 1u);
    FinishDescent();
    EXPECT_NEAR(rows()[0]->transform().position().y, topY() - step(), kTol);
}

TEST_F(RowsManagerTest, NothingMovesWhileTimeIsFrozen) {
    Play(0);
    Frames(1);
    float y = rows()[0]->transform().position().y;
    Time::setTimeScale(0);
    Frames(30);
    EXPECT_NEAR(rows()[0]->transform().position().y, y, 1e-6f);
    Time::setTimeScale(1);
    FinishDescent();
    EXPECT_NEAR(rows()[0]->transform().position().y, topY() - step(), kTol);
}

}  // namespace
}  // namespace bs::test
