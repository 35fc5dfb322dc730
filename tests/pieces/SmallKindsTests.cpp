/*
 * Exercises the small piece kinds directly on a live board: lamps, glass cups, twice blocks,
 * barrels, fixed blocks and fillers. Most tests swap a drawn piece for the wanted kind with Place,
 * call its activation by hand and then look at the cell and the removal count. The lamps share one
 * colour cycle held by the StandColorControl singleton, which outlives a test and so has to be
 * reset around its use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "pieces/PieceFactory.h"
#include "pieces/SimpleCandies.h"
#include "tests/board/LiveBoardTestSupport.h"

namespace {

using liveboard::LiveBoardTest;
constexpr ColorType kRed = ColorType::ColorType_Red;
constexpr ColorType kGreen = ColorType::ColorType_Green;
constexpr ColorType kYellow = ColorType::ColorType_Yellow;
constexpr ColorType kBlue = ColorType::ColorType_Blue;

class LampCycleTest : public ::testing::Test {
protected:
    // Reset on both sides: before, so that no cycle from an earlier test leaks in, and after, so
    // that this one leaves nothing behind.
    LampCycleTest() { StandColorControl::ResetForTests(); }
    ~LampCycleTest() override { StandColorControl::ResetForTests(); }
    static StandColorControl& control() { return *StandColorControl::GetInstance(); }
};

TEST_F(LampCycleTest, TheCycleTakesTheGeneratableColoursInLampOrder) {
    // FindColor turns candy keys into colours, Sort puts them in lamp order and SetColors stores
    // them. The keys come in as blue, green, red and end up as red, green, blue.
    control().SetColors(StandColorControl::Sort(control().FindColor({116, 111, 113})));
    EXPECT_EQ(control().GetColors(), (std::vector<ColorType>{kRed, kGreen, kBlue}));
    // Colours already in the cycle are not found again.
    EXPECT_TRUE(control().FindColor({111, 116}).empty());
    // An uncoloured plain key adds None, which stays behind the known colours; other groups
    // are not colours of the cycle.
    control().SetColors({});
    // The cycle was emptied first because FindColor leaves out colours it already holds; red,
    // green and blue would otherwise be missing from this result.
    control().SetColors(StandColorControl::Sort(control().FindColor({116, 110, 111, 113, 142, 165})));
    EXPECT_EQ(control().GetColors(), (std::vector<ColorType>{kRed, ColorType::ColorType_Yellow, kGreen, kBlue,
                                                             ColorType::ColorType_None}));
}

TEST_F(LampCycleTest, TheNextColourFollowsTheCycleAndWraps) {
    control().SetColors({kRed, kYellow, kBlue});
    EXPECT_EQ(control().NextColorType(0, kRed), kYellow);
    EXPECT_EQ(control().NextColorType(0, kYellow), kBlue);
    // Blue is the last entry, so the search wraps round to the first.
    EXPECT_EQ(control().NextColorType(0, kBlue), kRed);
    EXPECT_EQ(control().NextColorType(0, kGreen), kGreen) << "a colour outside the cycle stays";
    // Red is in the cycle, yet with 6 as the first argument the answer is None: the cycle is not
    // used for that value.
    EXPECT_EQ(control().NextColorType(6, kRed), ColorType::ColorType_None);
    control().SetColors({});
    // With an empty cycle there is nothing to follow, so the colour comes back unchanged.
    EXPECT_EQ(control().NextColorType(0, kRed), kRed);
}

GenerateCandyData Data(CandyType type, ColorType color, int row, int column) {
    GenerateCandyData data;
    // SetData takes the column before the row, the reverse of this helper's own parameters.
    data.SetData(type, color, column, row);
    return data;
}

// Puts a piece of the kind in place of the board's piece at the cell.
Candy* Place(StageManager* manager, PhaseState* board, CandyType type, ColorType color, int row, int column) {
    // The old piece has to leave before the new one appears in the cell. Pointers to the old piece
    // must not be used after this call.
    manager->RemoveCandy(board->GetCandy(row, column), false, false, 0, true, false);
    return manager->AppearCandy(0, row, column, Data(type, color, row, column), false);
}

TEST_F(LiveBoardTest, ALampChangesColourAtTheEndOfATurnUnlessHitAndLeavesOnActivation) {
    PhaseState* board = BuildDrawn({"111"});
    board->MakeEnableColumnCount();
    StandColorControl::GetInstance()->SetColors({kRed, kYellow, kBlue});
    auto* lamp =
        dynamic_cast<StandColorCandy*>(Place(manager, board, CandyType::CandyType_StandColor, kRed, 1, 0));
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetSkinName(), "03");
    EXPECT_TRUE(lamp->GetColorImpactAndUnLock());
    // One end of turn moves the lamp one place along the cycle, from red to yellow, and the skin
    // follows from 03 to 05.
    lamp->CandyActiveAtEndTrun();
    EXPECT_EQ(lamp->GetColorType(), kYellow);
    EXPECT_EQ(lamp->GetSkinName(), "05");
    EXPECT_EQ(lamp->GetAnimationName(), "change");
    // Marks the lamp as hit in the current turn. Without this the next call would move it on to
    // blue.
    lamp->RecordActivateTurn();
    lamp->CandyActiveAtEndTrun();
    EXPECT_EQ(lamp->GetColorType(), kYellow) << "a lamp hit this turn keeps its colour";

    lamp->ActivateCandy(nullptr);
    EXPECT_EQ(board->GetCandy(1, 0), nullptr);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCount(static_cast<CandyType>(125)), 1);
    // This fixture is not LampCycleTest, so the cycle set above is cleared by hand.
    StandColorControl::ResetForTests();
}

TEST_F(LiveBoardTest, AGlassCupIsFilledByOneColourAndEmptiedBySameColour) {
    PhaseState* board = BuildDrawn({"111"});
    board->MakeEnableColumnCount();
    auto* cup = dynamic_cast<GlassCupCandy*>(
        Place(manager, board, CandyType::CandyType_GlassCup, ColorType::ColorType_None, 1, 0));
    ASSERT_NE(cup, nullptr);
    EXPECT_TRUE(cup->IsActivateChain());
    // The first colour only fills the cup, which keeps its cell and remembers red for the hits
    // that follow.
    cup->ActivateColor(kRed, -1);
    EXPECT_EQ(cup->GetChangeColor(), kRed);
    EXPECT_EQ(cup->GetSkinName(), "03");
    cup->ActivateColor(kBlue, -1);
    EXPECT_EQ(board->GetCandy(1, 0), cup) << "another colour leaves it";
    // The cup empties on a match with the colour it holds, so after the ignored blue a second red
    // removes it.
    cup->ActivateColor(kRed, -1);
    EXPECT_EQ(board->GetCandy(1, 0), nullptr);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCount(CandyType::CandyType_GlassCup), 1);
}

TEST_F(LiveBoardTest, ASpecialsHitFillsAnEmptyCupWithAGeneratableColour) {
    PhaseState* board = BuildDrawn({"111"});
    board->MakeEnableColumnCount();
    auto* cup = dynamic_cast<GlassCupCandy*>(
        Place(manager, board, CandyType::CandyType_GlassCup, ColorType::ColorType_None, 0, 0));
    ASSERT_NE(cup, nullptr);
    // A hit through ActivateCandy brings no colour, so the cup picks one itself. The check accepts
    // each of the three colours the board can generate, as the pick is not fixed.
    cup->ActivateCandy(nullptr);
    const ColorType filled = cup->GetChangeColor();
    EXPECT_TRUE(filled == kGreen || filled == ColorType::ColorType_Purple || filled == kRed)
        << static_cast<int>(filled);
    // Once filled, this kind of hit needs no matching colour to empty the cup.
    cup->ActivateCandy(nullptr);
    EXPECT_EQ(board->GetCandy(0, 0), nullptr) << "the second hit empties it";
}

TEST_F(LiveBoardTest, ATwiceBlockBreaksAfterItsAnimationAndABarrelOpensAtOnce) {
    PhaseState* board = BuildDrawn({"111"});
    board->MakeEnableColumnCount();
    Candy* twice = Place(manager, board, CandyType::CandyType_Twice, ColorType::ColorType_None, 0, 0);
    ASSERT_NE(dynamic_cast<TwiceCandy*>(twice), nullptr);
    EXPECT_FALSE(twice->IsActivateChain());
    twice->ActivateCandy(nullptr);
    // The block registers with the manager while its animation plays and keeps its cell until the
    // end, so the board knows that it has to wait.
    EXPECT_TRUE(manager->IsActivityCandys(twice));
    EXPECT_EQ(board->GetCandy(0, 0), twice);
    // At most 80 frames, or 1.6 s. The loop stops as soon as the cell is empty.
    for (int frame = 0; frame < 80 && board->GetCandy(0, 0); ++frame)
        world.Step();
    EXPECT_EQ(board->GetCandy(0, 0), nullptr);
    // Asks about the whole board without passing the block, which has left by now. A leftover
    // registration would keep the board waiting.
    EXPECT_FALSE(manager->IsActivityCandys());

    auto* barrel =
        dynamic_cast<ColorBoxCandy*>(Place(manager, board, CandyType::CandyType_ColorBox, kRed, 2, 0));
    ASSERT_NE(barrel, nullptr);
    EXPECT_TRUE(barrel->IsFixed());
    EXPECT_TRUE(barrel->IsMissionNotGo());
    EXPECT_EQ(barrel->GetSkinName(), "color_03");
    barrel->ActivateCandy(nullptr);
    // No frame is stepped between the hit and this check, so the barrel must go within the call
    // itself.
    EXPECT_EQ(board->GetCandy(2, 0), nullptr);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCount(static_cast<CandyType>(203)), 1);
}

TEST_F(LiveBoardTest, TheFixedBlockAndTheFillerHoldTheirCells) {
    PhaseState* board = BuildDrawn({"FH1"});
    board->MakeEnableColumnCount();
    Candy* fixed = board->GetCandy(0, 0);
    Candy* filler = board->GetCandy(1, 0);
    ASSERT_NE(dynamic_cast<FixedCandy*>(fixed), nullptr);
    ASSERT_NE(dynamic_cast<NonVisibleCandy*>(filler), nullptr);
    EXPECT_EQ(dynamic_cast<FixedCandy*>(fixed)->GetSkinName(), "block_07");
    EXPECT_FALSE(fixed->IsDropable());
    EXPECT_FALSE(filler->IsVisible());
    // Passable but not visible: the filler occupies a cell without stopping other pieces from
    // moving through it.
    EXPECT_TRUE(filler->IsPassable());
    EXPECT_FALSE(filler->IsTargetForkBooster());
    fixed->ActionRemoveCandy(-1, true);
    filler->ActionRemoveCandy(-1, true);
    // The pointers are compared, so a piece that was removed and replaced by another of its kind
    // would be noticed too.
    EXPECT_EQ(board->GetCandy(0, 0), fixed);
    EXPECT_EQ(board->GetCandy(1, 0), filler);
}

}  // namespace
