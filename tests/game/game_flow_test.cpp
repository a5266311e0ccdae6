// A player's way through the real game scene: menu, tutorial, a volley and its return, pause,
// sound, the end of a game with its continue offer, and the records in the store.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../platform/temp_folder.h"
#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "flow/sounds_manager.h"
#include "game/game_scene_test.h"
#include "platform/audio/audio.h"
#include "platform/drawing/drawing.h"
#include "platform/host/simulated_host.h"
#include "platform/input/input_module.h"
#include "platform/store/storage.h"
#include "platform/ui/ui.h"
#include "shooting/bottom_bound.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_generator.h"
#include "playfield/rows_manager.h"
#include "shooting/arrow.h"
#include "shooting/ball.h"
#include "shooting/ball_sprite.h"
#include "shooting/drag_handler.h"
#include "shooting/main_ball.h"
#include "shooting/pointer.h"
#include "shooting/shoot_handler.h"

namespace bs::test {
namespace {

constexpr int kTurnFrames = 1800;

bool RowsSettled() { return RowsManager::instance() && !RowsManager::instance()->isScrollingRows; }

Row* OldestRow() {
    auto rows = RowsManager::instance()->liveRows();
    return rows.empty() ? nullptr : rows.front();
}

// Every cell a brick, so a row always carries something that ends the game.
void OnlyBricks() {
    RowsGenerator& g = *RowsGenerator::instance();
    g.brickSpawnProbability = -1;
    g.plusBonusSpawnProbability = g.totalprob;
    g.coinBonusSpawnProbability = g.totalprob;
}

// Pushes the oldest row onto the bottom line, as ten turns would.
void RowOntoBottomLine() {
    Row* row = OldestRow();
    ASSERT_NE(row, nullptr);
    Vector3 p = row->transform().position();
    row->transform().setPosition({p.x, -3.5f, p.z});
}

TEST_F(GameSceneTest, StartSceneLoadsTheGameSceneOnTheMainMenu) {
    engine->scenes().LoadIndex(0);
    // The splash stands for its five seconds first.
    ASSERT_TRUE(RunUntil([] { return GameManager::instance() != nullptr; }, 400));
    Frames(1);
    EXPECT_EQ(GameManager::instance()->gameState, GameState::menu);
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_TRUE(Shown("InGame"));
    for (const char* hidden : {"Pause", "Tutorial", "GameOver", "OneMoreChance"}) EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(At("Canvas/InGame/Score").GetComponent<Text>()->text, "0");
}

TEST_F(GameSceneTest, FirstPlayOpensTheTutorialOverTheFirstRow) {
    LoadGame();
    Frames(1);
    Tap("Canvas/MainMenu/PlayButton");

    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_TRUE(Shown("Tutorial"));
    EXPECT_EQ(engine->storage().GetInt("TUTORIALSHOWN", 0), 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Score(), 1);

    // Frozen: the first row waits near the top until the tutorial closes.
    float held = OldestRow()->transform().position().y;
    Frames(30);
    EXPECT_NEAR(OldestRow()->transform().position().y, held, 1e-6f);

    Tap("Canvas/Tutorial/Panel/CloseButton");
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    float step = RowsGenerator::instance()->brickSideSize() + RowsGenerator::instance()->spaceBetweenEachBrick;
    EXPECT_NEAR(OldestRow()->transform().position().y, RowsGenerator::instance()->NewRowCenterY() - step, 1e-4f);
    for (const Ref<RowObject>& o : OldestRow()->rowObjects) {
        if (!o->brickComponent) continue;
        EXPECT_EQ(o->brickComponent->life, 1);
        EXPECT_EQ(o->brickComponent->lifeText->text, "1");
    }
}

TEST_F(GameSceneTest, AVolleyComesBackAndTheNextTurnDealsARow) {
    StartGame();
    EXPECT_FALSE(Shown("Tutorial"));
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    float launcherY = Pointer::instance()->transform().position().y;

    Drag({270, 520}, {60, -150});
    EXPECT_EQ(BallsInPlay(), 1);
    Frames(10);
    EXPECT_FALSE(MainBall::instance()->gameObject().activeSelf()) << "the launcher ball hides once the volley is out";

    ASSERT_TRUE(RunUntil([&] { return BallsInPlay() == 0; }, kTurnFrames));
    Frames(2);
    EXPECT_EQ(Score(), 2);
    EXPECT_TRUE(MainBall::instance()->gameObject().activeSelf());
    EXPECT_NEAR(Pointer::instance()->transform().position().y, launcherY, 1e-5f);
    EXPECT_EQ(At("Canvas/InGame/Score").GetComponent<Text>()->text, "2");
}

// The aim has to read at a glance: a fully grown arrow is large and stands clear of the red
// bottom line, drawn over the help line.
TEST_F(GameSceneTest, FullyGrownArrowStandsClearAboveTheBottomLine) {
    StartGame();
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    auto* input = engine->module<InputModule>();
    input->Inject(InputEvent::MouseDown({270, 520}));
    Frames(1);
    input->Inject(InputEvent::MouseMove({270, 370}));
    Frames(60);  // longer than the arrow takes to grow
    ASSERT_TRUE(Arrow::instance()->isShowing);

    const SpriteRenderer& arrow = *At("Launcher/Arrow/Shape").GetComponent<SpriteRenderer>();
    const SpriteRenderer& line = *At("BottomLine/Mark").GetComponent<SpriteRenderer>();
    const SpriteRenderer& help = *At("Launcher/HelpLine/Dots").GetComponent<SpriteRenderer>();
    // The launcher ball's picture is whichever skin it wears; its marker finds it.
    const SpriteRenderer& ball =
        *At("Launcher/MainBall/Ball").GetComponentInChildren<BallSprite>()->gameObject().GetComponent<SpriteRenderer>();
    const Bounds a = arrow.bounds();
    EXPECT_GT(a.min().y, line.bounds().max().y + 0.2f) << "clear of the line, not on it";
    EXPECT_GE(a.size.y, 3 * ball.bounds().size.y) << "well larger than a ball";
    EXPECT_GT(arrow.sortingOrder, help.sortingOrder);
    EXPECT_GT(arrow.sortingOrder, line.sortingOrder);
    EXPECT_NEAR(arrow.color.a, 1.0f, 1e-6f);
    input->Inject(InputEvent::MouseUp({270, 370}));
    Frames(1);
}

TEST_F(GameSceneTest, PauseFreezesTheBallUntilResumed) {
    StartGame();
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    Drag({270, 520}, {-40, -150});
    Frames(5);
    Tap("Canvas/InGame/PauseButton");
    ASSERT_TRUE(Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    GameObject& ball = *At("Balls").children().front();
    Vector3 held = ball.transform.position();
    Frames(30);
    EXPECT_EQ(ball.transform.position(), held);
    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);

    Tap("Canvas/Pause/Panel/ResumeButton");
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Frames(5);
    EXPECT_FALSE(ball.transform.position() == held);
}

// A screen that froze time takes the presses made on it: a drag there never aims and its
// release fires nothing, then and after the screen closes.
struct FrozenScreenCase {
    const char* name;
    const char* screen;
    const char* closeButton;
};

class FrozenScreenDragTest : public GameSceneTest, public ::testing::WithParamInterface<FrozenScreenCase> {};

TEST_P(FrozenScreenDragTest, ADragOnTheScreenNeitherAimsNorFires) {
    const FrozenScreenCase& c = GetParam();
    const bool tutorial = std::string(c.screen) == "Tutorial";
    if (!tutorial) engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Frames(1);
    Tap("Canvas/MainMenu/PlayButton");
    if (!tutorial) {
        ASSERT_TRUE(RunUntil(RowsSettled, 120));
        Tap("Canvas/InGame/PauseButton");
    }
    ASSERT_TRUE(Shown(c.screen));
    ASSERT_EQ(Time::timeScale(), 0.0f);

    auto* input = engine->module<InputModule>();
    const Vector2 from{270, 900}, to{230, 750};
    input->Inject(InputEvent::MouseDown(from));
    Frames(1);
    input->Inject(InputEvent::MouseMove(to));
    Frames(3);
    EXPECT_FALSE(DragHandler::instance()->isDragging);
    EXPECT_FALSE(Arrow::instance()->isShowing);
    input->Inject(InputEvent::MouseUp(to));
    Frames(1);
    EXPECT_FALSE(ShootHandler::instance()->isShooting);
    EXPECT_EQ(BallsInPlay(), 0);

    Tap(c.closeButton);
    ASSERT_FALSE(Shown(c.screen));
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    Frames(10);
    EXPECT_EQ(BallsInPlay(), 0) << "nothing was fired while frozen";
    Drag({270, 520}, {-40, -150});
    EXPECT_EQ(BallsInPlay(), 1) << "once the screen is closed a drag fires again";
}

INSTANTIATE_TEST_SUITE_P(Screens, FrozenScreenDragTest,
                         ::testing::Values(FrozenScreenCase{"Pause", "Pause", "Canvas/Pause/Panel/ResumeButton"},
                                           FrozenScreenCase{"Tutorial", "Tutorial", "Canvas/Tutorial/Panel/CloseButton"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(GameSceneTest, SoundButtonsSwitchTheVolumeAndTheirPicture) {
    StartGame();
    Tap("Canvas/InGame/PauseButton");
    const std::string button = "Canvas/Pause/Panel/SoundButton";
    Tap(button);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(At(button + "/Icon").GetComponent<Image>()->sprite, "sprites/icon_sound_off.svg");
    Tap(button);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(At(button + "/Icon").GetComponent<Image>()->sprite, "sprites/icon_sound_on.svg");

    // The tutorial has its own switch over the same volume.
    Tap(button);
    Tap("Canvas/Pause/Panel/ResumeButton");
    Tap("Canvas/InGame/HelpButton");
    ASSERT_TRUE(Shown("Tutorial"));
    Tap("Canvas/Tutorial/Panel/SoundButton");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(At("Canvas/Tutorial/Panel/SoundButton/Icon").GetComponent<Image>()->sprite, "sprites/icon_sound_on.svg");
}

TEST_F(GameSceneTest, ABrickOnTheBottomLineOffersTheContinueThenTheGameOver) {
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Frames(1);
    OnlyBricks();
    Tap("Canvas/MainMenu/PlayButton");
    ASSERT_TRUE(RunUntil(RowsSettled, 120));

    RowOntoBottomLine();
    Frames(2);
    EXPECT_EQ(GameManager::instance()->gameState, GameState::gameover);
    EXPECT_TRUE(Shown("OneMoreChance"));
    EXPECT_FALSE(Shown("GameOver"));
    EXPECT_TRUE(SoundsManager::instance()->gameOverAudio->isPlaying());

    Tap("Canvas/OneMoreChance/Panel/GameOverButton");
    EXPECT_FALSE(Shown("OneMoreChance"));
    // The decline's interstitial is in front until it is closed; the game-over screen comes in
    // after it, so its entrance is seen.
    ASSERT_TRUE(RunUntil([] { return SimulatedHost::instance()->OverlayInFront(); }, 120));
    EXPECT_FALSE(Shown("GameOver"));
    ASSERT_TRUE(CloseHostOverlay());
    ASSERT_TRUE(RunUntil([this] { return Shown("GameOver"); }, 120));
    Frames(2);
    EXPECT_TRUE(GameManager::instance()->oneMoreChanceUsed);
    EXPECT_EQ(At("Canvas/GameOver/Panel/ScoreValue").GetComponent<Text>()->text, "1");
    EXPECT_EQ(At("Canvas/GameOver/Panel/BestValue").GetComponent<Text>()->text, "1");

    Tap("Canvas/GameOver/Panel/PlayButton");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_EQ(GameManager::instance()->gameState, GameState::menu);
    EXPECT_EQ(RowCount(), 0) << "the lost game's board does not stay behind the menu";

    // A new game starts clean: the old board goes, the continue is offered again.
    Tap("Canvas/MainMenu/PlayButton");
    EXPECT_EQ(GameManager::instance()->gameState, GameState::game);
    EXPECT_FALSE(GameManager::instance()->oneMoreChanceUsed);
    EXPECT_EQ(Score(), 1);
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(GameSceneTest, RecordsReachTheStoreAndComeBackAfterARestart) {
    TempFolder folder;
    NewEngine(folder / "store.sqlite3");
    engine->storage().SetInt("TUTORIALSHOWN", 1);
    LoadGame();
    Frames(1);
    OnlyBricks();
    // Two games of one row each: the record is the best game, the lifetime score their sum.
    for (int game = 0; game < 2; ++game) {
        Tap("Canvas/MainMenu/PlayButton");
        ASSERT_TRUE(RunUntil(RowsSettled, 120));
        RowOntoBottomLine();
        Frames(2);
        Tap("Canvas/OneMoreChance/Panel/GameOverButton");
        ASSERT_TRUE(CloseHostOverlay());
        Tap("Canvas/GameOver/Panel/PlayButton");
    }
    EXPECT_EQ(engine->storage().GetInt("HIGHSCORE", 0), 1);
    EXPECT_EQ(engine->storage().GetInt("LIFETIMESCORE", 0), 2);

    NewEngine(folder / "store.sqlite3");
    LoadGame();
    Frames(2);
    EXPECT_EQ(ScoreHandler::instance()->highScore, 1);
    EXPECT_EQ(ScoreHandler::instance()->lifetimeScore, 2);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(At("Canvas/MainMenu/BestValue").GetComponent<Text>()->text, "1");
    // The tutorial was shown in an earlier run: the first game of this one goes straight in.
    Tap("Canvas/MainMenu/PlayButton");
    EXPECT_FALSE(Shown("Tutorial"));
}

// The pickup pushes every ball that crosses it, also one already flying home.
TEST_F(GameSceneTest, ABallFlyingHomeThroughABouncePickupStillArrives) {
    StartGame();
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    ShootHandler::instance()->ammos = 6;
    Drag({270, 520}, {120, -150});
    // A ball on its flight home moves although its body is still; the first ball home waits.
    std::map<const Ball*, Vector3> last;
    Ball* flying = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& child : At("Balls").children()) {
            auto* b = child->GetComponent<Ball>();
            Vector3 now = b->position();
            auto seen = last.find(b);
            bool moved = seen != last.end() && !(seen->second == now);
            last[b] = now;
            float away = (now - Pointer::instance()->transform().position()).magnitude();
            if (b->returningToPointer && moved && away > 0.4f && b->rigidBody->velocity() == Vector2{0, 0}) flying = b;
        }
        return flying != nullptr;
    }, kTurnFrames));
    Vector3 at = flying->position();
    float towards = Pointer::instance()->transform().position().x > at.x ? 0.3f : -0.3f;
    RowsGenerator::instance()->SpawnBounceBonusAtCenterX(at.y);
    RowObject& bounce = *RowsManager::instance()->liveRows().back()->rowObjects.front();
    bounce.transform().setPosition({at.x + towards, at.y, 0});

    Ref<RowObject> used = &bounce;
    ASSERT_TRUE(RunUntil([&] { return used && used->hasToBeDestroyedAtNextRowMoveDown; }, 120)) << "the ball missed it";
    EXPECT_TRUE(RunUntil([&] { return BallsInPlay() == 0; }, kTurnFrames)) << "the turn never ends";
}

// The stuck-ball rescue puts its bounce pickup at the stuck ball's height, and one below the
// bottom line never reaches the line to go: it can lie on the launcher. The launcher's own ball
// stands for the balls to come; pickups act on the balls in play only.
TEST_F(GameSceneTest, PickupsOnTheLauncherLeaveItsBallWhereItIs) {
    StartGame();
    ASSERT_TRUE(RunUntil(RowsSettled, 120));
    GameObject& launcherBall = *MainBall::instance()->launcherBall();
    const Vector3 home = launcherBall.transform.position();
    RowsGenerator& generator = *RowsGenerator::instance();
    generator.SpawnBounceBonusAtCenterX(home.y);
    Row& row = *RowsManager::instance()->liveRows().back();
    row.rowObjects.front()->transform().setPosition(home);
    generator.CreateRowObject(RowObject::TemplateFor(RowObject::ObjectType::PLUS), row, home);
    const int ammos = ShootHandler::instance()->ammos;
    Frames(30);
    EXPECT_EQ(launcherBall.transform.position(), home) << "knocked off the launcher";
    EXPECT_EQ(launcherBall.GetComponent<Ball>()->rigidBody->velocity(), Vector2(0, 0));
    EXPECT_EQ(ShootHandler::instance()->ammos, ammos) << "the launcher's ball took the extra ball";
    for (const Ref<RowObject>& o : row.rowObjects) EXPECT_TRUE(o && !o->hasToBeDestroyedAtNextRowMoveDown);

    // A volley fired through them: its first ball takes the extra ball, the pickup throws it.
    Drag({270, 520}, {60, -150});
    ASSERT_TRUE(RunUntil([&] { return ShootHandler::instance()->ammos == ammos + 1; }, 60));
    ASSERT_TRUE(RunUntil([&] { return BallsInPlay() == 0; }, kTurnFrames)) << "the turn never ends";
    Frames(2);
    EXPECT_EQ(launcherBall.GetComponent<Ball>()->rigidBody->velocity(), Vector2(0, 0));
    EXPECT_NEAR(launcherBall.transform.position().y, home.y, 1e-5f) << "it came back with the launcher only";
}

}  // namespace
}  // namespace bs::test
