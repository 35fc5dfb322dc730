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
    manager->RemoveCandy(board->GetCandy(0, 0), false, false, 0, true, false);
    Candy* hidden = manager->AppearCandy(0, 0, 0, filler, false);
    ASSERT_NE(hidden, nullptr);
    world.Step();
    EXPECT_EQ(hidden->gameObject()->GetComponent<engine::ui::Tile>()->color().a, 0.0f);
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
    EXPECT_EQ(CandyTileLook::MarkOf(CandyType::CandyType_ColorMonster_Eater, 0, 0, "7"), "eater 7");
    EXPECT_EQ(CandyTileLook::MarkOf(CandyType::CandyType_Dice, 0, 0, "3"), "die 3");
    EXPECT_EQ(CandyTileLook::MarkOf(CandyType::CandyType_RescueCandyInCage, 1, 0, ""), "cage ice 1");
}

}  // namespace
