// Pickups: +1 ball, coin, bounce relaunch, the two lasers and the beam flash.
#include "playfield_test_support.h"

#include "flow/score_handler.h"
#include "platform/base/random.h"
#include "platform/drawing/drawing.h"
#include "platform/physics/physics2d.h"
#include "platform/store/storage.h"
#include "playfield/bounce_bonus.h"
#include "playfield/brick.h"
#include "playfield/horizontal_bonus.h"
#include "playfield/laser_effect.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"
#include "playfield/vertical_bonus.h"
#include "shooting/ball.h"
#include "shooting/shoot_handler.h"

namespace bs::test {
namespace {

class PickupTest : public PlayfieldTest {
protected:
    PickupTest() {
        HoldTurns();
        ScoreHandler::instance()->score = 10;
    }
    // A row made by hand and moved `rowsDown` grid steps below the top slot.
    Row& RowAt(int rowsDown) {
        Row& row = NewRow();
        Vector3 p = row.transform().position();
        row.transform().setPosition({p.x, p.y - step() * static_cast<float>(rowsDown), p.z});
        return row;
    }
    void Touch(RowObject& pickup, GameObject& by) {
        for (Component* c : pickup.gameObject().GetComponents<Component>()) c->OnTriggerEnter2D(BallCollider(by));
    }
    GameObject& ball() {
        if (!ball_) ball_ = &SpawnBall({0, -3, 0});
        return *ball_;
    }
    static int lifeOf(RowObject& o) { return BrickOf(o).life; }
    Ref<GameObject> ball_;
};

TEST_F(PickupTest, PlusBonusAddsABallToEveryLaterVolleyAndGoes) {
    Row& row = RowAt(1);
    RowObject& first = Place(row, "PlusBonus", 1);
    RowObject& second = Place(row, "PlusBonus", 4);
    Place(row, "Brick", 6);
    Frames(1);
    Ref<GameObject> firstObj = &first.gameObject();
    Touch(first, ball());
    EXPECT_EQ(ShootHandler::instance()->ammos, 2);
    EXPECT_EQ(row.rowObjects.size(), 2u) << "leaves its row at once";
    GameObject* text = GameObject::Find("BallPlus1");
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->transform.position().x, RowsGenerator::instance()->ColumnCenterX(1), 1e-5f);
    Touch(second, ball());
    EXPECT_EQ(ShootHandler::instance()->ammos, 3);
    Frames(1);
    EXPECT_FALSE(firstObj);
}

TEST_F(PickupTest, CoinIsCountedAndStoredAtOnce) {
    Row& row = RowAt(1);
    RowObject& coin = Place(row, "Coin", 2);
    Frames(1);
    Ref<GameObject> coinObj = &coin.gameObject();
    Touch(coin, ball());
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 1);
    EXPECT_EQ(engine->storage().GetInt("SPECIALPOINTS", 0), 1);
    EXPECT_NE(GameObject::Find("CoinPlus1"), nullptr);
    EXPECT_TRUE(row.rowObjects.empty());
    Frames(1);
    EXPECT_FALSE(coinObj);
}

TEST_F(PickupTest, OnlyBallsTrigger) {
    Row& row = RowAt(1);
    RowObject& brick = Place(row, "Brick", 0);
    std::vector<RowObject*> pickups;
    const char* kinds[] = {"PlusBonus", "Coin", "BounceBonus", "HorizontalBonus", "VerticalBonus"};
    for (int i = 0; i < 5; ++i) pickups.push_back(&Place(row, kinds[i], i + 1));
    Frames(1);
    GameObject& notABall = GameObject::Create("stray");
    GameObject& part = GameObject::Create("part", &notABall);
    Collider2D& collider = part.AddComponent<BoxCollider2D>();
    for (RowObject* p : pickups)
        for (Component* c : p->gameObject().GetComponents<Component>()) c->OnTriggerEnter2D(collider);
    EXPECT_EQ(ShootHandler::instance()->ammos, 1);
    EXPECT_EQ(ScoreHandler::instance()->specialPoints, 0);
    EXPECT_EQ(lifeOf(brick), 10);
    EXPECT_EQ(row.rowObjects.size(), 6u);
    for (RowObject* p : pickups) EXPECT_FALSE(p->hasToBeDestroyedAtNextRowMoveDown);
}

