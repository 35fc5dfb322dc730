// The pieces that cover 2x2 cells: the bird nest, the can box, the coconut and the five-colour
// dish, built from the phase's node lists over four placeholders each.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/GenerateInfo.h"
#include "board/PhaseInfo.h"
#include "board/SumBlockRuleManager.h"
#include "core/ConfigManager.h"
#include "core/GameObjectPool.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "fx/EffectControl.h"
#include "missions/RemoveFinishInfo.h"
#include "pieces/BigCandyCell.h"
#include "pieces/BigMonsterNode.h"
#include "pieces/ButterflyControl.h"
#include "pieces/CanBoxMission.h"
#include "pieces/CanBoxNode.h"
#include "pieces/CoconutCandyNode.h"
#include "pieces/FakeCandy.h"
#include "pieces/FiveColorNewCandy.h"
#include "tests/pieces/BlockerBoardTest.h"

namespace {

std::unique_ptr<FinishInfo> RemoveGoal(int key, int count) {
    auto goal = std::make_unique<RemoveFinishInfo>();
    FinishRemoveCollect target;
    target.taeget = key;
    target.count = count;
    goal->_finishRemoveCollectVec.push_back(target);
    return goal;
}

class BigCandyTest : public blockers::BlockerBoardTest {
protected:
    // The drawing with nodes of the kinds at their main cells.
    PhaseState* DrawNodes(const std::vector<std::string>& lines, std::vector<CandyMatrix> nests,
                          std::vector<CandyMatrix> boxes = {}, std::vector<CandyMatrix> coconuts = {},
                          std::vector<CandyMatrix> dishes = {},
                          std::unique_ptr<FinishInfo> goal = mechanics::ScoreGoal(1000000)) {
        shapePhase = [=](PhaseInfo& phase) {
            phase._bigMonsterMatrixVec = nests;
            phase._canBoxMatrixVec = boxes;
            phase._coconutMatrixVec = coconuts;
            phase._fiveColorMatrixVec = dishes;
            // Preset 90 of the dish that starts without its yellow jelly.
            GenerateInfo noYellow;
            noYellow._generateId = 90;
            GenerateWeight entry;
            entry.candyType = 111;
            entry._lstNewData = {"1"};
            noYellow._generateWeightVec = {entry};
            phase._pCandyGenerator->_generatePresetVec.push_back(noYellow);
        };
        return Draw(lines, {}, std::move(goal));
    }
    // A hit under a root index on the cell, through the delayed removal as blasts queue them.
    void HitWithRoot(int row, int column, int root) {
        manager->AddDelayRemoveVec(root, row, column, nullptr, 0.0f, false, true);
    }
    // Frames until the condition holds (at most the bound); the frames stepped.
    template <class F>
    int FramesUntil(F&& done, int bound = 200) {
        int frames = 0;
        while (!done() && frames < bound) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

// Columns from the top; rows 0 and 1 of columns 0 and 1 are the block (the helper adds a fixed
// block and a red pair at rows 4 to 6 of every column).
const std::vector<std::string> kBlockAtOrigin = {"3434", "2213", "..12", "..21"};

TEST_F(BigCandyTest, EachHitOnAnEggBreaksItAndTheFourthTakesTheNest) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {{0, 0}}), nullptr);
    BigMonsterNode* nest = board()->GetBigMonsterNode(1, 1);
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(board()->GetBigNodeCandy(0, 0), nest);
    for (const CandyMatrix& cell : BigCandy2x2::CellsOf(0, 0))
        EXPECT_EQ(Code(cell.row, cell.column), 29);
    Hit(0, 0);
    EXPECT_EQ(Code(0, 0), 28);
    EXPECT_EQ(nest->GetEggState(0, 0), BigMonsterNode::Broken);
    EXPECT_EQ(nest->GetOffCount(), 1);
    Hit(0, 0);  // a broken egg's cell ignores hits
    EXPECT_EQ(nest->GetOffCount(), 1);
    Hit(1, 0);
    Hit(0, 1);
    EXPECT_EQ(Removed(30), 0);
    Hit(1, 1);
    EXPECT_EQ(Removed(29), 4);
    EXPECT_EQ(Removed(30), 1) << "counted when nest_finish ended";
    EXPECT_FALSE(nest->IsContainPos(0, 0));
    EXPECT_EQ(board()->GetBigMonsterNode(0, 0), nullptr);
    EXPECT_NE(Code(0, 0), 28) << "the pieces above fell into the freed cells";
}

