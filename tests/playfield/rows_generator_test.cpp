// Row generation: the per-cell draw, placement and order of a row's objects, the bounce row.
#include "playfield_test_support.h"

#include "platform/base/random.h"
#include "playfield/row.h"
#include "playfield/row_object.h"
#include "playfield/rows_manager.h"

namespace bs::test {
namespace {

using Kind = RowObject::ObjectType;
constexpr float kTol = 1e-5f;

class RowsGeneratorTest : public PlayfieldTest {};

struct DrawCase {
    int coin, plus, brick;  // thresholds
    int r;
    Kind expected;
};

TEST_F(RowsGeneratorTest, DrawBandsAreTestedCoinThenPlusThenBrick) {
    const DrawCase cases[] = {
        {97, 79, 35, 0, Kind::NONE},      {97, 79, 35, 35, Kind::NONE},
        {97, 79, 35, 36, Kind::BRICK},     {97, 79, 35, 79, Kind::BRICK},
        {97, 79, 35, 80, Kind::PLUS}, {97, 79, 35, 97, Kind::PLUS},
        {97, 79, 35, 98, Kind::COIN}, {97, 79, 35, 99, Kind::COIN},
        // Out of order: a low coin limit shadows the +1 band above it.
        {50, 79, 35, 50, Kind::BRICK},     {50, 79, 35, 51, Kind::COIN},
        {50, 79, 35, 85, Kind::COIN}, {50, 79, 35, 35, Kind::NONE},
    };
    RowsGenerator& g = *RowsGenerator::instance();
    for (const DrawCase& c : cases) {
        g.coinBonusSpawnProbability = c.coin;
        g.plusBonusSpawnProbability = c.plus;
        g.brickSpawnProbability = c.brick;
        EXPECT_EQ(g.ObjectTypeForDraw(c.r), c.expected) << "r = " << c.r << ", coin limit " << c.coin;
    }
}

TEST_F(RowsGeneratorTest, TotalProbCapsTheBands) {
    RowsGenerator& g = *RowsGenerator::instance();
    Random::Shared().Seed(3);
    g.totalprob = 36;
    for (int i = 0; i < 500; ++i) ASSERT_EQ(g.GetObjectTypeToSpawn(), Kind::NONE);
    g.totalprob = 80;
    bool sawBrick = false;
    for (int i = 0; i < 500; ++i) {
        Kind k = g.GetObjectTypeToSpawn();
        ASSERT_TRUE(k == Kind::NONE || k == Kind::BRICK);
        sawBrick = sawBrick || k == Kind::BRICK;
    }
    EXPECT_TRUE(sawBrick);
}

// Finds a seed whose seven draws mix empty cells with at least two kinds of object.
uint64_t MixedRowSeed(const RowsGenerator& g, std::vector<Kind>& kinds) {
    for (uint64_t seed = 1;; ++seed) {
        Random twin(seed);
        kinds.clear();
        for (int i = 0; i < g.numberOfBrickPerRow; ++i) kinds.push_back(g.ObjectTypeForDraw(twin.Range(0, g.totalprob)));
        int empty = 0, bricks = 0, others = 0;
        for (Kind k : kinds) (k == Kind::NONE ? empty : k == Kind::BRICK ? bricks : others)++;
        if (empty >= 2 && bricks >= 1 && others >= 1) return seed;
    }
}

TEST_F(RowsGeneratorTest, GenerateRowPlacesOneObjectPerFilledCellLeftToRight) {
    RowsGenerator& g = *RowsGenerator::instance();
    std::vector<Kind> kinds;
    Random::Shared().Seed(MixedRowSeed(g, kinds));
    Row* row = g.GenerateRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->transform().parent(), &g.transform());
    EXPECT_NEAR(row->transform().position().y, g.NewRowCenterY(), kTol);
    EXPECT_TRUE(RowsManager::instance()->rows().empty()) << "registering is the caller's job";

    size_t next = 0;
    for (int column = 0; column < g.numberOfBrickPerRow; ++column) {
        if (kinds[column] == Kind::NONE) continue;
        ASSERT_LT(next, row->rowObjects.size());
        RowObject& obj = *row->rowObjects[next++];
        EXPECT_EQ(obj.objectType, kinds[column]) << "column " << column;
        EXPECT_EQ(obj.transform().parent(), &row->transform());
        EXPECT_NEAR(obj.transform().position().x, g.ColumnCenterX(column), kTol);
        EXPECT_NEAR(obj.transform().position().y, g.NewRowCenterY(), kTol);
        EXPECT_NEAR(obj.transform().localScale().x, g.calculatedBrickScale.x, kTol);
    }
    EXPECT_EQ(next, row->rowObjects.size());
    EXPECT_EQ(row->transform().childCount(), static_cast<int>(next));
}

TEST_F(RowsGeneratorTest, AllEmptyRowIsStillCreatedAndPlaced) {
    ForceKind(Kind::NONE);
    Row* row = RowsGenerator::instance()->GenerateRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->rowObjects.empty());
    EXPECT_NEAR(row->transform().position().y, RowsGenerator::instance()->NewRowCenterY(), kTol);
}

TEST_F(RowsGeneratorTest, BounceRowGoesToTheEndOfTheListAtCentreX) {
    ForceKind(Kind::BRICK);
    NewRow();
    RowsGenerator::instance()->SpawnBounceBonusAtCenterX(2.5f);
    const auto& rows = RowsManager::instance()->rows();
    ASSERT_EQ(rows.size(), 2u);
    Row& bounceRow = *rows.back();
    ASSERT_EQ(bounceRow.rowObjects.size(), 1u);
    RowObject& pickup = *bounceRow.rowObjects[0];
    EXPECT_EQ(pickup.objectType, RowObject::ObjectType::BOUNCEBONUS);
    EXPECT_NEAR(pickup.transform().position().x, 0.0f, kTol);
    EXPECT_NEAR(pickup.transform().position().y, 2.5f, kTol);
    EXPECT_EQ(pickup.transform().position().z, 0.0f);
    EXPECT_EQ(pickup.transform().parent(), &bounceRow.transform());
    EXPECT_EQ(bounceRow.transform().parent(), &RowsGenerator::instance()->transform());
}

}  // namespace
}  // namespace bs::test
