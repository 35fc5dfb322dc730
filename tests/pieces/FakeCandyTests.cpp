/*
 * Exercises the pooled copies of board pieces that fly over the board, from being handed out to
 * going back to the pool. A copy is filled either from a record or piece it imitates, or by
 * carrying a real board piece along, and it stays listed with the stage manager until its flight
 * finishes. Finishing drops the listing, returns the shown piece and then runs the callback; the
 * manager's last-updated and last-moved flags come on again once no copy is listed. The last test
 * needs no board and samples the random flight time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/GameObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "pieces/Candy.h"
#include "pieces/FakeCandy.h"
#include "tests/board/LiveBoardTestSupport.h"

namespace {

using liveboard::LiveBoardTest;

class FakeCandyTest : public LiveBoardTest {
protected:
    PhaseState* board = nullptr;

    // A cell is addressed by its place across first, then by its line: (1, 1) is the blue 2 and
    // (2, 1) the green 3 at the right end of the middle line. A fatal failure here makes gtest
    // skip the test body, so the tests use the board without checking it again.
    void SetUp() override {
        // Reds at the bottom left, a blue and a green beside them.
        board = BuildDrawn({
            "111",
            "123",
            "111",
        });
        ASSERT_NE(board, nullptr);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Step();
    }
};

TEST_F(FakeCandyTest, MadeCopiesAreNumberedAndListedUntilTheirFlightEnds) {
    FakeCandy* first = FakeCandy::MakeFakeCandy();
    FakeCandy* second = FakeCandy::MakeFakeCandy();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->GetIndex(), first->GetIndex() + 1);
    EXPECT_EQ(manager->GetFakeCandyCount(), 2);
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());

    // Both flags are cleared by hand, so finding them true later proves that the last finishing
    // copy set them.
    manager->SetLastUpdated(false);
    manager->SetLastMoved(false);
    first->FinishFakeAnimation();
    // One of two finished: the board still waits.
    EXPECT_EQ(manager->GetFakeCandyCount(), 1);
    EXPECT_FALSE(manager->IsLastUpdated());
    EXPECT_FALSE(first->gameObject()->activeSelf());

    second->FinishFakeAnimation();
    EXPECT_FALSE(manager->IsFakeCandy());
    EXPECT_TRUE(manager->IsLastUpdated());
    EXPECT_TRUE(manager->IsLastMoved());

    // The pool hands the waiting copy out again rather than making a third.
    FakeCandy* again = FakeCandy::MakeFakeCandy();
    EXPECT_TRUE(again == first || again == second);
    // Three calls have been made, but two copies went back, so only the one just handed out counts
    // as in use.
    EXPECT_EQ(GameObjectPool::GetInstance()->GetUserCount(FakeCandy::kPoolKey), 1);
}

TEST_F(FakeCandyTest, CopyDataKeepsAShownPieceOfTheSameKindAndSwapsOtherKinds) {
    FakeCandy* copy = FakeCandy::MakeFakeCandy();
    ASSERT_NE(copy, nullptr);
    Candy* red = board->GetCandy(0, 0);
    Candy* otherRed = board->GetCandy(2, 2);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(otherRed, nullptr);

    copy->CopyData(red);
    Candy* shown = copy->GetCandy();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, red);
    EXPECT_EQ(shown->GetCandyType(), CandyType::CandyType_Color);
    EXPECT_EQ(shown->GetColorType(), red->GetColorType());
    EXPECT_EQ(shown->gameObject()->parent(), copy->gameObject());
    EXPECT_FALSE(shown->IsTouchEnabled());
    EXPECT_EQ(copy->GetRow(), 0);
    EXPECT_EQ(copy->GetColumn(), 0);
    EXPECT_TRUE(copy->IsUsingFakeCandy());
    // The real piece stays on its cell.
    EXPECT_EQ(board->GetCandy(0, 0), red);

    // The other red differs only in its cell, so the same pointer must come back: the shown piece
    // is kept, not swapped for an equal one.
    copy->CopyData(otherRed);
    EXPECT_EQ(copy->GetCandy(), shown);

    // A record of another kind returns the first shown piece to its pool.
    GenerateCandyData twice;
    // SetData takes the column before the row, so 3, 4 reads back below as row 4, column 3.
    twice.SetData(CandyType::CandyType_Twice, ColorType::ColorType_None, 3, 4);
    copy->CopyData(twice);
    ASSERT_NE(copy->GetCandy(), nullptr);
    EXPECT_EQ(copy->GetCandy()->GetCandyType(), CandyType::CandyType_Twice);
    EXPECT_FALSE(shown->gameObject()->activeSelf());
    EXPECT_EQ(copy->GetRow(), 4);
    EXPECT_EQ(copy->GetColumn(), 3);
}

TEST_F(FakeCandyTest, AnIceOnlyRecordShowsTheOverlayAndNoPiece) {
    FakeCandy* copy = FakeCandy::MakeFakeCandy();
    ASSERT_NE(copy, nullptr);
    copy->CopyData(board->GetCandy(0, 0));
    ASSERT_NE(copy->GetCandy(), nullptr);

    // Kind and colour keep their defaults, so the record counts as empty although it carries two
    // layers of ice.
    GenerateCandyData ice;
    ice.row = 1;
    ice.column = 2;
    ice.iceCount = 2;
    copy->CopyData(ice);
    EXPECT_EQ(copy->GetCandy(), nullptr);
    EXPECT_TRUE(copy->IsIceOverlayShown());
    EXPECT_EQ(copy->GetIceOverlayCount(), 2);
    const GenerateCandyData back = copy->GetGenerateData();
    EXPECT_EQ(back.iceCount, 2);
    EXPECT_EQ(back.row, 1);
    EXPECT_EQ(back.column, 2);
    EXPECT_TRUE(back.IsEmpty());

    // Back in the pool the overlay is hidden, and a later piece record does not show it.
    copy->FinishFakeAnimation();
    EXPECT_FALSE(copy->IsIceOverlayShown());
}

// Unlike CopyData, which shows a piece of its own and leaves the board's alone, CopyCandy
// reparents the very piece it is given.
TEST_F(FakeCandyTest, CopyCandyTakesTheBoardPieceAlongAndReturnsItWithTheCopy) {
    FakeCandy* copy = FakeCandy::MakeFakeCandy();
    ASSERT_NE(copy, nullptr);
    Candy* blue = board->GetCandy(1, 1);
    ASSERT_NE(blue, nullptr);
    // Read before the copy takes the piece, since afterwards the piece moves with its new parent.
    const engine::Vector3 where = blue->gameObject()->position();

    copy->CopyCandy(blue);
    EXPECT_EQ(copy->GetCandy(), blue);
    EXPECT_EQ(blue->gameObject()->parent(), copy->gameObject());
    EXPECT_FALSE(blue->IsTouchEnabled());
    EXPECT_FLOAT_EQ(copy->gameObject()->position().x, where.x);
    EXPECT_FLOAT_EQ(copy->gameObject()->position().y, where.y);
    EXPECT_EQ(copy->GetColorType(), blue->GetColorType());

    // The reset reaches the carried piece too, so neither still names the cell it came from.
    copy->ResetRowColumn();
    EXPECT_EQ(copy->GetRow(), -10000);
    EXPECT_EQ(blue->GetRow(), -10000);

    copy->FinishFakeAnimation();
    EXPECT_EQ(copy->GetCandy(), nullptr);
    EXPECT_FALSE(blue->gameObject()->activeSelf());
    // CopyCandy switched touch off; it has to be on again before the pool hands this piece to
    // another user.
    EXPECT_TRUE(blue->IsTouchEnabled());
}

TEST_F(FakeCandyTest, TheFinishCallbackReadsTheCopiedDataAndMayFlyTheCopyAgain) {
    FakeCandy* copy = FakeCandy::MakeFakeCandy();
    ASSERT_NE(copy, nullptr);
    Candy* green = board->GetCandy(2, 1);
    ASSERT_NE(green, nullptr);
    copy->CopyData(green);

    int calls = 0;
    FakeCandy* reused = nullptr;
    // By the time this runs the piece is returned and the copy unlisted and back in the pool, yet
    // the copied colour and kind can still be read.
    copy->SetFakeFinishAnimation([&](FakeCandy* done) {
        ++calls;
        EXPECT_EQ(done->GetCandy(), nullptr);
        EXPECT_EQ(done->GetColorType(), green->GetColorType());
        EXPECT_EQ(done->GetCandyType(), CandyType::CandyType_Color);
        EXPECT_FALSE(manager->IsFakeCandy());
        // Start a new flight with the copy straight from the pool.
        reused = FakeCandy::MakeFakeCandy();
        reused->CopyData(green);
        reused->SetFakeFinishAnimation([&](FakeCandy*) { ++calls; });
    });
    copy->FinishFakeAnimation();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(reused, copy);
    // The new flight keeps its data, its listing and its own callback.
    EXPECT_TRUE(reused->IsUsingFakeCandy());
    // Finishing must do all its clearing before it calls back. Anything cleared afterwards would
    // wipe the flight the callback has just started on the same copy.
    EXPECT_TRUE(reused->HasFakeFinishAnimation());
    EXPECT_TRUE(manager->IsFakeCandy());
    // The inner callback was only stored during the first finish, so the count goes from 1 to 2
    // here.
    reused->FinishFakeAnimation();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(manager->IsFakeCandy());
}

TEST_F(FakeCandyTest, TheEatersDropEndsTheFlight) {
    FakeCandy* copy = FakeCandy::MakeFakeCandy();
    ASSERT_NE(copy, nullptr);
    copy->CopyData(board->GetCandy(0, 0));
    bool finished = false;
    copy->SetFakeFinishAnimation([&](FakeCandy*) { finished = true; });
    const float startY = copy->gameObject()->position().y;
    copy->DropCurveAnimation(1.0f);
    EXPECT_TRUE(copy->IsPlayingAnimation());
    Step(10);
    // Checked part of the way through, while the copy is still flying; the callback is expected by
    // the thirtieth frame.
    EXPECT_LT(copy->gameObject()->position().y, startY);
    Step(20);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(manager->IsFakeCandy());
}

TEST_F(FakeCandyTest, ClearingTheStageReturnsCopiesWithoutTheirCallbacks) {
    FakeCandy* copy = FakeCandy::MakeFakeCandy();
    ASSERT_NE(copy, nullptr);
    bool called = false;
    copy->SetFakeFinishAnimation([&](FakeCandy*) { called = true; });
    // Clearing drops the flights instead of finishing them, so no callback runs against a stage
    // being taken down.
    manager->ClearUINodeLink();
    EXPECT_FALSE(called);
    EXPECT_FALSE(manager->IsFakeCandy());
    EXPECT_FALSE(copy->gameObject()->activeSelf());
}

TEST(FakeCandyTime, FlightTimesStayBetweenSixAndEightTenths) {
    engine::World world{engine::WorldOptions{true, 0.02f, 99}};
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float t = FakeCandy::GetFakeMoveTime();
        // Both start values lie outside the expected range, so the first draw replaces them.
        low = std::min(low, t);
        high = std::max(high, t);
    }
    EXPECT_GE(low, 0.6f);
    EXPECT_LE(high, 0.8f);
    // The limits above would also pass for a constant 0.7; these two demand a real spread, with
    // draws within 0.02 of each end.
    EXPECT_LT(low, 0.62f);
    EXPECT_GT(high, 0.78f);
}

}  // namespace
