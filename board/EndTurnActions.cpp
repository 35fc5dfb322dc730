#include "board/EndTurnActions.h"

#include <algorithm>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "fx/SoundManager.h"
#include "pieces/Candy.h"

namespace {

int CurrentTurn() {
    const StageManager* stage = StageManager::PeekInstance();
    return stage ? stage->GetPastTurn() : 0;
}

}  // namespace

bool NormalEndTurnAction::CheckUpdate(bool checkNo) {
    if (checkNo || CheckNowTurn()) return true;
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return true;
    _lastAutoActionTurn = stage->GetPastTurn();

    // Collected first, then changed: a piece's change may alter the board it was found on.
    std::vector<engine::Ref<Candy>> pieces;
    if (PhaseState* phase = stage->GetCurPhaseState()) pieces = phase->GetEnableCandyList();
    const std::vector<engine::Ref<Candy>> falling = stage->GetLstDropCandy();
    pieces.insert(pieces.end(), falling.begin(), falling.end());

    bool oven = false;
    for (const auto& ref : pieces) {
        Candy* candy = ref.get();
        if (!candy) continue;
        if (candy->GetCandyType() == CandyType::CandyType_Oven) oven = true;
        candy->CandyActiveAtEndTrun();
    }
    if (oven) SoundManager::PlayEffectSound(EffectSound::sound_block_oven);
    return true;
}

bool BadBlockEndTurnAction::CheckUpdate(bool checkNo) {
    if (checkNo || CheckNowTurn()) return true;
    _lastAutoActionTurn = CurrentTurn();
    return true;
}

void BadBlockEndTurnAction::DeleteBadBlock(int index) {
    std::erase(_lstBadBlockIndex, index);
}

bool SnowManEndTurnAction::CheckUpdate(bool checkNo) {
    if (!checkNo && CheckNowTurn()) return true;
    _lastAutoActionTurn = CurrentTurn();
    return true;
}

bool OctopusEndTurnAction::CheckUpdate(bool checkNo) {
    if (!checkNo && CheckNowTurn()) return true;
    _lastAutoActionTurn = CurrentTurn();
    return true;
}
