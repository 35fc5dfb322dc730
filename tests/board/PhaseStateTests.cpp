#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LiveBoardTestSupport.h"
#include "board/CandyMatrix.h"
#include "board/IngameMidNode.h"
#include "core/GameObjectPool.h"
#include "core/ItemTypes.h"
#include "pieces/AnimationType.h"

namespace {

using liveboard::LiveBoardTest;

std::vector<std::string> Filled(int rows, int columns, char code = '1') {
    return std::vector<std::string>(static_cast<size_t>(columns),
                                    std::string(static_cast<size_t>(rows), code));
}

using Cells = std::vector<std::pair<int, int>>;

Cells CellsOf(const PhaseState::CandyQueue& queue) {
    Cells cells;
    for (const engine::Ref<Candy>& candy : queue)
        cells.emplace_back(candy->GetRow(), candy->GetColumn());
    return cells;
}

TEST_F(LiveBoardTest, APhaseIsFilledFromItsGeneratorTheSameWayForTheSameSeed) {
    PhaseState* board = Build(liveboard::FullGenerator(1, 9, 9, {111, 112, 113, 114, 115, 116}));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetCandyRowCount(), 9);
    EXPECT_EQ(board->GetCandyColumnCount(), 9);
    EXPECT_EQ(board->GetPhaseCandyCount(), 81);
    EXPECT_EQ(board->GetEnableColumnCount(), -1) << "the window waits for its first computation";
    EXPECT_EQ(board->GetEnableColumnMaxCount(), -1);
    for (int column = 0; column < 9; ++column) {
        for (int row = 0; row < 9; ++row) {
            const Candy* candy = board->GetCandy(row, column);
            ASSERT_NE(candy, nullptr) << row << "," << column;
            EXPECT_EQ(candy->GetCandyType(), CandyType::CandyType_Color);
            EXPECT_EQ(candy->GetRow(), row);
            EXPECT_EQ(candy->GetColumn(), column);
        }
    }
    const auto first = Codes(*board);

    // A new game with the world's source seeded again draws the same board.
    world.random().Seed(kSeed);
    PhaseState* again = Build(liveboard::FullGenerator(1, 9, 9, {111, 112, 113, 114, 115, 116}));
    EXPECT_EQ(Codes(*again), first);
}

TEST_F(LiveBoardTest, TheWindowEndsAtTheHighestFreeVisiblePiece) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // top column first
        int first;
        int end;
    };
    std::vector<std::string> tall = Filled(3, 20);
    std::vector<std::string> lowered = Filled(3, 20);
    lowered[0] = "FHP";  // column 19: fixed, hidden and pretzel pieces do not count
    std::vector<std::string> fixedOnly = Filled(3, 12, 'F');
    const std::vector<Case> cases = {
        {"20 columns, top piece in 19", tall, 11, 20},
        {"6 columns", Filled(3, 6), 0, 6},
        {"column 19 holds no free piece", lowered, 10, 19},
        {"no free piece at all", fixedOnly, 0, 9},
    };
    for (const Case& c : cases) {
        PhaseState* board = BuildDrawn(c.lines);
        ASSERT_NE(board, nullptr) << c.name;
        board->MakeEnableColumnCount();
        EXPECT_EQ(board->GetEnableColumnCount(), c.first) << c.name;
        EXPECT_EQ(board->GetEnableColumnMaxCount(), c.end) << c.name;
    }
    PhaseState* board = BuildDrawn(tall);
    board->MakeEnableColumnCount();
    board->RestoreEnableColumnCount();
    EXPECT_EQ(board->GetEnableColumnCount(), 12);
    EXPECT_EQ(board->GetEnableColumnMaxCount(), 20) << "never past the grid";
}

