/*
 * Checks which end-of-turn actions are set up for the piece kinds a stage can make, and how often
 * running them changes a piece. The action manager is a single shared object, so its lists outlive
 * a test. Each test therefore calls CreateData before it reads or runs them. The kinds come either
 * from a list passed in or from the stage set on the board manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "TapTestSupport.h"
#include "board/EndTurnActionManager.h"
#include "board/EndTurnActions.h"
#include "engine/scene/GameObject.h"

namespace {

using mechanics::MechanicsTest;

// A piece that counts its end-of-turn changes.
class CountingCandy : public Candy {
public:
    CountingCandy() : Candy(CandyType::CandyType_Oven) {}
    // Replaces the piece's own change and does not call the base, so the count is the only effect.
    void CandyActiveAtEndTrun() override { ++changes; }
    int changes = 0;
};

// Names follow list order, so comparisons check order as well as content. typeid matches the exact
// dynamic type, and an action of another type adds no name.
std::vector<std::string> Kinds(const EndTurnActionManager::ActionList& list) {
    std::vector<std::string> kinds;
    for (const auto& action : list) {
        const EndTurnAction& ref = *action;
        if (typeid(ref) == typeid(NormalEndTurnAction)) kinds.push_back("normal");
        if (typeid(ref) == typeid(SnowManEndTurnAction)) kinds.push_back("snowman");
        if (typeid(ref) == typeid(OctopusEndTurnAction)) kinds.push_back("octopus");
        if (typeid(ref) == typeid(BadBlockEndTurnAction)) kinds.push_back("badblock");
    }
    return kinds;
}

class EndTurnActionTest : public MechanicsTest {
protected:
    EndTurnActionManager* actions = EndTurnActionManager::GetInstance();
};

TEST_F(EndTurnActionTest, TheListsFollowThePieceKindsTheStageCanMake) {
    struct Case {
        std::vector<int> kinds;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {{111, 112, 10}, {}, {}},
        {{71}, {}, {"normal"}},
        // A stand-colour mission key (120 + colour) counts as the stand-colour kind.
        {{123}, {}, {"normal"}},
        {{83, 73, 2002, 67, 87}, {"badblock"}, {"normal", "snowman", "octopus"}},
    };
    // No reset between rows, so each CreateData must also drop the lists of the row before.
    for (const Case& test : cases) {
        actions->CreateData(test.kinds);
        EXPECT_EQ(Kinds(actions->GetBeforeDropActions()), test.before);
        EXPECT_EQ(Kinds(actions->GetAfterDropActions()), test.after);
    }
    // Nothing to wait for without actions.
    actions->CreateData(std::vector<int>{});
    EXPECT_FALSE(actions->AfterDropAndFinishTurnActionCandy());
    EXPECT_FALSE(actions->IsPlayingSnowManAnimation());
}

TEST_F(EndTurnActionTest, EveryPhaseOfTheStageCounts) {
    std::vector<PhaseInfo> phases;
    for (int index = 0; index < 2; ++index) {
        // Phase 0 makes only 111 and 112, which give no action on their own, so the "normal"
        // expected below must come from the 71 of phase 1.
        auto generator =
            liveboard::FullGenerator(1, 3, 3, index == 0 ? std::vector<int>{111, 112} : std::vector<int>{71});
        PhaseInfo phase(index);
        phase._fixedRowCount = 3;
        phase._fixedColumnCount = 3;
        // Must precede the move below, which hands the generator to the phase.
        generator->SetParentPhaseIndex(index);
        phase._pCandyGenerator = std::move(generator);
        phases.push_back(std::move(phase));
    }
    manager->SetStage(StageInfo(), std::move(phases));
    // Without an argument the kinds are read from the stage, so SetStage has to come first.
    actions->CreateData();
    // Only the second phase makes ovens.
    EXPECT_EQ(Kinds(actions->GetAfterDropActions()), std::vector<std::string>{"normal"});
}

TEST_F(EndTurnActionTest, TheGenericActionChangesEachPieceOncePerTurnFallingOnesToo) {
    ASSERT_NE(Play({"1.",  //
                    "12"},
                   2),
              nullptr);
    engine::GameObject* standing = engine::GameObject::Create("oven");
    auto* oven = standing->AddComponent<CountingCandy>();
    // Cell (1, 1) is the '.' of the drawing: the first index runs across, the second counts up
    // from the bottom string.
    board()->SetCandyPos(1, 1, oven, AnimationType::AnimationType_None, true, true, false, {});
    engine::GameObject* falling = engine::GameObject::Create("falling oven");
    auto* dropping = falling->AddComponent<CountingCandy>();
    // This piece is never put in a cell, so only the drop list can lead the action to it.
    manager->AddDropCandy(dropping);

    actions->CreateData(std::vector<int>{71});
    manager->GetStageState().AddTurn(1);
    // Many settle passes in one turn: one change.
    EXPECT_FALSE(actions->AfterDropAndFinishTurnActionCandy());
    EXPECT_FALSE(actions->AfterDropAndFinishTurnActionCandy());
    EXPECT_EQ(oven->changes, 1);
    EXPECT_EQ(dropping->changes, 1);

    // A new turn number lets each piece change again, from 1 to 2.
    manager->GetStageState().AddTurn(1);
    actions->AfterDropAndFinishTurnActionCandy();
    // A booster's extra pass leaves the generic action alone.
    actions->FinishBoosterItemAndOctopusCandyActionCandy();
    EXPECT_EQ(oven->changes, 2);
    EXPECT_EQ(dropping->changes, 2);
    manager->RemoveDropCandy(dropping);
}

}  // namespace
