// The cat's walk over a board: what a tap on it starts (the run linking it to its goal), its
// route, the pieces it clears on the way, the jump onto its goal and how it leaves (counted for a
// goal that wants cats, else first set aside as a virtual piece), its facing, and its goal
// marker.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GenerateCandyData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "missions/RemoveFinishInfo.h"
#include "pieces/CatBalloonTip.h"
#include "pieces/CatCandy.h"
#include "pieces/CatGoalCandy.h"
#include "pieces/PathFinding.h"
#include "pieces/PieceFactory.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

std::unique_ptr<FinishInfo> CatGoal() {
    auto goal = std::make_unique<RemoveFinishInfo>();
    FinishRemoveCollect target;
    target.taeget = static_cast<int>(CandyType::CandyType_Cat);
    target.count = 1;
    goal->_finishRemoveCollectVec.push_back(target);
    return goal;
}

class CatTest : public blockers::BlockerBoardTest {
protected:
    void SetUp() override {
        BlockerBoardTest::SetUp();
        CatBalloonTip::_show = false;
    }

    // The bottom line: the cat at row 0, red candies at rows 1 to 3, its goal at row 4 (or the
    // line given, its goal at goalRow).
    void DrawWalk(std::unique_ptr<FinishInfo> goal = mechanics::ScoreGoal(1000000),
                  std::vector<std::string> lines = {"21112"}, int goalRow = 4) {
        ASSERT_NE(Draw(std::move(lines), {}, std::move(goal)), nullptr);
        cat = Place<CatCandy>(0, 0, CandyType::CandyType_Cat);
        Place<CatGoalCandy>(goalRow, 0, CandyType::CandyType_CatGoal);
    }

    // A piece of a kind without a template, put in place of the cell's piece.
    template <class T>
    T* Place(int row, int column, CandyType kind) {
        Candy* old = board()->GetCandy(row, column);
        engine::GameObject* container = old->gameObject()->parent();
        board()->ReleaseCandyPos(row, column);
        PieceFactory::ReturnCandy(old);
        engine::GameObject* object =
            engine::GameObject::Create("Candy" + std::to_string(static_cast<int>(kind)), container);
        T* piece = object->AddComponent<T>();
        piece->SetIndex(9000 + row * 10 + column);
        piece->SetPhaseStateIndex(board()->GetIndex());
        GenerateCandyData data;
        data.SetData(kind, ColorType::ColorType_None, column, row);
        piece->SetCandyData(data);
        board()->SetCandyPos(row, column, piece, AnimationType::AnimationType_None, false, true, false);
        return piece;
    }

    std::vector<Candy*> Reds() {
        return {board()->GetCandy(1, 0), board()->GetCandy(2, 0), board()->GetCandy(3, 0)};
    }
    std::string Playing() {
        const auto entry = cat->GetSkeletonAnimation()->state().GetCurrent(0);
        return entry ? entry->animationName() : "";
    }
    void Frames(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 50.0f + 0.5f); ++frame)
            Frame();
    }

    CatCandy* cat = nullptr;
};

TEST_F(CatTest, TheCatWalksItsRouteClearingThePiecesOnTheWayAndLeavesAtItsGoal) {
    DrawWalk();
    ASSERT_EQ(Code(0, 0), 23);
    cat->MoveCatAnimation(3, 0, Reds());
    ASSERT_EQ(cat->GetRoute().size(), 2u) << "the straight route keeps its ends";
    EXPECT_EQ(cat->GetRoute().back()._index, (Point{3, 0}));
    EXPECT_EQ(cat->GetPassCandies().size(), 3u);
    EXPECT_TRUE(cat->IsPlayingAnimation());
    EXPECT_EQ(cat->GetDepthType(), CandyDepth::Fly);

    // The first piece goes, counted, and the cat takes its cell and walks the route.
    cat->RemoveCandy(1, 0);
    EXPECT_EQ(Removed(111), 1);
    EXPECT_EQ(Code(1, 0), 23);
    EXPECT_EQ(Code(0, 0), 0);
    EXPECT_TRUE(cat->IsWalking());
    Frames(PathFinding::WalkSeconds(cat->GetRoute()) + 0.04f);
    EXPECT_FALSE(cat->IsWalking());
    EXPECT_NEAR(cat->gameObject()->position().x, board()->CandyWorldPosition(3, 0).x, 0.01f);
    EXPECT_EQ(Playing(), "move");
    EXPECT_EQ(cat->GetBalloonTip()->state(), BalloonTip::TipState::End);
    Frames(0.6f);
    EXPECT_EQ(Playing(), "idle") << "back to idle once the step ends";
    EXPECT_EQ(cat->GetBalloonTip()->state(), BalloonTip::TipState::Wating);

    cat->RemoveCandy(2, 0);
    cat->RemoveCandy(3, 0);
    cat->RemoveCandy(3, 0);  // gone already: nothing
    EXPECT_EQ(Removed(111), 3);
    EXPECT_EQ(Code(3, 0), 23);
    Frames(1.0f);

    // The jump onto the goal: the goal goes, and with no goal counting cats the cat plays its
    // second finish, is set aside 0.3 s later and leaves when the finish ends.
    cat->ArriveGoalAnimation(4, 0);
    EXPECT_EQ(cat->GetSavedGoalRow(), 4);
    Frames(CatCandy::kGoalJumpTime + 0.02f);
    EXPECT_EQ(Code(4, 0), 0);
    EXPECT_EQ(Removed(24), 1);
    EXPECT_EQ(Playing(), "finish_2");
    EXPECT_NE(cat->GetEffect(), nullptr);
    EXPECT_FALSE(cat->IsNullCandy());
    Frames(CatCandy::kLeaveDelay + 0.02f);
    EXPECT_TRUE(cat->IsNullCandy());
    EXPECT_TRUE(manager->IsVirtualCandys());
    Frames(1.0f);
    EXPECT_EQ(Removed(23), 1);
    EXPECT_FALSE(manager->IsVirtualCandys());
    Settle();
}