TEST_F(BigCandyTest, ABrokenEggsBirdFliesOffWithItsShadow) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {{0, 0}}), nullptr);
    const auto shadows = [] {
        const GameObjectPool::UsedSet* used = GameObjectPool::GetInstance()->GetUsedList("ShadowBard");
        return used ? used->size() : 0u;
    };
    ASSERT_EQ(shadows(), 0u);
    board()->GetCandy(0, 0)->ActionRemoveCandy(-1, false);
    FramesUntil([&] { return shadows() > 0; }, 10);
    EXPECT_EQ(shadows(), 1u) << "the bird's shadow is out while it flies";
    FramesUntil([&] { return shadows() == 0; }, 100);
    EXPECT_EQ(shadows(), 0u) << "and back in its pool with the bird";
}

TEST_F(BigCandyTest, AsAGoalTheNestIsCountedASecondAfterTheLastEgg) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {{0, 0}}, {}, {}, {}, RemoveGoal(30, 1)), nullptr);
    Hit(0, 0);
    Hit(1, 0);
    Hit(0, 1);
    Candy* last = board()->GetCandy(1, 1);
    last->ActionRemoveCandy(-1, false);
    EXPECT_GT(manager->GetCollectAnimationCount(), 0);
    const int frames = FramesUntil([&] { return Removed(30) == 1; });
    EXPECT_GE(frames, 49);
    EXPECT_LE(frames, 51);
    EXPECT_TRUE(board()->IsNeedWaitBigNodeFinish()) << "the finish waits a second after the removal";
    FramesUntil([&] { return !board()->IsNeedWaitBigNodeFinish(); });
    EXPECT_FALSE(board()->IsNeedWaitBigNodeFinish());
}

TEST_F(BigCandyTest, LemonsLeaveInBoneOrderOneBlastTakesOneAndTheNinthBreaksTheBox) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {}, {{0, 0}}), nullptr);
    CanBoxNode* box = board()->GetCanBoxNode(0, 1);
    ASSERT_NE(box, nullptr);
    std::vector<std::string> order;
    for (const CanBoxMission* lemon : box->GetLemons())
        order.push_back(lemon->gameObject()->parent()->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Lemon1", "Lemon2", "Lemon3", "Lemon4", "Lemon6", "Lemon5",
                                               "Lemon7", "Lemon9", "Lemon8"}));
    const int index = board()->GetCandy(0, 0)->GetIndex();
    for (const CandyMatrix& cell : BigCandy2x2::CellsOf(0, 0))
        EXPECT_EQ(board()->GetCandy(cell.row, cell.column)->GetIndex(), index) << "one index for the block";

    HitWithRoot(0, 0, 9001);
    HitWithRoot(1, 1, 9001);
    Settle();
    EXPECT_EQ(box->GetLemonCount(), 8) << "one blast over two cells";
    EXPECT_EQ(Removed(72), 1) << "counted at once";

    // A plain group of 2 touching two of the box's cells from the right.
    ASSERT_EQ(Code(0, 2), 112);
    ASSERT_EQ(Code(1, 2), 112);
    Move(0, 2);
    EXPECT_EQ(box->GetLemonCount(), 6);
    for (int hit = 0; hit < 5; ++hit)
        Hit(0, 0);
    EXPECT_EQ(box->GetLemonCount(), 1);
    EXPECT_EQ(Removed(68), 0);
    Hit(0, 0);
    EXPECT_EQ(Removed(72), 9);
    EXPECT_EQ(Removed(68), 1);
    EXPECT_EQ(board()->GetCanBoxNode(0, 0), nullptr);
    EXPECT_NE(Code(0, 0), 69) << "the box's cells are free for ordinary pieces";
}

