/*
 * Checks how an octopus stores hits as charges and later fires them as shots that turn plain
 * candies into beach balls. The tests charge a piece by activating it directly, then ask the
 * end-of-turn manager to fire, and read the balls, the waiting count and the stage manager's
 * flags. A charge has to come before the firing call, and the board must settle before results are
 * read. Other tests follow a shot frame by frame through its flying copy, or ask the butterfly
 * rules for a target. With a beach-ball goal the octopuses share one allowance and sleep once it
 * is used up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/EndTurnActionManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "missions/RemoveFinishInfo.h"
#include "pieces/ButterflyControl.h"
#include "pieces/OctopusCandy.h"
#include "pieces/OctopusFakeCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

using blockers::Entry;

// The goal names code 130, the same code that Balls() counts. Its number is also the allowance the
// octopuses share, so it decides how many shots may turn into balls.
std::unique_ptr<FinishInfo> BallGoal(int count) {
    auto goal = std::make_unique<RemoveFinishInfo>();
    goal->_finishRemoveCollectVec = {FinishRemoveCollect{true, 130, count}};
    return goal;
}

class OctopusTest : public blockers::BlockerBoardTest {
protected:
    PhaseState* Draw(const std::vector<std::string>& lines, std::unique_ptr<FinishInfo> goal) {
        // Both letters are the same piece, code 73. The extra string "1" is what makes the second
        // one inverted.
        return BlockerBoardTest::Draw(lines, {{'o', Entry(73)}, {'i', Entry(73, {"1"})}}, std::move(goal));
    }
    // Null when the cell holds another piece or nothing, so the tests assert the result before
    // they use it.
    OctopusCandy* Octopus(int row, int column) {
        return dynamic_cast<OctopusCandy*>(board()->GetCandy(row, column));
    }
    // The firing a booster's hits get without a move (the octopuses refuse taps while charged).
    void FireAfterBooster() {
        // Starts the firing and then waits it out. Tests that watch the flight make this call
        // themselves and step the frames, because settling here would skip past it.
        EndTurnActionManager::GetInstance()->FinishBoosterItemAndOctopusCandyActionCandy();
        Settle();
    }
    int Balls() {
        int count = 0;
        // Looks at the whole grid, so a ball counts wherever its shot landed.
        for (int column = 0; column < board()->GetCandyColumnCount(); ++column)
            for (int row = 0; row < board()->GetCandyRowCount(); ++row)
                if (Code(row, column) == 130) ++count;
        return count;
    }
};

// The first octopus is at (0, 0) and the inverted one at (5, 0). Between them lies a pair of 3s
// that a tap could remove, while the 1s and 2s above alternate and form no group.
const std::vector<std::string> kBoard = {"1212121",  //
                                         "2121212",  //
                                         "o.33.i."};

// Two hits make two charges, and nothing is fired at that moment. The shots leave when the
// end-of-turn manager runs, and each turns one candy into a ball, which also adds one to the
// uncounted removals.
TEST_F(OctopusTest, HitsChargeShotsThatTurnPlainCandiesIntoBallsAfterTheMove) {
    ASSERT_NE(Draw(kBoard, mechanics::ScoreGoal(1000000)), nullptr);
    OctopusCandy* octopus = Octopus(0, 0);
    ASSERT_NE(octopus, nullptr);
    octopus->ActivateCandy(nullptr);
    octopus->ActivateCandy(nullptr);
    EXPECT_EQ(octopus->GetWaitingActivateCount(), 2);
    EXPECT_TRUE(manager->IsOctopusShot()) << "taps are refused until it fires";
    const int uncounted = manager->GetStageState().GetRemovedCandyUnCount();
    // The tap is on the pair of 3s, a group that could otherwise be taken. That no turn is spent
    // therefore comes from the waiting charges.
    Tap(2, 0);
    Settle();
    EXPECT_EQ(Turns(), 0) << "refused while charged";
    FireAfterBooster();
    EXPECT_EQ(Balls(), 2);
    EXPECT_EQ(octopus->GetWaitingActivateCount(), 0);
    EXPECT_FALSE(manager->IsOctopusShotPending());
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyUnCount(), uncounted + 2)
        << "the candies hit went uncounted";
    EXPECT_FALSE(octopus->Sleeping()) << "without a beach-ball goal the need is 99";
}

// Each shot flies with its trail (order 100) following the copy; when the copy lands the trail is
// followed no more and fades by itself.
TEST_F(OctopusTest, EachShotFliesWithItsTrail) {
    ASSERT_NE(Draw(kBoard, mechanics::ScoreGoal(1000000)), nullptr);
    OctopusCandy* octopus = Octopus(0, 0);
    ASSERT_NE(octopus, nullptr);
    octopus->ActivateCandy(nullptr);
    EffectManager* effects = EffectManager::GetInstance();
    // Other effects may already be followed, so the end of the test compares with this number and
    // not with zero.
    const size_t followedBefore = effects->traceEffects().size();
    EndTurnActionManager::GetInstance()->FinishBoosterItemAndOctopusCandyActionCandy();
    engine::Ref<EffectControl> trail;
    engine::Ref<OctopusFakeCandy> copy;
    int followedFrames = 0;
    // Both conditions are needed: a shot can still be waiting to leave, or have left and be in the
    // air as a fake candy. The cap of 300 frames stops a stuck shot from hanging the test.
    for (int frame = 0; frame < 300 && (manager->IsOctopusShotPending() || manager->IsFakeCandy()); ++frame) {
        Frame();
        auto* shot = engine::World::Current().FindObjectOfType<OctopusFakeCandy>();
        // There is no copy before the shot leaves, and no trail once it has landed. Such frames
        // are passed over and not counted as failures.
        if (!shot || !shot->trailEffect()) continue;
        // The first frame with a trail fixes which trail and copy are meant. Later frames must
        // show that same trail.
        if (!trail) {
            trail = shot->trailEffect();
            copy = shot;
            EXPECT_EQ(trail->keyName(), "fx_octo_canon_02");
            ASSERT_FALSE(trail->renderers().empty());
            EXPECT_EQ(trail->renderers().front()->sortingOrder, 100);
        }
        ASSERT_EQ(shot->trailEffect(), trail.get());
        const engine::Vector3 at = trail->gameObject()->position();
        const engine::Vector3 flies = shot->gameObject()->position();
        EXPECT_NEAR(at.x, flies.x, 1e-4f);
        EXPECT_NEAR(at.y, flies.y, 1e-4f);
        ++followedFrames;
    }
    Settle();
    // Without this count the test would pass even if no trail had ever been seen, since the checks
    // inside the loop would not have run.
    EXPECT_GT(followedFrames, 5);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->trailEffect(), nullptr) << "the landed copy forgets its trail";
    EXPECT_EQ(effects->traceEffects().size(), followedBefore);
    EXPECT_EQ(Balls(), 1);
}

// Five charges (2 and 3) meet a goal of 4 balls. One charge of the second octopus makes no ball,
// the goal is used up, and both fall asleep.
TEST_F(OctopusTest, TwoOctopusesShareTheAllowanceAndBothSleep) {
    ASSERT_NE(Draw(kBoard, BallGoal(4)), nullptr);
    OctopusCandy* first = Octopus(0, 0);
    OctopusCandy* second = Octopus(5, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsInvert());
    for (int i = 0; i < 2; ++i)
        first->ActivateCandy(nullptr);
    for (int i = 0; i < 3; ++i)
        second->ActivateCandy(nullptr);
    FireAfterBooster();
    EXPECT_EQ(Balls(), 4) << "2 and 2 within the allowance of 4";
    EXPECT_TRUE(first->Sleeping());
    EXPECT_TRUE(second->Sleeping());
    // Asleep, it charges silently: no hit mark, no refused taps.
    first->ActivateCandy(nullptr);
    // A sleeping octopus still counts the hit, but the charge must not raise either of the
    // manager's flags, or taps would stay blocked by a piece that does not fire.
    EXPECT_EQ(first->GetWaitingActivateCount(), 1);
    EXPECT_FALSE(manager->IsOctopusShot());
    EXPECT_FALSE(manager->IsOctopusShotPending()) << "taps go through again";
}

// An octopus drawn with "1" faces the other way: its skeleton is turned half a turn about the
// vertical axis, its charge shows at the mirrored mouth, and its shots swing out through the
// cell `pow` rows past it on the far side instead of the near one.
TEST_F(OctopusTest, AnInvertedOctopusFacesAndShootsTheOtherWay) {
    ASSERT_NE(Draw({"o....", ".....", "i...."}, mechanics::ScoreGoal(1000000)), nullptr);
    OctopusCandy* inverted = Octopus(0, 0);
    OctopusCandy* normal = Octopus(0, 2);
    ASSERT_NE(inverted, nullptr);
    ASSERT_NE(normal, nullptr);
    ASSERT_TRUE(inverted->IsInvert());
    ASSERT_FALSE(normal->IsInvert());
    ASSERT_NE(normal->GetSkeletonAnimation(), nullptr);
    ASSERT_NE(inverted->GetSkeletonAnimation(), nullptr);
    const engine::Quaternion turned = inverted->GetSkeletonAnimation()->gameObject()->localRotation();
    const engine::Quaternion half = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    // A rotation and its negated quaternion are the same turn, so the size of the dot product is
    // compared: 1 means equal whatever the sign.
    EXPECT_NEAR(std::abs(turned.x * half.x + turned.y * half.y + turned.z * half.z + turned.w * half.w), 1.0f,
                1e-5f);
    EXPECT_NEAR(normal->GetSkeletonAnimation()->gameObject()->localRotation().w, 1.0f, 1e-6f);

    const auto x = [this](int row) { return board()->CandyWorldPosition(row, 0).x; };
    // The checks on "leftmost" below make sense only if the world x grows with the row.
    ASSERT_GT(x(1), x(0));
    for (OctopusCandy* octopus : {normal, inverted}) {
        SCOPED_TRACE(octopus->IsInvert() ? "inverted" : "normal");
        octopus->ActivateCandy(nullptr);
        const EffectControl* charge = octopus->GetPowGatherEffect();
        ASSERT_NE(charge, nullptr);
        const engine::anim::Bone* mouth =
            octopus->GetSkeletonAnimation()->skeleton().FindBone(OctopusCandy::kBoneName);
        ASSERT_NE(mouth, nullptr);
        // The mouth bone keeps its own x in both cases, so the charge effect of the inverted
        // octopus has to be placed at the negated x.
        EXPECT_FLOAT_EQ(charge->gameObject()->localPosition().x, octopus->IsInvert() ? -mouth->x : mouth->x);
        // The one shot's flight, its leftmost point noted each frame.
        EndTurnActionManager::GetInstance()->FinishBoosterItemAndOctopusCandyActionCandy();
        // Starts at the octopus's own row, so it can only move left. If no copy were ever seen it
        // would stay there and the inverted case would pass by itself, which is why "flew" is
        // asserted first.
        float leftmost = x(0);
        bool flew = false;
        for (int frame = 0; frame < 300 && (manager->IsOctopusShotPending() || manager->IsFakeCandy());
             ++frame) {
            Frame();
            if (const auto* shot = engine::World::Current().FindObjectOfType<OctopusFakeCandy>()) {
                leftmost = std::min(leftmost, shot->gameObject()->position().x);
                flew = true;
            }
        }
        Settle();
        ASSERT_TRUE(flew);
        if (octopus->IsInvert())
            EXPECT_GT(leftmost, x(-1)) << "it swings out on the far side";
        else
            EXPECT_LT(leftmost, x(-2)) << "it swings out through row - 5";
    }
}

// Equal list, count and seed give equal targets in equal order. Asking for more than there are,
// such as 99, gives the whole list and no repeats to fill it up.
TEST_F(OctopusTest, TheChoiceOfTargetsFollowsItsSeed) {
    std::vector<Candy*> list;
    ASSERT_NE(Draw(kBoard, mechanics::ScoreGoal(1000000)), nullptr);
    OctopusCandy::GetCandyList(*board(), &list, nullptr);
    ASSERT_GE(list.size(), 6u);
    EXPECT_EQ(OctopusCandy::GetChoiceColoryCandy(list, 3, 17),
              OctopusCandy::GetChoiceColoryCandy(list, 3, 17));
    EXPECT_EQ(OctopusCandy::GetChoiceColoryCandy(list, 3, 17).size(), 3u);
    EXPECT_EQ(OctopusCandy::GetChoiceColoryCandy(list, 99, 5).size(), list.size());
}

// A beach-ball goal with no ball to aim at sends butterflies to the octopuses, but not while one
// of them sleeps: then the goal rule finds nothing.
TEST_F(OctopusTest, ButterfliesFallBackOnTheOctopusesOnlyWhileNoneSleeps) {
    for (const bool asleep : {false, true}) {
        SCOPED_TRACE(asleep);
        ASSERT_NE(Draw(kBoard, BallGoal(2)), nullptr);
        ASSERT_EQ(Balls(), 0);
        if (asleep) {
            // An empty target list with the flag set puts this octopus to sleep without firing.
            // The other one stays awake, which shows that a single sleeper is enough to stop the
            // rule.
            Octopus(5, 0)->ShotOctopus({}, true);
            Settle();
            ASSERT_TRUE(Octopus(5, 0)->Sleeping());
            ASSERT_FALSE(Octopus(0, 0)->Sleeping());
        }
        engine::GameObject* holder = engine::GameObject::Create("butterflyRules");
        const ButterflyControl* rules = holder->AddComponent<ButterflyControl>();
        // Several draws are made because the rule may pick either octopus; the result has to hold
        // whichever it takes.
        for (int draw = 0; draw < 8; ++draw) {
            const CandyMatrix target = rules->BlockCountRule(-1);
            if (asleep) {
                EXPECT_TRUE(target.IsNotFound()) << target.row << "," << target.column;
            } else {
                ASSERT_FALSE(target.IsNotFound());
                EXPECT_EQ(Code(target.row, target.column), 73) << target.row << "," << target.column;
            }
        }
    }
}

}  // namespace
