#include "board/PhaseState.h"

void PhaseState::Init() {
    CandyRemoveCountState::Init();
    _phaseCandyCount = 0;
    _tempUsingCandyCountMap.clear();
    _usingStageItemCount = 0;
}

int PhaseState::GetTempUsingCandyCount(int candyType) const {
    const auto found = _tempUsingCandyCountMap.find(candyType);
    return found == _tempUsingCandyCountMap.end() ? 0 : found->second;
}