// The whole-window blast of two balloons hits each cell of a can box on its own (four lemons);
// a five-colour dish takes it as one hit.
TEST_F(BigCandyTest, TheWholeWindowBlastHitsACanBoxFourTimesAndADishOnce) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {}, {{0, 0}}), nullptr);
    CanBoxNode* box = board()->GetCanBoxNode(0, 0);
    ASSERT_NE(box, nullptr);
    SumBlockRuleManager::GetInstance()->ActivateFusionCandy(CandyType::Fusion_BigBalloon,
                                                            ColorType::ColorType_None, 3, 2);
    // The blast empties a board without refill, which then ends: only its hits are waited for.
    FramesUntil([&] { return manager->DelayRemoveCount() == 0; });
    EXPECT_EQ(box->GetLemonCount(), 5);

    ASSERT_NE(DrawNodes(kBlockAtOrigin, {}, {}, {}, {{0, 0}}), nullptr);
    FiveColorNewCandy* dish = board()->GetFiveColorNode(0, 0);
    ASSERT_NE(dish, nullptr);
    const size_t jellies = dish->GetShownColors().size();
    SumBlockRuleManager::GetInstance()->ActivateFusionCandy(CandyType::Fusion_BigBalloon,
                                                            ColorType::ColorType_None, 3, 2);
    // The blast empties a board without refill, which then ends: only its hits are waited for.
    FramesUntil([&] { return manager->DelayRemoveCount() == 0; });
    EXPECT_EQ(dish->GetShownColors().size(), jellies - 1);
}

// Butterflies see one placeholder of each can box (the first in the window's order), so a lemon
// goal aims at that cell only; none of it while a butterfly is on its way to one of its cells.
TEST_F(BigCandyTest, ButterfliesSeeOnePlaceholderOfEachCanBox) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {}, {{0, 0}}, {}, {}, RemoveGoal(72, 9)), nullptr);
    const auto placeholders = [](const ButterflyControl::CandyList& list) {
        return std::count_if(list.begin(), list.end(), [](const engine::Ref<Candy>& candy) {
            return candy && candy->GetCandyType() == CandyType::CandyType_CanBoxNull;
        });
    };
    ButterflyControl::CandyList list = board()->GetButterflyTarget_EnableCandyList();
    ASSERT_EQ(placeholders(list), 4);
    ButterflyControl::GetDeleteOverlapButterFly(list);
    EXPECT_EQ(placeholders(list), 1);
    engine::GameObject* holder = engine::GameObject::Create("butterflyRules");
    const ButterflyControl* rules = holder->AddComponent<ButterflyControl>();
    for (int draw = 0; draw < 12; ++draw) {
        const CandyMatrix target = rules->BlockCountRule(-1);
        EXPECT_EQ(std::make_pair(target.row, target.column), std::make_pair(0, 0));
    }
    FakeCandy* flying = FakeCandy::MakeFakeCandy();
    ASSERT_NE(flying, nullptr);
    flying->CopyData(board()->GetCandy(1, 1));
    SumBlockRuleManager::GetInstance()->AddPlayingButterfly(flying);
    list = board()->GetButterflyTarget_EnableCandyList();
    ButterflyControl::GetDeleteOverlapButterFly(list);
    EXPECT_EQ(placeholders(list), 0);
    SumBlockRuleManager::GetInstance()->DeletePlayingButterfly(flying);
    flying->FinishFakeAnimation();
}

