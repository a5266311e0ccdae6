// Bricks: life from the score, the colour scale, damage and fade, the burst and the quarter turn.
#include "playfield_test_support.h"

#include <cmath>

#include "flow/score_handler.h"
#include "platform/base/random.h"
#include "platform/drawing/drawing.h"
#include "platform/physics/physics2d.h"
#include "playfield/brick.h"
#include "playfield/colors_manager.h"
#include "playfield/hit_particle.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"

namespace bs::test {
namespace {

const Color kMax{1, 1, 0, 1}, kMin{0, 0, 1, 0.5f};  // the fixture's ColorsManager

void ExpectColor(Color actual, Color expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
    EXPECT_NEAR(actual.a, expected.a, tol);
}

class BrickTest : public PlayfieldTest {
protected:
    BrickTest() { HoldTurns(); }
    // A started brick in a fresh row, made at `atScore`.
    Brick& MakeBrick(int atScore, int column = 3) {
        ScoreHandler::instance()->score = atScore;
        Row& row = NewRow();
        Brick& b = BrickOf(Place(row, "Brick", column));
        Frames(1);
        return b;
    }
    void Hit(Brick& b) {
        Collision2D c;
        c.gameObject = &BallCollider(ball()).gameObject();
        b.OnCollisionEnter2D(c);
    }
    GameObject& ball() {
        if (!ball_) ball_ = &SpawnBall({0, -3, 0});
        return *ball_;
    }
    Color colorOf(Brick& b) { return b.spriteRenderer->color; }
    std::vector<GameObject*> bursts() {
        std::vector<GameObject*> out;
        for (const auto& ch : GameObject::Find("Effects")->children())
            if (ch->GetComponent<HitParticle>() && !ch->destroyRequested()) out.push_back(ch.get());
        return out;
    }
    Ref<GameObject> ball_;
};

struct ColorCase {
    int score, life;
    float t;
};

TEST_F(BrickTest, TargetColourFollowsLifeMinusOneOverScore) {
    const ColorCase cases[] = {
        {10, 4, 0.3f},  // a brick of life 5 hit once at score 10
        {8, 2, 0.125f}, // life 3 made at score 3, first hit at score 8
        {5, 1, 0.0f},   // one life left: exactly the last-life colour
        {3, 3, 2.0f / 3.0f},
        {2, 5, 1.0f},   // clamped
        {0, 1, 1.0f},   // no score yet: the full-life colour, not a division by zero
    };
    Brick& b = MakeBrick(1);
    for (const ColorCase& c : cases) {
        ScoreHandler::instance()->score = c.score;
        b.life = c.life;
        SCOPED_TRACE(::testing::Message() << "score " << c.score << " life " << c.life);
        ExpectColor(b.getTargetColorBasedOnLife(), Color::Lerp(kMin, kMax, c.t));
    }
}

TEST_F(BrickTest, NewBrickTakesTheScoreAndTheFullLifeColour) {
    Brick& b = MakeBrick(7);
    EXPECT_EQ(b.life, 7);
    EXPECT_EQ(b.lifeText->text, "7");
    ExpectColor(colorOf(b), kMax);
    // Never hit: the colour stays, however far the score runs ahead.
    ScoreHandler::instance()->score = 40;
    Frames(10);
    ExpectColor(colorOf(b), kMax);
}

TEST_F(BrickTest, HitTakesALifeAndFadesToTheNewColourWithinATenthOfASecond) {
    Brick& b = MakeBrick(5);
    ScoreHandler::instance()->score = 10;
    Hit(b);
    EXPECT_EQ(b.life, 4);
    EXPECT_EQ(b.lifeText->text, "4");
    Color target = Color::Lerp(kMin, kMax, 0.3f);
    Frames(1);
    Color mid = colorOf(b);
    EXPECT_FALSE(mid == kMax);
    EXPECT_FALSE(mid == target);
    Frames(6);
    ExpectColor(colorOf(b), target);
}

TEST_F(BrickTest, OnlyBallsDamage) {
    Brick& b = MakeBrick(3);
    Collision2D wall;
    wall.gameObject = GameObject::Find("Bounds")->FindChild("Left");
    b.OnCollisionEnter2D(wall);
    Collision2D nothing;
    b.OnCollisionEnter2D(nothing);
    EXPECT_EQ(b.life, 3);
    Hit(b);
    EXPECT_EQ(b.life, 2);
}

TEST_F(BrickTest, LastLifeBurstsAfterTheFrameEndAndTheNextStep) {
    Brick& b = MakeBrick(1);
    Row& row = *RowsManager::instance()->rows().back();
    Ref<GameObject> obj = &b.gameObject();
    Vector3 at = b.transform().position();
    Hit(b);
    EXPECT_EQ(b.life, 0);
    EXPECT_EQ(b.lifeText->text, "1") << "the number is not rewritten";
    ExpectColor(colorOf(b), kMax);
    EXPECT_TRUE(bursts().empty());
    EXPECT_EQ(row.rowObjects.size(), 1u);

    Frames(2);  // the frame's end, then the next physics step
    ASSERT_FALSE(obj);
    EXPECT_TRUE(RowsManager::instance()->rows().empty()) << "its emptied row went too";
    Frames(1);  // the burst joins the effects container before its first frame
    std::vector<GameObject*> made = bursts();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->transform.position().x, at.x, 1e-5f);
    EXPECT_NEAR(made[0]->transform.position().y, at.y, 1e-5f);

    // The burst removes itself after its 0.5 s.
    Ref<GameObject> burst = made[0];
    Frames(25);
    EXPECT_TRUE(burst);
    Frames(10);
    EXPECT_FALSE(burst);
}

TEST_F(BrickTest, HitDuringTheWaitsMakesASecondBurst) {
    Brick& b = MakeBrick(1);
    Hit(b);
    Hit(b);
    EXPECT_EQ(b.life, -1);
    Frames(3);
    EXPECT_EQ(bursts().size(), 2u);
}

TEST_F(BrickTest, NumberStaysUprightForEveryQuarterTurn) {
    Brick& b = MakeBrick(2);
    for (int k = 0; k < 4; ++k) {
        b.transform().setLocalRotation(0);
        b.ApplyQuarterTurn(k);
        EXPECT_NEAR(b.transform().rotation(), 90.0f * static_cast<float>(k), 1e-4f);
        EXPECT_NEAR(std::remainder(b.lifeText->transform().rotation(), 360.0f), 0.0f, 1e-4f) << "turn " << k;
    }
}

TEST_F(BrickTest, StartTurnsByTheDrawnQuarter) {
    ScoreHandler::instance()->score = 1;
    for (int k = 0; k < 4; ++k) {
        // A seed whose first draw is k: the brick's Start makes the frame's only draw.
        uint64_t seed = 1;
        while (Random(seed).Range(0, 4) != k) ++seed;
        Row& row = NewRow();
        Brick& b = BrickOf(Place(row, "Brick", k));
        Random::Shared().Seed(seed);
        Frames(1);
        EXPECT_NEAR(b.transform().rotation(), 90.0f * static_cast<float>(k), 1e-4f);
        EXPECT_NEAR(std::remainder(b.lifeText->transform().rotation(), 360.0f), 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace bs::test
