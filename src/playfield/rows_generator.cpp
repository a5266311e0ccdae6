#include "playfield/rows_generator.h"
#include "platform/scene/field_checks.h"

#include <string>

#include "game/execution_order.h"
#include "platform/base/random.h"
#include "platform/drawing/drawing.h"
#include "playfield/brick.h"
#include "playfield/game_bounds.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"
#include "shooting/stuck_fixer.h"

namespace bs {

BS_REGISTER_COMPONENT(RowsGenerator)

namespace {
[[noreturn]] void TemplateLacks(const std::string& name, const std::string& what) {
    throw DataError::At(Assets::Path("templates/" + name + ".json").string(), name, "components", what);
}

template <class T>
T& RequireOn(GameObject& obj, const std::string& templateName) {
    T* c = obj.GetComponent<T>();
    if (!c) TemplateLacks(templateName, "needs a " + T::StaticType().name + " component");
    return *c;
}

Row& InstantiateRowUnder(Transform& generator) {
    GameObject& obj = Instantiate(Templates::Load("Row"));
    Row& row = RequireOn<Row>(obj, "Row");
    obj.transform.SetParent(&generator, true);
    return row;
}
}  // namespace

void RowsGenerator::Describe(TypeBuilder<RowsGenerator>& t) {
    t.Field("numberOfBrickPerRow", &RowsGenerator::numberOfBrickPerRow, InRange{1, kMaxBricksPerRow})
        .Field("spaceBetweenEachBrick", &RowsGenerator::spaceBetweenEachBrick, InRange{0, 1})
        .Field("totalprob", &RowsGenerator::totalprob, InRange{1, 1000000})
        .Field("brickSpawnProbability", &RowsGenerator::brickSpawnProbability)
        .Field("plusBonusSpawnProbability", &RowsGenerator::plusBonusSpawnProbability)
        .Field("coinBonusSpawnProbability", &RowsGenerator::coinBonusSpawnProbability)
        .Field("emptySpawnProbability", &RowsGenerator::emptySpawnProbability)
        .Order(ExecutionOrder::RowsGenerator)
        .Requires<GameBounds>();
}

void RowsGenerator::Awake() {
    calculatedBrickScale = CalculateBrickScaleBasedOnNumberOfBricksPerRow();
    // A board without balls (a test of the rows) has no stuck-ball rescue to answer, and one
    // without the turn cycle (a test of the balls) deals no turns.
    if (StuckFixer* fixer = StuckFixer::instance()) fixer->ballStuck.Connect(*this, &RowsGenerator::SpawnBounceBonusAtCenterX);
    rows_ = RowsManager::instance();
    if (RowsManager* rows = rows_.get()) rows->rowWanted.Connect(*this, [this, rows] { rows->AddRow(*GenerateRow()); });
}

float RowsGenerator::brickSideSize() const {
    float n = static_cast<float>(numberOfBrickPerRow);
    return (Need<GameBounds>().GetWidth() - spaceBetweenEachBrick * (n + 1.0f)) / n;
}

float RowsGenerator::ColumnCenterX(int column) const {
    Vector2 corner = Need<GameBounds>().topLeftCorner();
    float side = brickSideSize();
    return spaceBetweenEachBrick + (corner.x + 0.5f * side) + (side + spaceBetweenEachBrick) * static_cast<float>(column);
}

float RowsGenerator::NewRowCenterY() const {
    Vector2 corner = Need<GameBounds>().topLeftCorner();
    return corner.y - 0.5f * brickSideSize() - spaceBetweenEachBrick;
}

Vector2 RowsGenerator::CalculateBrickScaleBasedOnNumberOfBricksPerRow() {
    GameObject& probe = Instantiate(Templates::Load("Brick"));
    probe.transform.setPosition({10000, 10000, 10000});
    // A measuring copy only: it must neither start nor collide while it waits for the flush.
    probe.SetActive(false);
    Destroy(&probe);
    Brick& brick = RequireOn<Brick>(probe, "Brick");
    if (!brick.spriteRenderer) TemplateLacks("Brick", "the Brick's spriteRenderer is not set");
    float side = brickSideSize();
    float sx = probe.transform.localScale().x;
    float w = brick.spriteRenderer->bounds().size.x;
    if (!(w > 0)) TemplateLacks("Brick", "the Brick's sprite has no width");
    float s = side * sx / w;
    return {s, s};
}

RowObject::ObjectType RowsGenerator::ObjectTypeForDraw(int r) const {
    if (r > coinBonusSpawnProbability) return RowObject::ObjectType::COIN;
    if (r > plusBonusSpawnProbability) return RowObject::ObjectType::PLUS;
    if (r > brickSpawnProbability) return RowObject::ObjectType::BRICK;
    return RowObject::ObjectType::NONE;
}

RowObject::ObjectType RowsGenerator::GetObjectTypeToSpawn() {
    return ObjectTypeForDraw(Random::Shared().Range(0, totalprob));
}

bool RowsGenerator::HaveToSpawnBrick() { return Random::Shared().Range(0, 100) < brickSpawnProbability; }

GameObject& RowsGenerator::CreateRowObject(const char* templateName, Row& row, Vector3 worldPosition) {
    GameObject& obj = Instantiate(Templates::Load(templateName));
    RowObject& rowObject = RequireOn<RowObject>(obj, templateName);
    obj.transform.setLocalScale({calculatedBrickScale.x, calculatedBrickScale.y, 0});
    obj.transform.setPosition(worldPosition);
    row.rowObjects.emplace_back(&rowObject);
    obj.transform.SetParent(&row.transform(), true);
    return obj;
}

Row& RowsGenerator::CreateEmptyRow(float y) {
    Row& row = InstantiateRowUnder(transform());
    Vector3 p = row.transform().position();
    row.transform().setPosition({p.x, y, p.z});
    return row;
}

Row* RowsGenerator::GenerateRow() {
    Row& row = CreateEmptyRow(NewRowCenterY());
    for (int i = 0; i < numberOfBrickPerRow; ++i) {
        const char* name = RowObject::TemplateFor(GetObjectTypeToSpawn());
        if (!name) continue;
        CreateRowObject(name, row, {ColumnCenterX(i), row.transform().position().y, 0});
    }
    return &row;
}

void RowsGenerator::SpawnBounceBonusAtCenterX(float y) {
    Row& row = InstantiateRowUnder(transform());
    CreateRowObject(RowObject::TemplateFor(RowObject::ObjectType::BOUNCEBONUS), row, {0, y, 0});
    if (RowsManager* rows = rows_.get()) rows->AddRow(row);
    else Log::Warning("RowsGenerator: no RowsManager; the bounce pickup's row will not descend");
}

}  // namespace bs
