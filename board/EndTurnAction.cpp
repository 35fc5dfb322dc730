/*
 * Compares an action's stamped turn with the stage's past turns, and writes the trace event for
 * cells an action changed.
 */
#include "board/EndTurnAction.h"

#include "board/StageManager.h"
#include "engine/scene/Trace.h"

bool EndTurnAction::CheckNowTurn() const {
    const StageManager* stage = StageManager::PeekInstance();
    // Without a stage the answer is false, so a caller must still check for the stage itself.
    return stage && _lastAutoActionTurn == stage->GetPastTurn();
}

void EndTurnAction::TraceTurnAction(const char* action, const std::vector<std::array<int, 2>>& cells) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [row, column] : cells)
        list.push_back({row, column});
    const StageManager* stage = StageManager::PeekInstance();
    engine::Trace::Event(
        "stage.turnAction",
        {{"action", action}, {"turn", stage ? stage->GetPastTurn() : 0}, {"cells", std::move(list)}});
}
