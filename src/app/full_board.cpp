#include "app/full_board.h"

#include "app/game_scene.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/store/storage.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "screens/main_menu_gui.h"
#include "shooting/ball.h"
#include "shooting/balls_container.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"
#include "shooting/stuck_fixer.h"

namespace bs {
namespace {
constexpr int kRows = 9;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 10;
// Bricks that outlive any run: the board stays full.
constexpr int kEndlessLife = 1000000;
}  // namespace

void BuildFullRows(Engine& engine) {
    engine.storage().SetInt("TUTORIALSHOWN", 1);
    const GameScene scene = GameScene::Find(engine);
    RowsGenerator& g = *scene.generator;
    RowsManager& manager = *scene.rows;
    g.brickSpawnProbability = -1;
    g.plusBonusSpawnProbability = g.coinBonusSpawnProbability = g.totalprob;
    scene.mainMenu->StartNewGame();
    // The first turn: its row is dealt at the end of this frame and then descends one step.
    engine.Frame(kStep);
    for (int i = 0; i < 120 && manager.isScrollingRows; ++i) engine.Frame(kStep);
    for (int i = 1; i < kRows; ++i) manager.CreateNewRow();
    float step = g.brickSideSize() + g.spaceBetweenEachBrick;
    std::vector<Row*> rows = manager.liveRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        Vector3 p = rows[i]->transform().position();
        rows[i]->transform().setPosition({p.x, g.NewRowCenterY() - step * static_cast<float>(kRows - i), p.z});
    }
    engine.Frame(kStep);
    for (Row* row : manager.liveRows())
        for (const Ref<RowObject>& o : row->rowObjects)
            if (o && o->brickComponent) o->brickComponent->life = kEndlessLife;
}

void BuildFullBoard(Engine& engine, int balls) {
    BuildFullRows(engine);

    const GameScene scene = GameScene::Find(engine);
    // No rescue pickups either: they would relaunch balls that a bare world lets run on, and
    // the two would no longer simulate the same motion.
    scene.stuckFixer->maxOnlyBoundHits = std::numeric_limits<int>::max();
    Vector3 launcher = scene.launcher->transform().position();
    scene.launcher->transform().setPosition({launcher.x, -100, launcher.z});
    const GameObject& source = *scene.mainBall->launcherBall();
    Random placement(99);
    for (int i = 0; i < balls; ++i) {
        Vector3 at{placement.Range(-2.5f, 2.5f), placement.Range(-4.1f, -3.8f), 0};
        GameObject& ball = Instantiate(source, at, 0, &scene.balls->transform());
        float a = placement.Range(0.0f, 360.0f) * kDegToRad;
        ball.GetComponent<Ball>()->rigidBody->setVelocity(Vector2{std::cos(a), std::sin(a)} * 13.3f);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(kStep);
}

}  // namespace bs