TEST_F(PickupTest, HorizontalLaserHitsEveryBrickOfItsRowOncePerBall) {
    Row& row = RowAt(2);
    RowObject* bricks[] = {&Place(row, "Brick", 0), &Place(row, "Brick", 2), &Place(row, "Brick", 6)};
    RowObject& laser = Place(row, "HorizontalBonus", 4);
    Row& other = RowAt(1);
    RowObject& elsewhere = Place(other, "Brick", 0);
    Frames(1);
    for (int i = 0; i < 3; ++i) Touch(laser, ball());
    for (RowObject* b : bricks) EXPECT_EQ(lifeOf(*b), 7);
    EXPECT_EQ(lifeOf(elsewhere), 10);
    EXPECT_TRUE(laser.hasToBeDestroyedAtNextRowMoveDown);
    EXPECT_EQ(row.rowObjects.size(), 4u) << "stays until the next descent";
}

TEST_F(PickupTest, VerticalLaserHitsItsColumnInEveryRowOnly) {
    Row& above = RowAt(1);
    Row& middle = RowAt(2);
    Row& below = RowAt(3);
    RowObject* column[] = {&Place(above, "Brick", 2), &Place(below, "Brick", 2)};
    RowObject* neighbours[] = {&Place(above, "Brick", 1), &Place(above, "Brick", 3), &Place(middle, "Brick", 1),
                               &Place(middle, "Brick", 3), &Place(below, "Brick", 1), &Place(below, "Brick", 3)};
    RowObject& laser = Place(middle, "VerticalBonus", 2);
    Frames(1);
    Touch(laser, ball());
    for (RowObject* b : column) EXPECT_EQ(lifeOf(*b), 9);
    for (RowObject* b : neighbours) EXPECT_EQ(lifeOf(*b), 10);
    EXPECT_TRUE(laser.hasToBeDestroyedAtNextRowMoveDown);
}

TEST_F(PickupTest, BeamGrowsToFullLengthHidesAFrameLaterAndRestartsOnANewTouch) {
    Row& row = RowAt(1);
    RowObject& laser = Place(row, "HorizontalBonus", 3);
    Frames(1);
    LaserEffect& effect = *laser.GetComponent<LaserEffect>();
    SpriteRenderer& beam = *effect.laserSprite;
    EXPECT_FALSE(beam.enabled());
    EXPECT_NEAR(effect.originalScale.x, 8.0f, 1e-6f);

    Touch(laser, ball());
    EXPECT_TRUE(beam.enabled());
    float firstStep = beam.transform().localScale().x;
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_LT(firstStep, 8.0f);
    EXPECT_NEAR(beam.transform().localScale().y, 0.25f, 1e-6f);
    Frames(2);
    EXPECT_GT(beam.transform().localScale().x, firstStep);

    Touch(laser, ball());  // restarts from zero length
    EXPECT_NEAR(beam.transform().localScale().x, firstStep, 1e-5f);
    Frames(4);  // 0.07 s is a little over four frames
    EXPECT_TRUE(beam.enabled());
    EXPECT_NEAR(beam.transform().localScale().x, 8.0f, 1e-5f);
    EXPECT_EQ(beam.transform().localScale().z, 0.0f);
    Frames(1);
    EXPECT_FALSE(beam.enabled());
}

class BouncePhysicsTest : public PlayfieldPhysicsTest {
protected:
    BouncePhysicsTest() { HoldTurns(); }
};

