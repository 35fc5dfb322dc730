/*
 * Passes a hit on a placeholder piece to the 2x2 node over its cell, which is looked up anew for
 * each hit through the current phase.
 */
#include "pieces/BigCandyCell.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "pieces/BigCandy2x2.h"
#include "pieces/BigMonsterNode.h"

void BigCandyCell::SetCandyData(const GenerateCandyData& data) {
    StandInCandy::SetCandyData(data);
    _isOnOff = _candyType != CandyType::CandyType_BigMonsterEggNull;
}

BigCandy2x2* BigCandyCell::GetNode() const {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    return board ? board->GetBigNodeCandy(_row, _column) : nullptr;
}

void BigCandyCell::ActivateCandy(ccFinishAnimation /*callback*/) {
    ActivateCandy(-1);
}

void BigCandyCell::ActivateCandy(int rootCandyIndex) {
    if (BigCandy2x2* node = GetNode()) node->StartDamage(rootCandyIndex);
}

void BigMonsterEgg::ActivateCandy(int /*rootCandyIndex*/) {
    auto* nest = dynamic_cast<BigMonsterNode*>(GetNode());
    if (!nest) return;
    // Damage comes before the break: StartOff may begin the nest's ending, and from then on
    // StartDamage no longer plays the nest's own animation.
    nest->StartDamage(-1);
    if (_isOnOff) {
        // Cleared before StartOff, because that call takes this very piece off the board.
        _isOnOff = false;
        nest->StartOff(_row, _column);
    }
}

void FiveColorPassable::ActivateColor(ColorType color, int rootCandyIndex) {
    if (BigCandy2x2* dish = GetNode()) dish->ActivateColor(color, rootCandyIndex);
}

void FiveColorPassable::ActivateCandy(int rootCandyIndex) {
    ActivateColor(ColorType::ColorType_None, rootCandyIndex);
}
