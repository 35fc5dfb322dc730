/*
 * A die that answers just to the colour it already has: it plays the change animation, shows the
 * same face again and then asks the StageManager to remove it.
 */
#include "pieces/DarkDiceCandy.h"

#include <algorithm>

#include "board/StageManager.h"

DarkDiceCandy::DarkDiceCandy() : DiceCandy(CandyType::CandyType_DarkDice) {}

void DarkDiceCandy::ConvertForcedColor(ColorType color, float /*delay*/) {
    if (color != _colorType || _isPlayingAnimation) return;
    StageManager* manager = StageManager::PeekInstance();
    if (manager) manager->AddActivityCandy(this);
    _isPlayingAnimation = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    PlayAnimation(_animationName_Change, false);
    _bSuccess = MatchesGoal(color);
    // The handle is kept in the base's _changeInvoke, so DiceCandy::DataReset can cancel the
    // removal if the piece is reset before the delay ends.
    _changeInvoke = Invoke(ChangeTime() + kRemoveDelay, [this] {
        _changeInvoke = 0;
        PlayAnimation(FaceAnimation(_colorType), false);
        _isPlayingAnimation = false;
        if (StageManager* stage = StageManager::PeekInstance())
            stage->RemoveCandy(this, false, true, 0, true, true);
    });
}
