// Play-area geometry: the inner corner and width from the walls, the cell grid, the creation scale.
#include "playfield_test_support.h"

#include "platform/base/random.h"
#include "platform/drawing/drawing.h"
#include "platform/physics/physics2d.h"
#include "playfield/game_bounds.h"
#include "playfield/row.h"
#include "playfield/row_object.h"

namespace bs::test {
namespace {

constexpr float kTol = 1e-5f;

class GeometryTest : public PlayfieldTest {};

TEST_F(GeometryTest, FiveFourWideBoardGivesSevenCellsOfFiveSevenths) {
    const GameBounds& b = *GameBounds::instance();
    const RowsGenerator& g = *RowsGenerator::instance();
    EXPECT_NEAR(b.topLeftCorner().x, -2.7f, kTol);
    EXPECT_NEAR(b.topLeftCorner().y, 5.0f, kTol);
    EXPECT_NEAR(b.GetWidth(), 5.4f, kTol);
    const float side = 5.0f / 7.0f;
    EXPECT_NEAR(g.brickSideSize(), side, kTol);
    EXPECT_NEAR(g.ColumnCenterX(0), -2.7f + 0.05f + side / 2, kTol);
    EXPECT_NEAR(g.ColumnCenterX(6), -2.7f + 0.05f + side / 2 + 6 * (side + 0.05f), kTol);
    // The last cell ends one gap left of the right wall's inner edge.
    EXPECT_NEAR(g.ColumnCenterX(6) + side / 2, 2.7f - 0.05f, kTol);
    EXPECT_NEAR(g.NewRowCenterY(), 5.0f - side / 2 - 0.05f, kTol);
}

TEST_F(GeometryTest, WallOriginsCountNotColliderCentres) {
    GameBounds& b = *GameBounds::instance();
    b.leftBound->transform.setPosition({-3.5f, 0, 0});
    EXPECT_NEAR(b.topLeftCorner().x, -3.0f, kTol);
    EXPECT_NEAR(b.GetWidth(), 5.7f, kTol);
    b.leftBound->GetComponent<BoxCollider2D>()->offset = {0.4f, 0};
    b.uppderBound->GetComponent<BoxCollider2D>()->offset = {0, -0.3f};
    EXPECT_NEAR(b.topLeftCorner().x, -3.0f, kTol);
    EXPECT_NEAR(b.topLeftCorner().y, 5.0f, kTol);
    EXPECT_NEAR(b.GetWidth(), 5.7f, kTol);
    // A scaled wall is wider in the world.
    b.rightBound->transform.setLocalScale({2, 1, 1});
    EXPECT_NEAR(b.GetWidth(), 5.2f, kTol);
}

TEST_F(GeometryTest, CreationScaleMakesABrickExactlyOneCellWide) {
    const RowsGenerator& g = *RowsGenerator::instance();
    // The fixture brick's sprite is 2 units wide at scale 1.
    EXPECT_NEAR(g.calculatedBrickScale.x, (5.0f / 7.0f) / 2.0f, kTol);
    EXPECT_NEAR(g.calculatedBrickScale.y, g.calculatedBrickScale.x, kTol);

    ForceKind(RowObject::ObjectType::BRICK);
    Row& row = NewRow();
    for (const Ref<RowObject>& obj : row.rowObjects) {
        EXPECT_NEAR(obj->GetComponent<SpriteRenderer>()->bounds().size.x, g.brickSideSize(), kTol);
        EXPECT_EQ(obj->transform().localScale().z, 0.0f);
    }
}

TEST_F(GeometryTest, MeasuringBrickNeverStartsAndIsGoneAfterTheFirstFrame) {
    Random::Shared().Seed(7);
    Random twin(7);
    Frames(1);
    for (const auto& root : SceneManager::GetActiveScene()->roots())
        EXPECT_NE(root->name, "Brick") << "the measuring copy is still there";
    // A started brick would have drawn its quarter turn from the shared generator.
    EXPECT_EQ(Random::Shared().NextBits(), twin.NextBits());
}

}  // namespace
}  // namespace bs::test