// A butterfly sent to a cell of a can box flies to the box's centre; one sent to a coconut's
// cell flies to that cell.
TEST_F(BigCandyTest, AButterflyFliesToTheCentreOfAPieceThatTakesItThere) {
    for (const bool box : {true, false}) {
        SCOPED_TRACE(box ? "can box" : "coconut");
        const std::vector<CandyMatrix> at = {{0, 0}};
        shapePhase = [&](PhaseInfo& phase) { (box ? phase._canBoxMatrixVec : phase._coconutMatrixVec) = at; };
        ASSERT_NE(Draw({"L434", "2213", "..12", "..21"}, {{'L', blockers::Entry(62)}},
                       RemoveGoal(box ? 72 : 74, box ? 9 : 1)),
                  nullptr);
        engine::Trace::CaptureForTests(true);
        board()->GetCandy(0, 3)->ActionRemoveCandy(-1, false);
        std::vector<nlohmann::json> flights;
        for (const nlohmann::json& event : engine::Trace::TakeCaptured())
            if (event.value("ev", "") == "stage.butterfly") flights.push_back(event);
        engine::Trace::CaptureForTests(false);
        ASSERT_EQ(flights.size(), 1u);
        const int row = flights[0]["row"];
        const int column = flights[0]["column"];
        const BigCandy2x2* node = board()->GetBigNodeCandy(row, column);
        ASSERT_NE(node, nullptr) << "aimed at the piece";
        EXPECT_EQ(node->IsButterflyTargetCenter(), box);
        const engine::Vector3 end =
            box ? node->gameObject()->position() : board()->CandyWorldPosition(row, column);
        EXPECT_NEAR(flights[0]["x"].get<float>(), end.x, 1e-3f);
        EXPECT_NEAR(flights[0]["y"].get<float>(), end.y, 1e-3f);
        const engine::Vector3 cell = board()->CandyWorldPosition(row, column);
        if (box) {
            EXPECT_GT(std::abs(cell.x - end.x) + std::abs(cell.y - end.y), 1.0f)
                << "the centre is not the cell";
        }
        Settle();
    }
}

TEST_F(BigCandyTest, WithTheShippedSettingsAKnockedOutLemonFallsOffWithinASecond) {
    engine::io::Settings& settings = engine::io::Settings::Global();
    if (!settings.Loaded()) settings.LoadPackaged();
    from_json(settings.Json().at("tuning").at("LemonCandyConfig"), ConfigManager::GetLemonConfig());
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {}, {{0, 0}}), nullptr);
    const engine::Ref<CanBoxMission> lemon(board()->GetCanBoxNode(0, 0)->GetLemons().front());
    board()->GetCandy(0, 0)->ActionRemoveCandy(-1, false);
    FramesUntil([&] { return lemon->GetTrail() != nullptr; }, 10);
    ASSERT_NE(lemon->GetTrail(), nullptr) << "the fall draws its glow trail";
    EXPECT_TRUE(lemon->GetTrail()->gameObject()->activeInHierarchy());
    const int frames = FramesUntil([&] { return manager->GetCollectAnimationCount() == 0; });
    EXPECT_EQ(Removed(72), 1);
    EXPECT_LE(frames, 60) << "the lemon's copy ends below world y -2";
    EXPECT_EQ(lemon->GetTrail(), nullptr) << "the trail goes back to its pool with the fall";
    ConfigManager::GetLemonConfig() = LemonCandyConfig();
}

