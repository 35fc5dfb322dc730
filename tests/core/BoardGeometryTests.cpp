/*
 * Pins the numbers that board layout, piece depths, angles, curves and lookup tables must give, so
 * that a changed constant or formula fails here. The cases call static helpers or read constant
 * tables and compare the results with literals, using a tolerance where float rounding can differ.
 * The curve and tuning cases also depend on global state, so they reset the settings and build a
 * World before they call the helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "core/CandyConstData.h"
#include "core/ConfigManager.h"
#include "core/ConstData.h"
#include "core/IngameConstData.h"
#include "core/Util.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"

namespace {

using engine::Vector3;

// Each axis gets its own check, so a failure names the axis that is off. The tolerance is needed
// because float results need not match decimal literals bit for bit.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A position is the middle of its cell: row 3 gives 3 × 66 + 33 = 231 and column 8 gives 8 × 70 +
// 35 = 595. The way back divides by the cell size, so 65 is still row 0 and 66 starts row 1.
TEST(BoardGeometryTest, CellsAreSixtySixWideAndSeventyHigh) {
    EXPECT_EQ(Util::CalcRowPos(0), 33);
    EXPECT_EQ(Util::CalcRowPos(3), 231);
    EXPECT_EQ(Util::CalcColumnPos(8), 595);
    EXPECT_EQ(Util::CalcRow(65), 0);
    EXPECT_EQ(Util::CalcRow(66), 1);
    EXPECT_EQ(Util::CalcColumn(-1), 0);  // truncates toward zero
    // Because of the truncation, -69 to -1 share column 0 with the first real cell; only a full 70
    // below zero gives -1.
    EXPECT_EQ(Util::CalcColumn(-70), -1);
    // Rows run along x and columns along y: 2 × 66 + 33 = 165 and 3 × 70 + 35 = 245. The z equals
    // the depth checked for the same cell and type in the next test.
    ExpectNear(Util::CalcLocalPosition(2, 3, CandyType::CandyType_Color), {165, 245, -3.1f});
}

// The colour depths here fit 0.1 - 0.1 × row - column, so row 2, column 3 gives 0.1 - 0.2 - 3 =
// -3.1. Other types in that same cell get other depths.
TEST(BoardGeometryTest, PieceDepths) {
    EXPECT_NEAR(Util::MakeCandyDepth(2, 3, CandyType::CandyType_Color), -3.1f, 1e-5f);
    EXPECT_NEAR(Util::MakeCandyDepth(2, 3, CandyType::CandyType_Bomb), 1.1f, 1e-5f);
    EXPECT_NEAR(Util::MakeCandyDepth(2, 3, CandyType::CandyType_Monster_Eater), 1.1f, 1e-5f);
    EXPECT_NEAR(Util::MakeCandyDepth(2, 3, CandyType::CandyType_BigFiveColor), -0.9f, 1e-5f);
    // Column -1 counts as column 0: 0.1 - 0.2 - 0 = -0.1, where an unclamped column would give
    // 0.9.
    EXPECT_NEAR(Util::MakeCandyDepth(2, -1, CandyType::CandyType_Color), -0.1f, 1e-5f);

    EXPECT_NEAR(CandyConstData::GetCandyPosZ(0, 0, CandyType::CandyType_Color), 0.1f, 1e-5f);
    EXPECT_NEAR(CandyConstData::GetCandyPosZ(2, 3, CandyType::CandyType_Color), -3.1f, 1e-5f);
    // The tolerance is wider because neighbouring floats near 1300 lie about 1.2e-4 apart, too
    // coarse for the 1e-5 used above.
    EXPECT_NEAR(CandyConstData::GetCandyPosZ(0, 0, CandyType::CandyType_Rock), -1299.9f, 1e-3f);
    EXPECT_NEAR(CandyConstData::GetCandyPosZ(0, 0, CandyType::CandyType_Monster_SnowMan), -101.9f, 1e-4f);
    // Both indices are raised to 0 when negative, so the two calls must agree exactly.
    EXPECT_EQ(CandyConstData::GetCandyPosZ(-5, -2, CandyType::CandyType_Color),
              CandyConstData::GetCandyPosZ(0, 0, CandyType::CandyType_Color));
}

TEST(BoardGeometryTest, LayerOrderOfEachDepthClass) {
    // The last four entries share 999, so the order alone cannot tell those classes apart.
    const std::pair<CandyDepth, int> cases[] = {
        {CandyDepth::Normal, 2},     {CandyDepth::SumCandy, 6},   {CandyDepth::Expand, 7},
        {CandyDepth::Animation, 60}, {CandyDepth::Destroyer, 85}, {CandyDepth::Fly, 80},
        {CandyDepth::Generator, 9},  {CandyDepth::Ice, 999},      {CandyDepth::None, 999},
        {CandyDepth::Tile, 999},     {CandyDepth::Emphasis, 999},
    };
    for (const auto& [depth, order] : cases)
        EXPECT_EQ(Util::GetCandyLayerOrder(depth), order);
}

// GetAngle360 turns counterclockwise from up: left is 90, down 180, right 270. GetAngle180 turns
// the other way and is signed, with right at 90 and left at -90. GetAngle0_360 removes or adds
// whole turns: 725 - 720 = 5.
TEST(BoardGeometryTest, Angles) {
    EXPECT_NEAR(Util::GetAngle360(1, 0), 270.0f, 1e-4f);
    EXPECT_NEAR(Util::GetAngle360(-1, 0), 90.0f, 1e-4f);
    EXPECT_NEAR(Util::GetAngle360(0, -1), 180.0f, 1e-4f);
    EXPECT_NEAR(Util::GetAngle360(0, 1), 0.0f, 1e-4f);
    EXPECT_NEAR(Util::GetAngle180(1, 0), 90.0f, 1e-4f);
    EXPECT_NEAR(Util::GetAngle180(-1, 0), -90.0f, 1e-4f);
    EXPECT_NEAR(Util::GetAngle0_360(-90.0f), 270.0f, 1e-4f);
    EXPECT_NEAR(Util::GetAngle0_360(725.0f), 5.0f, 1e-4f);
    ExpectNear(Util::GetAngleToDirN(0.0f), {0, 1, 0});
    // Zero points right for this helper, so 90 is up and 180 is left, while GetAngleToDirN has its
    // zero at up.
    ExpectNear(Util::GetaAngleToDirection(90.0f), {0, 1, 0});
    ExpectNear(Util::GetaAngleToDirection(180.0f), {-1, 0, 0});
}

TEST(BoardGeometryTest, BezierCurvesPassThroughTheirEnds) {
    const Vector3 a{0, 0, 0}, b{10, 20, 0}, c{30, 0, 5}, d{40, 40, 1};
    ExpectNear(Util::Bezier4(a, b, c, d, 0.0f), a);
    ExpectNear(Util::Bezier4(a, b, c, d, 1.0f), d);
    // The cubic weights at one half are 1/8, 3/8, 3/8, 1/8, so x is (3 × 10 + 3 × 30 + 40) / 8 =
    // 20.
    ExpectNear(Util::Bezier4(a, b, c, d, 0.5f), {20.0f, 12.5f, 2.0f});
    ExpectNear(Util::BezierCurve(0.25f, a, b), {2.5f, 5, 0});
    // With three points the weights at one half are 1/4, 1/2, 1/4, so x is 10 / 2 + 30 / 4 = 12.5.
    ExpectNear(Util::BezierCurve(0.5f, a, b, c), {12.5f, 10, 1.25f});
}

TEST(BoardGeometryTest, CurveControlPointsStayInTheirRanges) {
    // Settings can override tuning values such as the curve widths, so a leftover override could
    // move the ranges checked below.
    engine::io::Settings::ResetForTests();
    engine::World world(engine::WorldOptions{.seed = 3});
    const Vector3 start{10, 10, 1}, end{110, 210, 1};
    std::set<bool> sides;
    for (int i = 0; i < 50; ++i) {
        const Vector3 p = Util::GetCurveCenterPos(start, end, 20.0f);
        const float x = p.x - 20.0f, y = p.y - 30.0f;  // start + 0.1 × (end - start) = (20, 30)
        // With a width of 20 the sideways offset is 0.9 to 1.0 of it, on either side, hence the
        // absolute value.
        EXPECT_GE(std::abs(x), 18.0f - 1e-3f);
        EXPECT_LE(std::abs(x), 20.0f + 1e-3f);
        EXPECT_GE(y, -20.0f - 1e-3f);
        EXPECT_LE(y, -10.0f + 1e-3f);
        // Only the sign is kept, so the set reaches two entries once both sides have been drawn.
        sides.insert(x < 0);

        const Vector3 v = Util::GetCurveCenterVector(start, end, {10, 5, 2});
        EXPECT_GE(std::abs(v.x - 10.0f), 6.0f - 1e-3f);
        EXPECT_LE(std::abs(v.x - 10.0f), 10.0f + 1e-3f);
        EXPECT_LE(v.y - 10.0f, -3.0f + 1e-3f);
        // The z has no random part: start 1 plus vector 2 is 3.
        EXPECT_FLOAT_EQ(v.z, 3.0f);

        const auto link = Util::GetCurveLinkPos(start, end, 0.0f);
        EXPECT_EQ(link[0], start);
        // The two middle control points coincide, so checking link[1] against its ranges covers
        // both.
        EXPECT_EQ(link[1], link[2]);
        EXPECT_EQ(link[3], end);
        EXPECT_GE(std::abs(link[1].x - start.x), 0.2f - 1e-4f);
        EXPECT_LE(std::abs(link[1].x - start.x), 0.3f + 1e-4f);
        EXPECT_LE(link[1].y - start.y, -0.2f + 1e-4f);
        EXPECT_GE(link[1].y - start.y, -0.3f - 1e-4f);
    }
    EXPECT_EQ(sides.size(), 2u) << "both sides come up";
}

// The exact sizes catch an added or dropped row; the single lookups catch a key that maps to the
// wrong name.
TEST(ConstantTablesTest, PieceTablesHoldEveryRow) {
    EXPECT_EQ(CandyConstData::cDicCandySpineResourceName.size(), 42u);
    EXPECT_EQ(CandyConstData::cDicCandyPrefabResourceName.size(), 55u);
    EXPECT_EQ(CandyConstData::cDicCandyTypeAndMissionString.size(), 34u);
    EXPECT_EQ(CandyConstData::cDicCandyTypeAndMissionFailString.size(), 33u);
    EXPECT_EQ(CandyConstData::cDicCandyPrefabResourceName.at(CandyType::CandyType_GlassCup), "EggCandy");
    EXPECT_EQ(CandyConstData::cDicCandyPrefabResourceName.at(CandyType::Fusion_FlyingBomb), "ButterflyCandy");
    EXPECT_FALSE(CandyConstData::cDicCandyPrefabResourceName.contains(CandyType::CandyType_Cat));
    EXPECT_EQ(CandyConstData::cDicCandySpineResourceName.at(CandyType::CandyType_Color), "Gimmick_block");
    EXPECT_FALSE(CandyConstData::cDicCandyTypeAndMissionFailString.contains(CandyType::CandyType_Fusion));
    EXPECT_EQ(CandyConstData::cColorCandyTypes[1], CandyType::CandyType_Balloon);
}

TEST(ConstantTablesTest, BoosterCodesAndLifeLabels) {
    EXPECT_EQ(ConstData::GetStageItemType(StageItemType::StageItemType_DestroyOneCandy), "B_01_HAMMER");
    EXPECT_EQ(ConstData::GetStageItemType(StageItemType::StageItemType_Shuffle), "B_05_SHUFFLE");
    EXPECT_EQ(ConstData::GetStageItemType(StageItemType::StageItemType_None), "");
    EXPECT_EQ(ConstData::GetStageItemType(StageItemType::StageItemType_End), "");
    EXPECT_EQ(ConstData::_dicLifeFreeItem.size(), 11u);
    EXPECT_EQ(ConstData::_dicLifeFreeItem.find("LIFE_FREE_60")->second, "1h");
}

TEST(ConstantTablesTest, CellPatterns) {
    // A wrong size has to stop the test here, because front, back and index 18 below rely on the
    // entries being present.
    ASSERT_EQ(IngameConstData::cBigBombList.size(), 37u);
    const BigBombMatrix& first = IngameConstData::cBigBombList.front();
    EXPECT_EQ(std::pair(first._row, first._column), std::pair(-1, 3));
    EXPECT_FLOAT_EQ(first._delayTime, 0.2f);
    // Index 18 is the middle of 37 entries, with 18 on each side. The centre cell has no delay,
    // while the first listed cell waits 0.2.
    const BigBombMatrix& centre = IngameConstData::cBigBombList[18];
    EXPECT_EQ(std::pair(centre._row, centre._column), std::pair(0, 0));
    EXPECT_FLOAT_EQ(centre._delayTime, 0.0f);
    const BigBombMatrix& last = IngameConstData::cBigBombList.back();
    EXPECT_EQ(std::pair(last._row, last._column), std::pair(1, -3));

    ASSERT_EQ(IngameConstData::cBombList.size(), 9u);
    EXPECT_EQ(IngameConstData::cBombList.front(), CandyMatrix(-1, 1, -1));
    EXPECT_EQ(IngameConstData::cBombList.front().row, -1);
    EXPECT_EQ(IngameConstData::clstNewSnowmanLinkPos.size(), 8u);
    EXPECT_EQ(IngameConstData::clstLinkPos, IngameConstData::clstButterLinkPos);
}

TEST(ConfigManagerTest, TuningAssetsTakeTheSettingsOverTheirDefaults) {
    engine::io::Settings::ResetForTests();
    // The key is "tuning", the asset and the field, joined by dots. Both overrides go in before
    // the first config read, so the result does not depend on when the values are loaded.
    engine::io::Settings::Global().Set("tuning.IngameConfig.CurveBottomWidthMax", 0.5);
    engine::io::Settings::Global().Set("tuning.OctopusCandyConfig.pow", 7);
    engine::World world;
    EXPECT_FLOAT_EQ(ConfigManager::GetIngameConfig().CurveBottomWidthMax, 0.5f);
    // Overriding one field leaves the other fields of the same asset at their defaults.
    EXPECT_FLOAT_EQ(ConfigManager::GetIngameConfig().CurveBottomWidthMin, 0.2f);
    EXPECT_EQ(ConfigManager::GetOctopus().pow, 7);
    EXPECT_EQ(ConfigManager::GetOctopus().scaleMax, (Vector3{1.3f, 1.3f, 1.0f}));
    EXPECT_FLOAT_EQ(ConfigManager::GetNewSnowman()._iceTime, 0.3f);
    // The settings are global, so the overrides would otherwise reach later tests in the same
    // process.
    engine::io::Settings::ResetForTests();
}

}  // namespace
