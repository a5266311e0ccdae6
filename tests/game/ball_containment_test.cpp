// A long seeded soak of the real game scene and its real physics: the bot plays volleys of 300
// and 600 balls (a ball a step, sped up to x8) and ordinary ones while rows scroll in; after
// every physics step no ball centre is outside the walls, inside a brick, or has crossed a brick
// since the step before. The ball stepper's sweep to the time of impact is what keeps this true:
// a ball travels 0.22 units a step, more than its radius (0.09), and the 0.05 gaps between bricks
// would let a discrete step slip it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "flow/game_manager.h"
#include "game/game_scene_test.h"
#include "platform/base/random.h"
#include "platform/physics/physics2d.h"
#include "platform/store/storage.h"
#include "playfield/brick.h"
#include "playfield/game_bounds.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"
#include "shooting/shoot_handler.h"

namespace bs::test {
namespace {

struct Box {
    Vector2 min, max;
    bool Contains(Vector2 p) const { return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y; }
};

// Whether the segment a→b meets the open box (slab test).
bool Crosses(Vector2 a, Vector2 b, const Box& box) {
    float t0 = 0, t1 = 1;
    const float from[2] = {a.x, a.y}, to[2] = {b.x, b.y}, lo[2] = {box.min.x, box.min.y}, hi[2] = {box.max.x, box.max.y};
    for (int axis = 0; axis < 2; ++axis) {
        float d = to[axis] - from[axis];
        if (d == 0) {
            if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - from[axis]) / d, tb = (hi[axis] - from[axis]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return true;
}

Box BoxOf(const GameObject& object) {
    Bounds b = object.GetComponent<BoxCollider2D>()->bounds();
    return {b.center - b.size * 0.5f, b.center + b.size * 0.5f};
}

/// Runs after the physics module in every game step and checks each ball against the walls and
/// the bricks as they stand after the step.
class BallWatch : public EngineModule {
public:
    void PhysicsStep(float) override {
        GameBounds* bounds = GameBounds::instance();
        BallsContainer* container = BallsContainer::instance();
        RowsManager* rows = RowsManager::instance();
        if (!bounds || !container || !rows) return;
        ++steps;
        topSpeed = std::max(topSpeed, Engine::instance().stepsPerFrame);
        Box area{{BoxOf(*bounds->leftBound).max.x, BoxOf(*bounds->bottomBound).max.y},
                 {BoxOf(*bounds->rightBound).min.x, BoxOf(*bounds->uppderBound).min.y}};
        std::vector<Box> bricks;
        for (Row* row : rows->liveRows())
            for (const Ref<RowObject>& o : row->rowObjects)
                if (o && o->brickComponent && !o->gameObject().destroyRequested()) bricks.push_back(BoxOf(o->gameObject()));

        std::map<const Ball*, Vector2> now;
        for (Ball* ball : container->gameObject().GetComponentsInChildren<Ball>()) {
            Vector2 at = ball->position().xy();
            now[ball] = at;
            maxBalls = std::max(maxBalls, static_cast<int>(container->childCount()));
            if (!area.Contains(at)) Fail("left the play area", at);
            if (ball->returningToPointer) continue;  // carried home along the bottom, never through a row
            auto before = last_.find(ball);
            for (const Box& brick : bricks) {
                if (brick.Contains(at)) Fail("is inside a brick", at);
                else if (before != last_.end() && Crosses(before->second, at, brick)) Fail("crossed a brick", at);
            }
        }
        last_.swap(now);
    }

    void Fail(const char* what, Vector2 at) {
        ++kinds[what];
        if (failures++ < 5) {
            std::ostringstream s;
            s << "step " << Engine::instance().frameCount() << ": a ball " << what << " at (" << at.x << ", " << at.y << ")";
            messages.push_back(s.str());
        }
    }

    long long steps = 0;
    int failures = 0;
    int maxBalls = 0;
    int topSpeed = 1;  // most game steps per drawn frame seen
    std::vector<std::string> messages;
    std::map<std::string, int> kinds;

private:
    std::map<const Ball*, Vector2> last_;
};

class BallContainmentTest : public GameSceneTest {
protected:
    // Plays with the bot at volleys of `ammos` balls until `shots` volleys are fired.
    BallWatch& Play(uint64_t seed, int ammos, int shots, int maxFrames) {
        NewEngine({}, false);
        // The board's stream too, so a case does not depend on how far the one before it drew.
        Random::Shared().Seed(seed);
        auto watch = std::make_unique<BallWatch>();
        BallWatch& ref = *watch;
        engine->AddModule(std::make_unique<Autoplay>(AutoplaySettings{.seed = seed, .games = 1000, .ammos = ammos}));
        engine->AddModule(std::move(watch));
        engine->storage().SetInt("TUTORIALSHOWN", 1);
        LoadGame();
        Frame();
        // A ball a step: balls come home as they reach the bottom wall, so only a dense volley
        // keeps the board crowded.
        if (ammos > 0) ShootHandler::instance()->shootRatio = 0;
        EXPECT_TRUE(RunUntil([&] { return Engine::instance().module<Autoplay>()->shotsFired() >= shots; }, maxFrames))
            << "shots " << Engine::instance().module<Autoplay>()->shotsFired();
        return ref;
    }
};

TEST_F(BallContainmentTest, NoBallLeavesThePlayAreaOrPassesThroughABrick) {
    struct Case {
        uint64_t seed;
        int ammos, shots;
    };
    // 300-ball volleys, then many ordinary turns with rows scrolling in between.
    for (Case c : {Case{5, 300, 20}, Case{7, 300, 10}, Case{9, 0, 250}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + ", ammos " + std::to_string(c.ammos));
        BallWatch& watch = Play(c.seed, c.ammos, c.shots, 100000);
        EXPECT_GT(watch.steps, 1000);
        if (c.ammos > 0) {
            EXPECT_GE(watch.maxBalls, 80) << "the volleys were meant to fill the board";
            EXPECT_EQ(watch.topSpeed, 8) << "the bot speeds long volleys up to x8";
        }
        RecordProperty("steps" + std::to_string(c.seed), static_cast<int>(watch.steps));
        RecordProperty("maxBalls" + std::to_string(c.seed), watch.maxBalls);
        EXPECT_EQ(watch.failures, 0);
        for (const std::string& m : watch.messages) ADD_FAILURE() << m;
        for (const auto& [what, n] : watch.kinds) ADD_FAILURE() << n << " times a ball " << what;
    }
}

TEST_F(BallContainmentTest, SixHundredBallVolleysThroughALongGame) {
    BallWatch& watch = Play(1, 600, 75, 400000);
    EXPECT_GT(watch.steps, 50000);
    EXPECT_GE(watch.maxBalls, 90) << "the volleys were meant to crowd the board";
    EXPECT_EQ(watch.topSpeed, 8);
    EXPECT_EQ(watch.failures, 0);
    for (const std::string& m : watch.messages) ADD_FAILURE() << m;
    for (const auto& [what, n] : watch.kinds) ADD_FAILURE() << n << " times a ball " << what;
}

}  // namespace
}  // namespace bs::test
