#include "playfield_test_support.h"

#include "flow/game_manager.h"
#include "flow/score_handler.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/build_settings.h"
#include "playfield/brick.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"
#include "shooting/balls_container.h"

namespace bs::test {

PlayfieldTest::PlayfieldTest(bool withPhysics) : EngineTest("playfield") {
    NewEngineFromBuild();
    if (withPhysics) engine->AddModule(std::make_unique<Physics2D>());
    engine->scenes().LoadIndex(0);
}

void PlayfieldTest::ForceKind(RowObject::ObjectType kind) {
    RowsGenerator& g = *RowsGenerator::instance();
    g.totalprob = 100;
    const int never = 1000, always = -1;
    g.coinBonusSpawnProbability = kind == RowObject::ObjectType::COIN ? always : never;
    g.plusBonusSpawnProbability = kind == RowObject::ObjectType::PLUS ? always : never;
    g.brickSpawnProbability = kind == RowObject::ObjectType::BRICK ? always : never;
}

void PlayfieldTest::HoldTurns() {
    RowsManager::instance()->setEnabled(false);  // its Start never runs, so no turn routine
    ForceKind(RowObject::ObjectType::NONE);
}

void PlayfieldTest::Play(int startScore) {
    ScoreHandler::instance()->score = startScore;
    GameManager::instance()->gameState = GameState::game;
}

Row& PlayfieldTest::NewRow() {
    RowsManager::instance()->CreateNewRow();
    return *RowsManager::instance()->rows().back();
}

RowObject& PlayfieldTest::Place(Row& row, const char* templateName, int column) {
    RowsGenerator& g = *RowsGenerator::instance();
    GameObject& obj = Instantiate(Templates::Load(templateName));
    obj.transform.setLocalScale({g.calculatedBrickScale.x, g.calculatedBrickScale.y, 0});
    obj.transform.setPosition({g.ColumnCenterX(column), row.transform().position().y, 0});
    obj.transform.SetParent(&row.transform(), true);
    RowObject* ro = obj.GetComponent<RowObject>();
    // Keep column order, as the generator does.
    auto at = row.rowObjects.begin();
    while (at != row.rowObjects.end() && (*at)->transform().position().x < obj.transform.position().x) ++at;
    row.rowObjects.insert(at, ro);
    return *ro;
}

GameObject& PlayfieldTest::SpawnBall(Vector3 position) {
    return Instantiate(Templates::Load("TestBall"), position, 0);
}

Collider2D& PlayfieldTest::BallCollider(GameObject& ball) { return *ball.FindChild("Collider")->GetComponent<Collider2D>(); }

GameObject& PlayfieldTest::AddBallInPlay() {
    return GameObject::Create("ball", &BallsContainer::instance()->gameObject());
}

void PlayfieldTest::FinishDescent(int limit) {
    for (int i = 0; i < limit; ++i) {
        bool moving = false;
        for (Row* r : RowsManager::instance()->liveRows()) moving = moving || r->isScrollingDown;
        if (!moving && !RowsManager::instance()->isScrollingRows) return;
        Frames(1);
    }
    FAIL() << "rows still descending after " << limit << " frames";
}

Brick& PlayfieldTest::BrickOf(RowObject& obj) {
    Brick* b = obj.brickComponent.get();
    EXPECT_NE(b, nullptr);
    return *b;
}

int PlayfieldTest::score() const { return ScoreHandler::instance()->score; }

float PlayfieldTest::step() const {
    return RowsGenerator::instance()->brickSideSize() + RowsGenerator::instance()->spaceBetweenEachBrick;
}

}  // namespace bs::test
