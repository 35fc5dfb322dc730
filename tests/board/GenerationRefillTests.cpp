/*
 * Plays the automatic refill on a live board: a test builds a phase, opens the window of enabled
 * columns, removes pieces, counts a turn and asks the generator to drop new ones. New pieces are
 * recognised in the object pool as those that no board cell holds yet. The tests cover when a
 * refill happens, which rows and cells get pieces, and what the drop queries answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveBoardTestSupport.h"
#include "board/CandyGeneratorAuto.h"
#include "core/GameObjectPool.h"
#include "core/IngameConstData.h"

namespace {

using liveboard::LiveBoardTest;

// Pieces made but standing in no cell of the board (the generator's new pieces), by row.
std::vector<const Candy*> NewPiecesOfRow(const PhaseState& board, int row) {
    std::vector<const Candy*> pieces;
    for (const Candy* candy : GameObjectPool::GetInstance()->GetUsedComponents<Candy>()) {
        // A negative index marks a pooled piece that is not in play, so it is passed over before
        // its row is compared.
        if (candy->GetIndex() < 0 || candy->GetRow() != row) continue;
        // A piece that its own cell points back to is already on the board. A new piece has a
        // position, but the cell there does not hold it yet.
        if (board.GetCandy(candy->GetRow(), candy->GetColumn()) == candy) continue;
        pieces.push_back(candy);
    }
    return pieces;
}

TEST_F(LiveBoardTest, TheAutomaticGeneratorRefillsEmptyCellsAfterTheFirstMove) {
    PhaseState* board = Build(liveboard::FullGenerator(1, 9, 9, {111, 112, 113}));
    board->MakeEnableColumnCount();
    CandyGenerator* generator = manager->GetCurPhaseInfo()->_pCandyGenerator.get();
    ASSERT_EQ(generator->GetGenerateType(), GenerateTag::REGEN_AUTO);

    // Row 4 loses its top three pieces.
    for (int column = 6; column < 9; ++column)
        board->RemoveCandyPos(4, column, false, false);
    EXPECT_EQ(CandyGenerator::GetDropPossibleCount(*board), 3);

    EXPECT_FALSE(generator->CheckDropGenerate()) << "nothing before the first move";
    EXPECT_TRUE(NewPiecesOfRow(*board, 4).empty());

    manager->GetStageState().AddTurn(1);
    // The same board with the same gaps now refills, so the turn count alone made the difference.
    ASSERT_TRUE(generator->CheckDropGenerate());
    const std::vector<const Candy*> made = NewPiecesOfRow(*board, 4);
    ASSERT_EQ(made.size(), 3u) << "one piece per free cell of the row";
    for (const Candy* candy : made) {
        EXPECT_EQ(candy->GetCandyType(), CandyType::CandyType_Color);
        // The drop rows draw from keys 111 to 113, which are colours 1 to 3.
        EXPECT_GE(static_cast<int>(candy->GetColorType()), 1);
        EXPECT_LE(static_cast<int>(candy->GetColorType()), 3);
    }
    for (int row = 0; row < 9; ++row) {
        if (row == 4) continue;
        EXPECT_TRUE(NewPiecesOfRow(*board, row).empty()) << "row " << row << " is full";
    }
}

TEST_F(LiveBoardTest, OtherGeneratorKindsAndPhasesWithWormholesAreNotRefilled) {
    PhaseState* board = Build(liveboard::FullGenerator(2, 4, 4, {111}));
    board->MakeEnableColumnCount();
    board->RemoveCandyPos(0, 3, false, false);
    manager->GetStageState().AddTurn(1);
    EXPECT_FALSE(manager->GetCurPhaseInfo()->_pCandyGenerator->CheckDropGenerate()) << "REGEN_NONE";

    // Kind 1 would refill this gap, so the wormhole added next is the only reason left for a
    // refusal.
    board = Build(liveboard::FullGenerator(1, 4, 4, {111}));
    manager->GetCurPhaseInfo()->_wormholeVec.push_back(Wormhole{CandyMatrix(0, 0), CandyMatrix(1, 3)});
    board->MakeEnableColumnCount();
    board->RemoveCandyPos(0, 3, false, false);
    // A turn is counted again so that a missing first move cannot explain the result.
    manager->GetStageState().AddTurn(1);
    EXPECT_FALSE(manager->GetCurPhaseInfo()->_pCandyGenerator->CheckDropGenerate())
        << "a phase with wormholes";
}

TEST_F(LiveBoardTest, ARowOfFixedCellsNeverReceivesPieces) {
    // Row 0 is fixed down to the bottom; row 1 is free at the top.
    auto generator = liveboard::DrawnGenerator(1, {"F.", "F3", "F3"}, {111});
    // Checked before Build, which takes ownership of the generator.
    EXPECT_FALSE(generator->GetDropInfo(0)->isPossibleGenerate);
    EXPECT_TRUE(generator->GetDropInfo(1)->isPossibleGenerate);
    PhaseState* board = Build(std::move(generator));
    board->MakeEnableColumnCount();
    manager->GetStageState().AddTurn(1);
    ASSERT_TRUE(manager->GetCurPhaseInfo()->_pCandyGenerator->CheckDropGenerate());
    EXPECT_TRUE(NewPiecesOfRow(*board, 0).empty());
    // Row 1 has a single gap, its top cell at column 2, so one piece is made.
    EXPECT_EQ(NewPiecesOfRow(*board, 1).size(), 1u);
}

TEST_F(LiveBoardTest, CellsAboveTheWindowAreNotRefilled) {
    // Twelve columns whose top three have lost their pieces: the window is the bottom nine, and
    // pieces made for the cells above it could never enter (they would fall for ever).
    std::vector<std::string> lines(3, "...");
    lines.resize(12, "123");
    PhaseState* board = Build(liveboard::DrawnGenerator(1, lines, {111}));
    board->MakeEnableColumnCount();
    // The window covers columns 0 to 8, as its upper end 9 is exclusive; the empty columns 9 to 11
    // lie above it.
    ASSERT_EQ(board->GetEnableColumnCount(), 0);
    ASSERT_EQ(board->GetEnableColumnMaxCount(), 9);
    manager->GetStageState().AddTurn(1);
    CandyGenerator* generator = manager->GetCurPhaseInfo()->_pCandyGenerator.get();
    // Counts the whole pool, so a piece made for a cell above the window would show up wherever it
    // stood.
    const size_t pieces = GameObjectPool::GetInstance()->GetUsedComponents<Candy>().size();
    EXPECT_FALSE(generator->CheckDropGenerate());
    EXPECT_EQ(GameObjectPool::GetInstance()->GetUsedComponents<Candy>().size(), pieces);

    // A free cell in the window is refilled as ever.
    board->RemoveCandyPos(1, 8, false, false);
    // Counted again after the removal, so that the increase by one measures the new piece alone.
    const size_t left = GameObjectPool::GetInstance()->GetUsedComponents<Candy>().size();
    ASSERT_TRUE(generator->CheckDropGenerate());
    EXPECT_EQ(GameObjectPool::GetInstance()->GetUsedComponents<Candy>().size(), left + 1);
}

TEST_F(LiveBoardTest, DropQueriesAnswerNotFoundOnAFullBoard) {
    PhaseState* board = Build(liveboard::FullGenerator(1, 3, 3, {111}));
    board->MakeEnableColumnCount();
    engine::Random random(1);
    EXPECT_TRUE(CandyGenerator::GetRandomDropPossibleMatrix(*board, random).IsNotFound());
    EXPECT_TRUE(CandyGenerator::GetDropPossibleRescueMatrix(*board, {}, random).IsNotFound());
    // Opens columns 2 and 1 of row 1. No other row has room, so the random choice has one possible
    // result whatever the seed.
    board->RemoveCandyPos(1, 2, false, false);
    board->RemoveCandyPos(1, 1, false, false);
    EXPECT_EQ(CandyGenerator::GetRandomDropPossibleMatrix(*board, random), CandyMatrix(1, 1, 0))
        << "the lowest empty cell of the only row with room";
    // The rescue target at (1, 0) shares the row with the gap, so the query answers with the same
    // lowest empty cell.
    EXPECT_EQ(CandyGenerator::GetDropPossibleRescueMatrix(*board, {CandyMatrix(1, 0)}, random),
              CandyMatrix(1, 1, 0));
}

}  // namespace
