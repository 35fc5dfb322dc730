#pragma once

#include "board/PhaseState.h"
#include "board/StageState.h"
#include "missions/MissionBoard.h"

// The counters a goal reads: the current phase's for a phase goal, the whole stage's for a
// stage goal. Null when the board has none.
inline const CandyRemoveCountState* GoalCounters(const MissionBoard& board, bool isPhaseMission) {
    if (isPhaseMission) return board.GetCurPhaseState();
    return board.GetStageState();
}

// A mission key as the counters take it.
inline CandyType KeyAsType(int key) {
    return static_cast<CandyType>(key);
}
