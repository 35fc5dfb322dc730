// The floor of a phase: tile sprites from the floor flags and the merging of equal cells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/IngameTileMap.h"
#include "board/ST_TileData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "tests/board/LiveBoardTestSupport.h"

namespace {

struct TileView {
    std::string sprite;
    int width = 0;
    int height = 0;
    float x = 0.0f;
    float y = 0.0f;
};

class TileMapTest : public liveboard::LiveBoardTest {
protected:
    PhaseState* BuildFloor(const std::vector<std::string>& lines) {
        midNode = IngameMidNode::BuildTemplate(nullptr);
        return BuildDrawn(lines);
    }
    static std::vector<TileView> Tiles(const PhaseState& board) {
        std::vector<TileView> tiles;
        for (const auto& ref : board.GetBackTileVec()) {
            const IngameTileMap* tile = ref.get();
            if (!tile) continue;
            const engine::ui::Sprite* sprite = tile->GetSpriteTileMap();
            const engine::Vector3 at = tile->gameObject()->localPosition();
            tiles.push_back({sprite->spriteName, sprite->width(), sprite->height(), at.x, at.y});
        }
        return tiles;
    }
    static int Count(const std::vector<TileView>& tiles, const std::string& sprite) {
        int n = 0;
        for (const TileView& tile : tiles)
            n += tile.sprite == sprite ? 1 : 0;
        return n;
    }
};

TEST_F(TileMapTest, FullBoardIsOneBackTileInsideItsBorder) {
    // Three rows and two columns (the drawing's lines are columns, top first).
    const PhaseState* wide = BuildFloor({"123", "231"});
    ASSERT_EQ(wide->GetCandyRowCount(), 3);
    ASSERT_EQ(wide->GetCandyColumnCount(), 2);
    const std::vector<TileView> tiles = Tiles(*wide);
    ASSERT_EQ(Count(tiles, "tile_back"), 1);
    for (const TileView& tile : tiles) {
        if (tile.sprite != "tile_back") continue;
        EXPECT_EQ(tile.width, 198);
        EXPECT_EQ(tile.height, 140);
        EXPECT_FLOAT_EQ(tile.x, 99.0f);
        EXPECT_FLOAT_EQ(tile.y, 70.0f);
    }
    // The left margin cells [0, 1] and [0, 2] share one "tile_0001" two cells high.
    const ST_TileData* left = wide->GetTileData(0, 1);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetSpriteNames(), std::vector<std::string>{"tile_0001"});
    EXPECT_EQ(left->GetUITileMap(), wide->GetTileData(0, 2)->GetUITileMap());
    EXPECT_EQ(left->GetHeightSize(), 2);
    EXPECT_EQ(left->GetWidthSize(), 1);
    // The margin corner [0, 0] shows the up-and-right corner only.
    EXPECT_EQ(wide->GetTileData(0, 0)->GetSpriteNames(), std::vector<std::string>{"tile_corner_2"});
    // Above and below the board: one strip each, three cells wide.
    EXPECT_EQ(wide->GetTileData(1, 0)->GetSpriteNames(), std::vector<std::string>{"tile_1000"});
    EXPECT_EQ(wide->GetTileData(1, 0)->GetWidthSize(), 3);
    EXPECT_EQ(wide->GetTileData(2, 3)->GetSpriteNames(), std::vector<std::string>{"tile_0100"});
    // Border: 4 corners, 4 sides, and the floor.
    EXPECT_EQ(tiles.size(), 9u);
}

TEST_F(TileMapTest, HolesShapeTheFloor) {
    // A hole in the middle of a 3 x 3 board has floor on its four sides.
    const PhaseState* board = BuildFloor({"123", "1H2", "321"});
    const ST_TileData* hole = board->GetTileData(2, 2);
    EXPECT_EQ(hole->GetSpriteNames(), std::vector<std::string>{"tile_1111"});
    EXPECT_NE(hole->GetUITileMap(), nullptr);

    // A hole at board cell (0, 0): the margin corner below-left of it sees no floor.
    const PhaseState* corner = BuildFloor({"12", "H1"});
    EXPECT_TRUE(corner->GetTileData(0, 0)->GetSpriteNames().empty());
    EXPECT_EQ(corner->GetTileData(0, 0)->GetUITileMap(), nullptr);
}

TEST_F(TileMapTest, AHoleSplitsTheFloorOfItsColumn) {
    // A hole at (1, 0) of a 3-row board: the cell right of it starts a new back tile.
    const PhaseState* board = BuildFloor({"123", "1H2"});
    const ST_TileData* leftOfHole = board->GetTileData(1, 1);
    const ST_TileData* rightOfHole = board->GetTileData(3, 1);
    ASSERT_EQ(leftOfHole->GetSpriteName(0), "tile_back");
    ASSERT_EQ(rightOfHole->GetSpriteName(0), "tile_back");
    EXPECT_NE(leftOfHole->GetUITileMap(), rightOfHole->GetUITileMap());
    EXPECT_EQ(rightOfHole->GetWidthSize(), 1);
}

TEST_F(TileMapTest, ClearReturnsTheTilesAndABoardWithoutNodeHasNoFloor) {
    PhaseState* board = BuildFloor({"12", "21"});
    ASSERT_FALSE(board->GetBackTileVec().empty());
    std::vector<engine::Ref<IngameTileMap>> tiles = board->GetBackTileVec();
    board->Clear();
    EXPECT_TRUE(board->GetBackTileVec().empty());
    for (const auto& tile : tiles) {
        if (tile) {
            EXPECT_FALSE(tile->gameObject()->activeSelf());
        }
    }

    midNode = nullptr;
    const PhaseState* bare = BuildDrawn({"12", "21"});
    EXPECT_TRUE(bare->GetBackTileVec().empty());
    EXPECT_EQ(bare->GetTileData(0, 0), nullptr);
}

}  // namespace