TEST_F(BouncePhysicsTest, BallIsStoppedAndPushedInTheDrawnDirection) {
    const Vector2 directions[] = {{0, 1}, Vector2{1, 1} / 1.5f, Vector2{-1, 1} / 1.5f, {-1, -0.1f}, {1, -0.1f}};
    RowsGenerator::instance()->SpawnBounceBonusAtCenterX(3.0f);
    RowObject& pickup = *RowsManager::instance()->rows().back()->rowObjects[0];
    GameObject& ballObj = SpawnBall({0, -2, 0});
    Ball& ball = *ballObj.GetComponent<Ball>();
    Frames(1);
    ball.rigidBody->setVelocity({3, 3});
    for (int k = 0; k < 5; ++k) {
        uint64_t seed = 1;
        while (Random(seed).Range(0, 5) != k) ++seed;
        Random::Shared().Seed(seed);
        pickup.GetComponent<BounceBonus>()->OnTriggerEnter2D(*ballObj.FindChild("Collider")->GetComponent<Collider2D>());
        Frames(1);
        // One step of the force on a 1 kg body, from rest.
        Vector2 expected = directions[k] * ball.velocity * Time::fixedDeltaTime();
        Vector2 v = ball.rigidBody->velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-3f) << "direction " << k;
        EXPECT_NEAR(v.y, expected.y, 1e-3f) << "direction " << k;
        ballObj.transform.setPosition({0, -2, 0});
    }
    EXPECT_TRUE(pickup.hasToBeDestroyedAtNextRowMoveDown);
    EXPECT_EQ(RowsManager::instance()->rows().back()->rowObjects.size(), 1u);
}

// Two balls entering one pickup in the same physics step: each contact has its effect, also
// for the kinds that leave at once, whose objects still exist until the end of the frame.
struct TwoBallsCase {
    const char* name;
    const char* kind;
};

class TwoBallsOneStepTest : public PlayfieldPhysicsTest, public ::testing::WithParamInterface<TwoBallsCase> {
protected:
    TwoBallsOneStepTest() {
        HoldTurns();
        ScoreHandler::instance()->score = 10;
    }
    static int lifeOf(RowObject& o) { return BrickOf(o).life; }
};

TEST_P(TwoBallsOneStepTest, EachBallHasTheEffect) {
    const std::string kind = GetParam().kind;
    Row& row = NewRow();
    Vector3 p = row.transform().position();
    row.transform().setPosition({p.x, p.y - 2 * step(), p.z});
    RowObject& pickup = Place(row, kind.c_str(), 3);
    RowObject& rowBrick = Place(row, "Brick", 0);
    Row& other = NewRow();
    RowObject& columnBrick = Place(other, "Brick", 3);
    RowObject& elsewhere = Place(other, "Brick", 5);
    Frames(1);
    const int ammos = ShootHandler::instance()->ammos;
    const Vector3 at = pickup.transform().position();
    Ref<GameObject> pickupObj = &pickup.gameObject();
    // Both at rest inside the trigger: both contacts begin in the next step.
    Ball& first = *SpawnBall({at.x - 0.05f, at.y, 0}).GetComponent<Ball>();
    Ball& second = *SpawnBall({at.x + 0.05f, at.y, 0}).GetComponent<Ball>();
    Frames(1);

    if (kind == "PlusBonus") {
        EXPECT_EQ(ShootHandler::instance()->ammos, ammos + 2);
    } else if (kind == "Coin") {
        EXPECT_EQ(ScoreHandler::instance()->specialPoints, 2);
        EXPECT_EQ(engine->storage().GetInt("SPECIALPOINTS", 0), 2);
    } else if (kind == "BounceBonus") {
        Frames(1);  // the relaunch is a force, felt in the next step
        for (Ball* b : {&first, &second}) EXPECT_GT(b->rigidBody->velocity().sqrMagnitude(), 1e-4f) << "relaunched";
    } else if (kind == "HorizontalBonus") {
        EXPECT_EQ(lifeOf(rowBrick), 8);
        EXPECT_EQ(lifeOf(columnBrick), 10);
    } else if (kind == "VerticalBonus") {
        EXPECT_EQ(lifeOf(columnBrick), 8);
        EXPECT_EQ(lifeOf(rowBrick), 10);
    }
    EXPECT_EQ(lifeOf(elsewhere), 10);
    const bool leavesAtOnce = kind == "PlusBonus" || kind == "Coin";
    EXPECT_EQ(static_cast<bool>(pickupObj), !leavesAtOnce);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TwoBallsOneStepTest,
                         ::testing::Values(TwoBallsCase{"PlusBonus", "PlusBonus"}, TwoBallsCase{"Coin", "Coin"},
                                           TwoBallsCase{"BounceBonus", "BounceBonus"},
                                           TwoBallsCase{"HorizontalBonus", "HorizontalBonus"},
                                           TwoBallsCase{"VerticalBonus", "VerticalBonus"}),
                         [](const ::testing::TestParamInfo<TwoBallsCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bs::test