TEST_F(LiveBoardTest, NeighboursComeLeftRightAboveAndBelowOnlyInsideTheWindow) {
    // Window 11..19 on a full 5 x 20 board.
    PhaseState* board = BuildDrawn(Filled(5, 20));
    board->MakeEnableColumnCount();
    ASSERT_EQ(board->GetEnableColumnCount(), 11);
    EXPECT_EQ(CellsOf(board->GetNearbyCandyQueue(2, 11)), (Cells{{1, 11}, {3, 11}, {2, 12}}));

    // The top column empty: window 10..18, and the cell below joins, last.
    std::vector<std::string> lower = Filled(5, 20);
    lower[0] = ".....";
    board = BuildDrawn(lower);
    board->MakeEnableColumnCount();
    ASSERT_EQ(board->GetEnableColumnCount(), 10);
    EXPECT_EQ(CellsOf(board->GetNearbyCandyQueue(2, 11)), (Cells{{1, 11}, {3, 11}, {2, 12}, {2, 10}}));
    // Empty and outside cells are skipped, never returned as null.
    EXPECT_EQ(CellsOf(board->GetNearbyCandyQueue(0, 18)), (Cells{{1, 18}, {0, 17}}));
    // The appending form adds to what the queue holds.
    PhaseState::CandyQueue queue = board->GetNearbyCandyQueue(4, 10);
    board->GetNearbyCandyQueue(0, 10, queue);
    EXPECT_EQ(CellsOf(queue), (Cells{{3, 10}, {4, 11}, {1, 10}, {0, 11}}));
}

TEST_F(LiveBoardTest, CellWritesStayInsideTheGridAndKeepTheirOwnPiece) {
    PhaseState* board = BuildDrawn({"12.", "345"});
    board->MakeEnableColumnCount();
    Candy* a = board->GetCandy(0, 0);
    Candy* b = board->GetCandy(1, 0);
    ASSERT_TRUE(a && b);

    // Outside cells read as empty and are never written.
    for (auto [row, column] : Cells{{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1000000, 1000000}}) {
        EXPECT_EQ(board->GetCandy(row, column), nullptr);
        EXPECT_FALSE(board->IsInCandyTile(row, column));
        EXPECT_FALSE(board->RemoveCandyPos(row, column, false, false));
        board->ReleaseCandyPos(row, column, -1);
        board->SetVirtualCandyPos(row, column, a);
    }
    EXPECT_EQ(board->GetCandy(0, 0), a) << "a write outside the grid left the piece where it was";
    EXPECT_FALSE(board->RemoveCandyPos(2, 1, false, false)) << "an empty cell";

    // A release names the piece it expects.
    board->ReleaseCandyPos(0, 0, b->GetIndex());
    EXPECT_EQ(board->GetCandy(0, 0), a);
    board->ReleaseCandyPos(0, 0, a->GetIndex());
    EXPECT_EQ(board->GetCandy(0, 0), nullptr);

    // A virtual move writes the target and frees the old cell only when it still holds the piece.
    board->SetVirtualCandyPos(2, 1, b);
    EXPECT_EQ(board->GetCandy(2, 1), b);
    EXPECT_EQ(board->GetCandy(1, 0), nullptr);
    EXPECT_EQ(b->GetRow(), 2);
    EXPECT_EQ(b->GetColumn(), 1);

    // A move leaves the target cell alone until the piece arrives.
    Candy* c = board->GetCandy(0, 1);
    board->SetCandyMove(0, 0, c, AnimationType::AnimationType_Slide);
    EXPECT_EQ(board->GetCandy(0, 0), nullptr);
    EXPECT_EQ(board->GetCandy(0, 1), nullptr) << "the source cell is released";

    // Removing a piece empties its cell.
    EXPECT_TRUE(board->RemoveCandyPos(1, 1, false, false));
    EXPECT_EQ(board->GetCandy(1, 1), nullptr);
}