TEST_F(BigCandyTest, ACoconutIgnoresGroupsAndGoesAtItsThirdAcceptedHit) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {}, {}, {{0, 0}}), nullptr);
    CoconutCandyNode* coconut = board()->GetCoconutNode(0, 0);
    ASSERT_NE(coconut, nullptr);
    Move(0, 2);  // a group beside it
    EXPECT_EQ(coconut->GetLife(), 3);
    HitWithRoot(0, 0, 77);
    HitWithRoot(1, 0, 77);
    Settle();
    EXPECT_EQ(coconut->GetLife(), 2) << "a root index is taken once";
    Hit(0, 0);
    EXPECT_EQ(Removed(74), 0);
    Hit(1, 1);
    EXPECT_EQ(coconut->GetLife(), 0);
    EXPECT_EQ(Removed(74), 1);
    EXPECT_EQ(board()->GetCoconutNode(0, 0), nullptr);
    coconut->StartDamage(-1);  // a fourth hit does nothing
    EXPECT_EQ(coconut->GetLife(), 0);
    EXPECT_EQ(Removed(74), 1);
}

TEST_F(BigCandyTest, ADishLosesTheJellyOfATouchingGroupAndItsLastTakesItsCellsUncounted) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {}, {}, {}, {{0, 0}}), nullptr);
    FiveColorNewCandy* dish = board()->GetFiveColorNode(0, 0);
    ASSERT_NE(dish, nullptr);
    using C = ColorType;
    EXPECT_EQ(dish->GetShownColors(),
              (std::vector<C>{C::ColorType_Green, C::ColorType_Purple, C::ColorType_Red, C::ColorType_Yellow,
                              C::ColorType_Blue}));
    ASSERT_EQ(Code(0, 2), 112);
    Move(0, 2);  // purple pair beside the dish
    EXPECT_EQ(Removed(33), 1) << "counted at once";
    EXPECT_EQ(dish->GetShownColors().size(), 4u);
    dish->ActivateColor(C::ColorType_Orenge, -1);
    dish->ActivateColor(C::ColorType_Purple, 5);  // gone already: nothing
    EXPECT_EQ(Removed(33), 1);
    // A colourless hit with two jellies left always takes the first.
    dish->ActivateColor(C::ColorType_Green, -1);
    dish->ActivateColor(C::ColorType_Red, -1);
    ASSERT_EQ(dish->GetShownColors(), (std::vector<C>{C::ColorType_Yellow, C::ColorType_Blue}));
    dish->ActivateColor(C::ColorType_None, -1);
    EXPECT_EQ(dish->GetShownColors(), (std::vector<C>{C::ColorType_Blue}));
    const int score = Score();
    const int uncounted = manager->GetStageState().GetRemovedCandyUnCount();
    dish->ActivateColor(C::ColorType_None, -1);
    EXPECT_TRUE(dish->IsGone());
    EXPECT_EQ(Removed(31), 1);
    EXPECT_EQ(Removed(32), 0);
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyUnCount(), uncounted + 4);
    EXPECT_EQ(Score(), score);
    EXPECT_FALSE(board()->IsNeedWaitBigNodeFinish()) << "the dish sets no removal time";
    Settle();
}

TEST_F(BigCandyTest, ADishWithTheNoYellowPresetStartsWithFourJellies) {
    ASSERT_NE(DrawNodes(kBlockAtOrigin, {}, {}, {}, {{0, 0, 90}}), nullptr);
    FiveColorNewCandy* dish = board()->GetFiveColorNode(1, 1);
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->GetShownColors().size(), 4u);
    dish->ActivateColor(ColorType::ColorType_Yellow, -1);
    EXPECT_EQ(Removed(33), 0);
}

TEST_F(BigCandyTest, PiecesFallThroughTheCellsOfANodeAndBlocksOffTheGridAreSkipped) {
    // A nest over rows 0-1 of columns 1-2, an empty cell below it, a red candy above it.
    ASSERT_NE(DrawNodes({"3.", "..", "..", ".2"}, {{0, 1}, {4, 0}, {0, 2}}), nullptr);
    EXPECT_EQ(board()->GetBigNodeCandys().size(), 1u) << "off the grid or over another block: skipped";
    EXPECT_EQ(Code(0, 0), 113) << "fell through the nest";
    EXPECT_EQ(Code(0, 1), 29);
}

}  // namespace
