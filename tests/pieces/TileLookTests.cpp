/*
 * Checks that a tile's look is worked out from its piece's data, first on a live board and then
 * through the mark function alone. The board tests build a small drawing, change or replace a
 * piece, step the world and read the piece's Tile component. The step between change and read
 * matters, because the tile is expected to catch up by the next frame. The last test needs no
 * world, since MarkOf takes the kind and the counts as plain arguments.
 */
#include <gtest/gtest.h>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/ui/Tile.h"
#include "pieces/CandyTileLook.h"
#include "tests/board/LiveBoardTestSupport.h"

namespace {

using liveboard::LiveBoardTest;

// Every piece on the board draws as a tile that follows its data: colour, kind mark, layers,
// and nothing for the invisible filler.
TEST_F(LiveBoardTest, PiecesDrawAsTilesThatFollowTheirData) {
    PhaseState* board = BuildDrawn({"123"});
    board->MakeEnableColumnCount();
    world.Step();
    Candy* red = board->GetCandy(2, 0);
    ASSERT_NE(red, nullptr);
    auto* tile = red->gameObject()->GetComponent<engine::ui::Tile>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(red->GetColorType(), ColorType::ColorType_Red);
    EXPECT_EQ(tile->color(), CandyTileLook::ColorOf(ColorType::ColorType_Red));
    EXPECT_EQ(tile->mark, "");

    red->IncreaseIce(1);
    world.Step();
    EXPECT_EQ(tile->mark, "ice 1");

    GenerateCandyData filler;
    filler.SetData(CandyType::CandyType_NonVisible, ColorType::ColorType_None, 0, 0);
    // The old piece leaves the cell before the filler appears in it, so the tile read below
    // belongs to a newly placed piece.
    manager->RemoveCandy(board->GetCandy(0, 0), false, false, 0, true, false);
    Candy* hidden = manager->AppearCandy(0, 0, 0, filler, false);
    ASSERT_NE(hidden, nullptr);
    world.Step();
    EXPECT_EQ(hidden->gameObject()->GetComponent<engine::ui::Tile>()->color().a, 0.0f);
}

// A layered blocker's tile draws the picture of its level (a crack for each layer lost); other
// pieces draw their sprite's.
TEST_F(LiveBoardTest, LayeredBlockersDrawThePictureOfTheirLevel) {
    PhaseState* board = BuildDrawn({"123"});
    board->MakeEnableColumnCount();
    world.Step();
    struct Case {
        ColorType color;
        const char* art;
    };
    // The barrel's record colour gives its layers: red 3, purple 2, any other 1.
    for (const Case& c :
         {Case{ColorType::ColorType_Red, "candy_151_lv3"}, Case{ColorType::ColorType_Purple, "candy_151_lv2"},
          Case{ColorType::ColorType_Blue, "candy_151_lv1"}}) {
        GenerateCandyData barrel;
        barrel.SetData(CandyType::CandyType_Box, c.color, 0, 0);
        // The first round removes the drawn piece and the later ones the barrel of the round
        // before, so each picture is read from a new piece in the same cell.
        manager->RemoveCandy(board->GetCandy(0, 1), false, false, 0, true, false);
        Candy* placed = manager->AppearCandy(0, 1, 0, barrel, false);
        ASSERT_NE(placed, nullptr);
        world.Step();
        EXPECT_EQ(placed->gameObject()->GetComponent<engine::ui::Tile>()->artName, c.art);
    }
    EXPECT_EQ(board->GetCandy(2, 0)->gameObject()->GetComponent<engine::ui::Tile>()->artName,
              board->GetCandy(2, 0)->GetSpriteName());
    // Level 0 does not mean "no layers" for every kind: the carrot has a level 0, while an
    // ordinary colour piece has none.
    EXPECT_FALSE(CandyTileLook::LayerLevelsOf(CandyType::CandyType_Color).Has(0));
    EXPECT_TRUE(CandyTileLook::LayerLevelsOf(CandyType::CandyType_Carrot).Has(0));
}

TEST(TileMarks, KindThenLayers) {
    struct Case {
        CandyType kind;
        int ice, prezel;
        const char* mark;
    };
    for (const Case& c : {Case{CandyType::CandyType_Color, 0, 0, ""},
                          Case{CandyType::CandyType_Color, 2, 1, "ice 2 pretzel 1"},
                          Case{CandyType::CandyType_Twice, 0, 0, "x2"},
                          Case{CandyType::CandyType_GlassCup, 1, 0, "cup ice 1"},
                          Case{CandyType::CandyType_Bomb, 0, 0, "bomb"},
                          Case{CandyType::CandyType_Balloon, 1, 0, "balloon ice 1"},
                          Case{CandyType::CandyType_Popcorn, 0, 0, "63"}})
        EXPECT_EQ(CandyTileLook::MarkOf(c.kind, c.ice, c.prezel), c.mark);
    // The extra text goes right after the kind's word, before the layers. An empty text leaves no
    // double space, as "cage ice 1" shows.
    EXPECT_EQ(CandyTileLook::MarkOf(CandyType::CandyType_ColorMonster_Eater, 0, 0, "7"), "eater 7");
    EXPECT_EQ(CandyTileLook::MarkOf(CandyType::CandyType_Dice, 0, 0, "3"), "die 3");
    EXPECT_EQ(CandyTileLook::MarkOf(CandyType::CandyType_RescueCandyInCage, 1, 0, ""), "cage ice 1");
}

}  // namespace