TEST_F(CatTest, TheCatTakesATapWhileARunOfOneColourLinksItToAGoal) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int goalRow;
        int iced;  // a row of the bottom line given a layer of ice, or -1
        bool walks;
        size_t pieces;
    } cases[] = {
        {"a red run", {"21112"}, 4, -1, true, 3},
        {"around a corner", {"11111", "23132"}, 4, -1, true, 5},
        {"the goal beside the cat", {"22112"}, 1, -1, true, 0},
        {"a run broken by another colour", {"21212"}, 4, -1, false, 0},
        {"a run through an iced candy", {"21112"}, 4, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawWalk(mechanics::ScoreGoal(1000000), c.lines, c.goalRow);
        if (c.iced >= 0) board()->GetCandy(c.iced, 0)->IncreaseIce(1);
        CatCandy::CatWalk walk;
        EXPECT_EQ(cat->FindWalk(&walk), c.walks);
        EXPECT_EQ(cat->IsTouch(), c.walks);
        EXPECT_EQ(walk.pieces.size(), c.pieces);
        EXPECT_EQ(walk.goalRow, c.walks ? c.goalRow : -1);
        const int turns = Turns();
        Tap(0, 0);
        EXPECT_EQ(Turns(), turns + (c.walks ? 1 : 0)) << "a refused tap costs nothing";
        EXPECT_EQ(manager->IsActivityCandys(), c.walks) << "the walk holds the board";
        Settle();
        EXPECT_EQ(Removed(23), c.walks ? 1 : 0);
        EXPECT_EQ(Removed(24), c.walks ? 1 : 0);
    }
}

TEST_F(CatTest, ATapWalksTheCatAlongTheRunOntoItsGoalAndMeetsTheCatGoal) {
    // Blue candies above the bottom line; the red run is the shorter way.
    DrawWalk(CatGoal(), {"33333", "21112"});
    Tap(0, 0);
    // The run goes at once, in its order, and the cat stands in its last cell while it walks.
    EXPECT_EQ(Removed(111), 3);
    EXPECT_EQ(Code(3, 0), 23);
    EXPECT_TRUE(cat->IsWalking());
    EXPECT_FALSE(manager->IsTouchWaiting() && cat->IsTouch()) << "no second walk";
    // Nothing falls into the cleared run while the cat walks it.
    Frames(PathFinding::WalkSeconds(cat->GetRoute()) + 0.04f);
    EXPECT_EQ(Code(1, 0), 0);
    EXPECT_EQ(Playing(), "move");
    // After its step the cat jumps onto its goal, plays its full finish and is counted.
    Frames(0.5f + CatCandy::kGoalJumpTime + 0.04f);
    EXPECT_EQ(Removed(24), 1);
    EXPECT_EQ(Playing(), "finish_1");
    for (int frame = 0; frame < 600 && manager->GetGameState() == StageManager::GameState::Started; ++frame)
        Frame();
    EXPECT_EQ(Removed(23), 1);
    EXPECT_NE(manager->GetGameState(), StageManager::GameState::Started) << "the goal is met";
    EXPECT_EQ(Code(1, 0), 113) << "once the cat has left, the line above falls in";
}

TEST_F(CatTest, TheLastCatAGoalNeedsPlaysTheFirstFinishAndClearsTheStage) {
    DrawWalk(CatGoal());
    cat->MoveCatAnimation(3, 0, Reds());
    for (int row = 1; row <= 3; ++row)
        cat->RemoveCandy(row, 0);
    Frames(1.0f);
    cat->ArriveGoalAnimation(4, 0);
    Frames(CatCandy::kGoalJumpTime + 0.02f);
    EXPECT_EQ(Playing(), "finish_1");
    Frames(1.1f);
    EXPECT_FALSE(cat->IsNullCandy()) << "a goal piece is never set aside";
    EXPECT_EQ(Removed(23), 1);
    for (int frame = 0; frame < 600 && manager->GetGameState() == StageManager::GameState::Started; ++frame)
        Frame();
    EXPECT_NE(manager->GetGameState(), StageManager::GameState::Started) << "the goal is met";
}

TEST_F(CatTest, TheCatFacesTheWayItStepsAndTheGoalIsAFixedMarker) {
    DrawWalk();
    const struct {
        int from, to;
        float facing;
    } steps[] = {{2, 1, -1.0f}, {1, 1, -1.0f}, {1, 2, 1.0f}, {3, 3, 1.0f}};
    for (const auto& step : steps) {
        cat->SetCharRotate(step.from, step.to);
        EXPECT_EQ(cat->Facing(), step.facing) << step.from << " to " << step.to;
    }
    // A walk that ends on anything but a plain candy does not start.
    cat->MoveCatAnimation(4, 0, {});
    EXPECT_FALSE(cat->IsPlayingAnimation());

    const Candy* goal = board()->GetCandy(4, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->IsFixed());
    EXPECT_TRUE(goal->IsPassable());
    EXPECT_FALSE(goal->IsDestroyable());
    EXPECT_FALSE(goal->IsCanUsingIce());
    EXPECT_FALSE(cat->IsButterflyTarget());
    EXPECT_FALSE(cat->IsButterflyFind());
    board()->GetCandy(4, 0)->ActionRemoveCandy(-1, false);
    Settle();
    EXPECT_EQ(Code(4, 0), 24) << "hits leave the goal where it is";
}

}  // namespace