TEST_F(LiveBoardTest, ListsWalkTheWindowColumnByColumn) {
    // Column 1 (top line) holds a pretzel and an iced candy; column 0 plain candies.
    PhaseState* board = BuildDrawn({"PI3", "123"});
    board->MakeEnableColumnCount();
    const auto cells = [](const PhaseState::CandyList& list) {
        Cells out;
        for (const engine::Ref<Candy>& candy : list)
            out.emplace_back(candy->GetRow(), candy->GetColumn());
        return out;
    };
    EXPECT_EQ(cells(board->GetEnableCandyList()), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(cells(board->GetEnableColorCandyList()), (Cells{{0, 0}, {1, 0}, {2, 0}, {2, 1}}))
        << "locked candies are left out";
    EXPECT_EQ(board->GetUsingCandyCount(113, false), 4) << "red: two plain, the pretzel one and the iced one";
    EXPECT_EQ(board->GetViewIceCount(), 1) << "the build counts iced pieces";
    EXPECT_EQ(board->GetCandyIndex(board->GetCandy(1, 1)->GetIndex()), board->GetCandy(1, 1));
    EXPECT_EQ(board->GetCandyIndex(-5), nullptr);
}

TEST_F(LiveBoardTest, FailedSearchesAnswerNotFoundNeverCellZero) {
    PhaseState* board = BuildDrawn({"...", "1.."});
    board->MakeEnableColumnCount();
    const ColorType red = ColorType::ColorType_Red;

    // The only piece is at (0, 0): a real answer equal to None, told apart from a failure.
    const CandyMatrix found =
        board->GetPossibleUsingStageItemMatrix(StageItemType::StageItemType_DestroyOneCandy, red);
    EXPECT_EQ(found, CandyMatrix(0, 0, 0));
    EXPECT_FALSE(found.IsNotFound());

    EXPECT_TRUE(
        board->GetPossibleUsingStageItemMatrix(StageItemType::StageItemType_Shuffle, red).IsNotFound());
    EXPECT_TRUE(
        board->GetPossibleUsingStageItemMatrix(StageItemType::StageItemType_Brush, ColorType::ColorType_Green)
            .IsNotFound())
        << "the only candy already has the brush's colour";
    EXPECT_TRUE(board->CalcMatrix({10.0f, 10.0f, 0.0f}).IsNotFound()) << "a phase without a node";

    // A ring search from a far-off cell never reads outside the grid.
    EXPECT_TRUE(
        board->GetPossibleUsingStageItemMatrix(500, -500, StageItemType::StageItemType_DestroyOneCandy, red)
            .IsNotFound());
}

TEST_F(LiveBoardTest, RecordsLargerThanTheBoardMakeNoPieceOutsideIt) {
    // A 5 x 5 generator table on a 3 x 2 phase: only the phase's cells get pieces.
    PhaseState* board = Build(liveboard::FullGenerator(1, 5, 5, {111}), 3, 2);
    EXPECT_EQ(board->GetPhaseCandyCount(), 6);
    EXPECT_EQ(GameObjectPool::GetInstance()->GetUsedComponents<Candy>().size(), 6u);

    // A board size past the bound makes no grid at all.
    board = Build(liveboard::FullGenerator(1, 1, 1, {111}), PhaseState::kMaxGridSize + 1, 3);
    EXPECT_FALSE(board->HasGrid());
    EXPECT_EQ(board->GetCandy(0, 0), nullptr);
    board->MakeEnableColumnCount();
    EXPECT_EQ(board->GetEnableColumnMaxCount(), 0);
}

TEST_F(LiveBoardTest, CellsAndWorldPositionsMapBothWaysThroughThePhaseNode) {
    PhaseState* board = BuildDrawn(Filled(4, 12));
    board->MakeEnableColumnCount();  // window 3..11
    IngameMidNode* node = IngameMidNode::BuildTemplate(nullptr);
    node->gameObject()->SetLocalPosition({100.0f, -50.0f, 0.0f});
    node->gameObject()->SetLocalScale({0.5f, 0.5f, 1.0f});
    board->SetIngameMidNode(node);

    const engine::Vector3 centre = board->CandyWorldPosition(2, 5);
    EXPECT_FLOAT_EQ(centre.x, 100.0f + (2 * 66 + 33) * 0.5f);
    EXPECT_FLOAT_EQ(centre.y, -50.0f + (5 * 70 + 35) * 0.5f);
    EXPECT_EQ(board->CalcMatrix(centre), CandyMatrix(2, 5, 0));

    // Points off the board are held in the window's columns and the grid's rows.
    EXPECT_EQ(board->CalcMatrix({-1.0e9f, -1.0e9f, 0.0f}), CandyMatrix(0, 3, 0));
    EXPECT_EQ(board->CalcMatrix({1.0e9f, 1.0e9f, 0.0f}), CandyMatrix(3, 11, 0));
    EXPECT_EQ(board->CalcMatrix(board->CandyWorldPosition(1, 0)), CandyMatrix(1, 3, 0)) << "below the window";

    // Positions of cells outside the grid are still given.
    EXPECT_FLOAT_EQ(board->CandyWorldPosition(-1, 20).y, -50.0f + (20 * 70 + 35) * 0.5f);
}

TEST_F(LiveBoardTest, ClearHandsEveryPieceBack) {
    PhaseState* board = BuildDrawn(Filled(3, 3));
    const engine::Ref<Candy> piece(board->GetCandy(1, 1));
    board->Clear();
    EXPECT_FALSE(board->HasGrid());
    EXPECT_EQ(board->GetCandy(1, 1), nullptr);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->GetIndex(), -1) << "back in the pool";
    board->Clear();  // a cleared board stays cleared
}

}  // namespace
