/*
 * Builds the board tables that cannot be compile-time constants, mostly cell offsets around a
 * centre cell. They are filled during static initialisation, in the order written here, so a
 * static initialiser in another source file must not read them: it may run first. After that they
 * are constant; only the world sizes change, and ResetWorldSizes puts those back to 0.
 */
#include "core/IngameConstData.h"

#include <cstdlib>

namespace {

// Scans a 7 × 7 square and keeps the cells at most 4 steps away, counted along rows and columns.
// That drops 3 cells at each corner: 49 - 12 = 37. The centre goes at 0 s, a cell at (2, -1) at 3
// × 0.05 = 0.15 s, the outermost at 0.2 s.
std::vector<BigBombMatrix> MakeBigBombList() {
    std::vector<BigBombMatrix> cells;
    for (int column = 3; column >= -3; --column)
        for (int row = -3; row <= 3; ++row) {
            const int distance = std::abs(row) + std::abs(column);
            if (distance > 4) continue;
            cells.push_back({row, column, 0.05f * static_cast<float>(distance)});
        }
    return cells;
}

}  // namespace

const std::vector<std::string> IngameConstData::cLstBalloonCandySpine = {
    "Item_squeezer_0", "Item_squeezer_1", "Item_squeezer_2", "Item_squeezer_3",
    "Item_squeezer_4", "Item_squeezer_5", "Item_squeezer_6",
};

const std::unordered_map<CandyDepth, IngameLayerOrder> IngameConstData::cCandyLayerOrder = {
    {CandyDepth::Normal, IngameLayerOrder::IngameLayerOrder_Candy},
    {CandyDepth::SumCandy, IngameLayerOrder::IngameLayerOrder_SumCandy},
    {CandyDepth::Expand, IngameLayerOrder::IngameLayerOrder_Expand},
    {CandyDepth::Animation, IngameLayerOrder::IngameLayerOrder_AnimationCandy},
    {CandyDepth::Destroyer, IngameLayerOrder::IngameLayerOrder_DestroyerCandy},
    {CandyDepth::Fly, IngameLayerOrder::IngameLayerOrder_FlyCandy},
    {CandyDepth::Generator, IngameLayerOrder::IngameLayerOrder_Generator},
};

const std::vector<CandyMatrix> IngameConstData::cBombList = {
    {-1, 1, -1}, {0, 1, -1},   {1, 1, -1},  {-1, 0, -1}, {0, 0, -1},
    {1, 0, -1},  {-1, -1, -1}, {0, -1, -1}, {1, -1, -1},
};

const std::vector<BigBombMatrix> IngameConstData::cBigBombList = MakeBigBombList();

const std::vector<CandyMatrix> IngameConstData::clstLinkPos = {
    {-1, 0, -1}, {1, 0, -1}, {0, -1, -1}, {0, 1, -1}};

const std::vector<CandyMatrix> IngameConstData::clstButterLinkPos = {
    {-1, 0, -1}, {1, 0, -1}, {0, -1, -1}, {0, 1, -1}};

const std::vector<CandyMatrix> IngameConstData::clstNewSnowmanLinkPos = {
    {-1, -1, -1}, {-1, 0, -1}, {-1, 1, -1}, {0, -1, -1}, {0, 1, -1}, {1, -1, -1}, {1, 0, -1}, {1, 1, -1},
};

void IngameConstData::ResetWorldSizes() {
    cCandyWorldHeight = 0.0f;
    cCandyWorldHeightHalf = 0.0f;
    cCandyWorldWidth = 0.0f;
    cCandyWorldWidthHalf = 0.0f;
    cCandyWorldSpineHeight = 0.0f;
}
