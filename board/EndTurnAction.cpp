#include "board/EndTurnAction.h"

#include "board/StageManager.h"

bool EndTurnAction::CheckNowTurn() const {
    const StageManager* stage = StageManager::PeekInstance();
    return stage && _lastAutoActionTurn == stage->GetPastTurn();
}
