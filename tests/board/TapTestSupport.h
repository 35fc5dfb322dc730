#pragma once

// A stage with one drawn phase, a goal and a limit, played through the stage controller frame
// by frame, for the tap road, drop, shuffle and end-of-turn tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LiveBoardTestSupport.h"
#include "board/IngameMidNode.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/VariableManager.h"
#include "engine/scene/Trace.h"
#include "missions/RemoveFinishInfo.h"
#include "missions/ScoreFinishInfo.h"
#include "missions/TurnLimitInfo.h"

namespace mechanics {

using GameState = StageManager::GameState;

// The score tables every test plays with: pivot 10 for each plain colour, 30 for a twice
// block; the multiplier of a group of n is entry n x 0.1 (1.0 up to 3, 1.2 for 4, 1.5 for 5).
inline void LoadScoreTables() {
    VariableManager::VariableUpdate update;
    std::map<int, int> pivots;
    for (int key = 110; key <= 116; ++key)
        pivots[key] = 10;
    pivots[10] = 30;
    update.scorePivot = pivots;
    update.scoreMultiplier = std::vector<int>{10, 10, 10, 10, 12, 15, 20, 25};
    VariableManager::GetInstance()->ApplyVariableData(std::move(update));
}

inline std::unique_ptr<LimitInfo> MoveLimit(int moves) {
    auto limit = std::make_unique<TurnLimitInfo>();
    limit->_goalTurn = moves;
    return limit;
}

inline std::unique_ptr<FinishInfo> ScoreGoal(int score) {
    auto goal = std::make_unique<ScoreFinishInfo>();
    goal->goalScore = score;
    return goal;
}

class MechanicsTest : public liveboard::LiveBoardTest {
protected:
    void SetUp() override {
        LoadScoreTables();
        rules = SumBlockRuleManager::GetInstance();
    }

    // Sets the stage up with the drawn phase (a generator of the given kind) and plays it up to
    // the first idle board in Started.
    PhaseState* Play(const std::vector<std::string>& lines, int kind = 1,
                     std::unique_ptr<LimitInfo> limit = MoveLimit(30),
                     std::unique_ptr<FinishInfo> goal = ScoreGoal(1000000),
                     std::vector<int> dropKeys = {111, 112, 113}) {
        return PlayWith(liveboard::DrawnGenerator(kind, lines, dropKeys), std::move(limit), std::move(goal));
    }

    PhaseState* PlayWith(std::unique_ptr<CandyGenerator> generator, std::unique_ptr<LimitInfo> limit,
                         std::unique_ptr<FinishInfo> goal, bool settle = true) {
        StageInfo info;
        info._stageNum = 101;
        info._isStageLoaded = true;
        info._pFinishInfo = std::move(goal);
        info._pLimitInfo = std::move(limit);
        info.gradeScoreVec = {3000, 2000, 1000};
        PhaseInfo phase(0);
        phase._fixedRowCount = generator->_fixedRowCount;
        phase._fixedColumnCount = generator->_fixedColumnCount;
        generator->SetParentPhaseIndex(0);
        phase._pCandyGenerator = std::move(generator);
        phase.Reset(info);
        if (shapePhase) shapePhase(phase);
        std::vector<PhaseInfo> phases;
        phases.push_back(std::move(phase));
        manager->SetStage(std::move(info), std::move(phases));
        // A phase node as the in-game scene makes, so pieces have their container.
        manager->InitGame({IngameMidNode::BuildTemplate(nullptr)}, nullptr);
        manager->StartGame();
        if (settle) RunUntilIdle();
        return manager->GetCurPhaseState();
    }

    // One frame of the in-game scene.
    void Frame() {
        world.Step();
        manager->UpdateCandyPool(world.deltaTime());
    }

    // Frames until the board has settled in Started (or the bound runs out); false when it
    // never settled.
    bool RunUntilIdle(int bound = 600) {
        for (int frame = 0; frame < bound; ++frame) {
            Frame();
            if (manager->GetGameState() == GameState::Started && !manager->IsLastUpdated() &&
                !manager->IsDropingCandys() && !manager->IsActivityCandys() &&
                manager->DelayRemoveCount() == 0 && !rules->IsFusion() && !rules->IsPlayingButterfly())
                return true;
        }
        return false;
    }

    // What the board still waits for, for failure messages.
    std::string Busy() {
        std::string text = "state " + std::to_string(static_cast<int>(manager->GetGameState()));
        if (manager->IsLastUpdated()) text += ", updated";
        if (manager->IsDropingCandys()) text += ", dropping";
        if (manager->IsActivityCandys()) text += ", acting";
        if (manager->IsActivateChain()) text += ", chained";
        if (manager->DelayRemoveCount() > 0)
            text += ", delayed " + std::to_string(manager->DelayRemoveCount());
        if (rules->IsFusion()) text += ", fusion lock";
        if (rules->IsPlayingButterfly()) text += ", butterflies";
        return text;
    }

    // Taps the piece at the cell.
    void Tap(int row, int column) { manager->NotifyCandyPressed(board()->GetCandy(row, column)); }

    PhaseState* board() { return manager->GetCurPhaseState(); }
    int Score() { return manager->GetStageState().GetScore(); }
    int Turns() { return manager->GetStageState().GetTurn(); }
    int Removed(int key) {
        return manager->GetStageState().GetRemovedCandyCount(static_cast<CandyType>(key));
    }
    int Code(int row, int column) {
        const Candy* candy = board()->GetCandy(row, column);
        return candy ? MissionKey::Make(candy->GetCandyType(), candy->GetColorType()) : 0;
    }

    SumBlockRuleManager* rules = nullptr;
    // Runs on the phase definition before the stage is set (node lists, rescue cells).
    std::function<void(PhaseInfo&)> shapePhase;
};

}  // namespace mechanics
