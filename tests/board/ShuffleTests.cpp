/*
 * Plays drawn boards that offer no move and checks how the game gets out of that state. An
 * auto-generating board is shuffled, or recoloured if no two colours match, and fails when no
 * plain pieces touch; the other generator kinds end with a reserved failure reason. Stages start
 * unsettled, and the tests then advance frame by frame so that passing states can be caught.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "missions/TimeLimitInfo.h"

namespace {

using mechanics::GameState;
using mechanics::MechanicsTest;

constexpr int kQuantity = 0;
constexpr int kAuto = 1;
constexpr int kNone = 2;

class ShuffleTest : public MechanicsTest {
protected:
    // Sets the drawn stage up without letting it settle.
    PhaseState* Start(const std::vector<std::string>& lines, int kind = kAuto,
                      std::unique_ptr<LimitInfo> limit = mechanics::MoveLimit(30)) {
        // The limit's ownership passes to the stage, so each start needs a fresh one. A score goal
        // of 1000000 keeps a win from ending these short runs first.
        return PlayWith(liveboard::DrawnGenerator(kind, lines, {111, 112, 113}), std::move(limit),
                        mechanics::ScoreGoal(1000000), false);
    }

    bool HasPair() {
        for (const auto& ref : board()->GetEnableColorCandyList())
            if (manager->CheckCanPressedActionable(ref.get(), 0)) return true;
        return false;
    }

    // The unlocked plain candies of the whole board.
    std::multiset<int> PlainCodes() {
        // Keeps duplicates but not positions, so two readings are equal after a pure rearrangement
        // and differ once a piece changes colour.
        std::multiset<int> codes;
        for (const auto& ref : board()->GetCandyList())
            if (ref->GetCandyType() == CandyType::CandyType_Color && !ref->IsLockState())
                codes.insert(MissionKey::Make(ref->GetCandyType(), ref->GetColorType()));
        return codes;
    }

    bool RunUntilState(GameState state, int bound = 200) {
        // The state is tested before each frame, so a state already reached costs no frame and the
        // loop stops on the frame that enters it. The bound turns a state that never comes into a
        // false result instead of a hang.
        for (int frame = 0; frame < bound && manager->GetGameState() != state; ++frame)
            Frame();
        return manager->GetGameState() == state;
    }
};

TEST_F(ShuffleTest, APairIsMadeByMovingAndLockedPiecesKeepTheirCells) {
    // The two greens are apart; the fixed block and the iced red stay where they are.
    ASSERT_NE(Start({"45I",  //
                     "1F1"}),
              nullptr);
    const engine::Ref<Candy> anchor(board()->GetCandy(0, 0));
    const engine::Ref<Candy> fixed(board()->GetCandy(1, 0));
    const engine::Ref<Candy> iced(board()->GetCandy(2, 1));
    const std::multiset<int> before = PlainCodes();

    // Waited for separately, since running straight to idle would pass through the shuffle state
    // unseen.
    ASSERT_TRUE(RunUntilState(GameState::ShuffleColorCandy));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(PlainCodes(), before);
    // The only green with a plain neighbour keeps its cell; the other lands beside it.
    EXPECT_EQ(board()->GetCandy(0, 0), anchor.get());
    // The greens start at (0, 0) and (2, 0). The second touches only the fixed block and the iced
    // red, so no pair can form there; the first has a plain neighbour at (0, 1), and that cell
    // receives the other green.
    EXPECT_EQ(Code(0, 1), 111);
    EXPECT_EQ(board()->GetCandy(1, 0), fixed.get());
    EXPECT_EQ(board()->GetCandy(2, 1), iced.get());
    EXPECT_EQ(iced->GetIceCount(), 1);
    EXPECT_EQ(Turns(), 0);
}

TEST_F(ShuffleTest, WithAllColoursDifferentOnePieceTakesItsNeighboursColour) {
    ASSERT_NE(Start({"34",  //
                     "12"}),
              nullptr);
    ASSERT_TRUE(RunUntilState(GameState::ShuffleColorCandy));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(HasPair());
    const std::multiset<int> codes = PlainCodes();
    // Four different colours cannot pair by moving alone. Recolouring one piece leaves 3 distinct
    // codes among the four.
    EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), 3u);
}

TEST_F(ShuffleTest, ABoardWithoutPlainNeighboursFailsAfterASecond) {
    ASSERT_NE(Start({"1F2"}), nullptr);
    ASSERT_TRUE(RunUntilState(GameState::MissionFailActing));
    EXPECT_EQ(manager->GetReservedFinishGame(), ReservedFinishType::FailedUserCancel);
    // The failure acting starts one second later.
    for (int frame = 0; frame < 45; ++frame)
        Frame();
    EXPECT_EQ(manager->GetGameState(), GameState::MissionFailActing);
    EXPECT_TRUE(RunUntilState(GameState::Finished, 30));
}

TEST_F(ShuffleTest, BoardsThatCannotRefillEndWhenNoMoveIsLeft) {
    struct Case {
        const char* name;
        int kind;
        // A function rather than a limit object: the braced list below copies its elements, and a
        // unique_ptr member cannot be copied.
        std::unique_ptr<LimitInfo> (*limit)();
        ReservedFinishType expected;
        int turns;
    };
    const std::vector<Case> cases = {
        {"no generation", kNone, [] { return mechanics::MoveLimit(30); },
         ReservedFinishType::FailedOutOfControl, 0},
        // Moves drain one a settle pass until the limit fails the stage.
        {"quantity with a move limit", kQuantity, [] { return mechanics::MoveLimit(5); },
         ReservedFinishType::FailedTurnOver, 5},
        // Without a move limit draining would never end.
        {"quantity without a limit", kQuantity, [] { return std::unique_ptr<LimitInfo>(); },
         ReservedFinishType::FailedOutOfControl, 0},
        {"quantity with a time limit", kQuantity,
         [] {
             auto limit = std::make_unique<TimeLimitInfo>();
             limit->_goalTime = 60;
             // Converted to the base pointer explicitly, because the lambda must return exactly
             // the type named in the function pointer.
             return std::unique_ptr<LimitInfo>(std::move(limit));
         },
         ReservedFinishType::FailedOutOfControl, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_NE(Start({"34", "12"}, test.kind, test.limit()), nullptr);
        // Stops at the first reserved reason. If none comes within 100 frames, the comparison
        // below fails showing FinishNone.
        for (int frame = 0; frame < 100 && manager->GetReservedFinishGame() == ReservedFinishType::FinishNone;
             ++frame)
            Frame();
        EXPECT_EQ(manager->GetReservedFinishGame(), test.expected);
        EXPECT_EQ(Turns(), test.turns);
    }
}

}  // namespace
