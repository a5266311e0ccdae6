#pragma once
// Creates the rows: one new row at the top per turn, and single bounce pickups on request.
#include "platform/scene/scene.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"

namespace bs {

class Row;

class RowsGenerator : public Component, public Singleton<RowsGenerator> {
    BS_COMPONENT(RowsGenerator, Component)
public:
    /// Columns, 1 to kMaxBricksPerRow.
    int numberOfBrickPerRow = 7;
    static constexpr int kMaxBricksPerRow = 20;
    /// Gap between cells, between the outer cells and the walls, and below the top wall.
    float spaceBetweenEachBrick = 0.05f;
    /// Local scale of every created brick and pickup; measured once when created.
    Vector2 calculatedBrickScale;

    /// Exclusive upper bound of the per-cell draw.
    int totalprob = 100;
    /// Cumulative band limits: a draw above a limit (and not above the next) picks that kind.
    int brickSpawnProbability = 35;
    int plusBonusSpawnProbability = 79;
    int coinBonusSpawnProbability = 97;
    /// A setting of the scene data; the empty band is every draw at or below
    /// brickSpawnProbability, so the draw reads no limit of its own for it.
    int emptySpawnProbability = 0;

    static void Describe(TypeBuilder<RowsGenerator>& t);

    /// Side of one square cell, recomputed from the walls on every call.
    float brickSideSize() const;
    /// Creation scale that makes the "Brick" template's sprite exactly one cell wide.
    Vector2 CalculateBrickScaleBasedOnNumberOfBricksPerRow();
    /// World x of the centre of column `column` (0 is the leftmost).
    float ColumnCenterX(int column) const;
    /// World y of the centre of a newly generated row.
    float NewRowCenterY() const;

    /// A new row at the top, filled cell by cell; the caller registers it with the manager.
    Row* GenerateRow();
    /// One draw of the shared generator, mapped by ObjectTypeForDraw.
    RowObject::ObjectType GetObjectTypeToSpawn();
    /// The kind a draw of `r` gives (COIN, PLUS, BRICK or NONE for an empty cell), tested
    /// coin, +1, brick in that order.
    RowObject::ObjectType ObjectTypeForDraw(int r) const;
    /// A one-object row holding a bounce pickup at world (0, y), appended to the manager's rows.
    void SpawnBounceBonusAtCenterX(float y);
    /// True when a draw in 0..99 is below brickSpawnProbability.
    bool HaveToSpawnBrick();

    /// An empty row at world height `y`, not yet registered with the manager.
    Row& CreateEmptyRow(float y);
    /// An object of template `templateName` at `worldPosition` in `row`, at the cell scale.
    GameObject& CreateRowObject(const char* templateName, Row& row, Vector3 worldPosition);

    void Awake() override;

private:
    // The turn cycle the rows are dealt to; none in a scene without one.
    Ref<RowsManager> rows_;
};

}  // namespace bs
