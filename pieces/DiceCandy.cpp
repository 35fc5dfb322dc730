/*
 * Shows a face taken from the piece's colour and changes it on demand. ConvertForcedColor stores
 * the new colour at once, plays the change animation and leaves the rest to a delayed call, which
 * shows the face and runs the goal checks. The handle of that call is shared state: a reset or a
 * newer change cancels it.
 */
#include "pieces/DiceCandy.h"

#include <algorithm>

#include "board/PhaseInfo.h"
#include "board/StageHud.h"
#include "board/StageManager.h"
#include "core/Util.h"
#include "missions/FinishInfo.h"

DiceCandy::DiceCandy() : DiceCandy(CandyType::CandyType_Dice) {}

DiceCandy::DiceCandy(CandyType type) : SpineLookCandy(type) {
    _isDestroyable = false;
    _isButterflyTarget = false;
    _isButterflyFind = false;
    _isFixed = true;
    _isPassable = true;
}

void DiceCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
    _skinName = "Ani_170";
    PlayAnimation(FaceAnimation(ColorType::ColorType_None), true);
}

void DiceCandy::Start() {
    DisplaySprite();
}

void DiceCandy::DataReset() {
    // The pending call captures this piece, so it must not outlive the reset and turn a reused
    // die.
    if (_changeInvoke != 0) CancelInvoke(_changeInvoke);
    _changeInvoke = 0;
    SpineLookCandy::DataReset();
    _bSuccess = false;
}

std::string DiceCandy::FaceAnimation(ColorType face) {
    // The clamp keeps the name at two characters: face 3 gives "03", and a value of 12 would give
    // "09".
    return "0" + std::to_string(std::clamp(static_cast<int>(face), 0, 9));
}

void DiceCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    _skinName = "Ani_170";
    // The blank face loops; a numbered face plays once.
    PlayAnimation(FaceAnimation(_colorType), _colorType == ColorType::ColorType_None);
}

float DiceCandy::ChangeTime() const {
    // The lower bound keeps the delay above zero even when the animation reports no length.
    return std::max(AnimationLength(_animationName_Change), 0.02f);
}

bool DiceCandy::MatchesGoal(ColorType face) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !manager->GetCurPhaseState()) return false;
    const std::string text = manager->GetStageInfo().GetMissionData();
    // The goal text needs exactly one dash, and the part before it is the wanted face: "3-5"
    // matches face 3, while "3" and "3-5-1" match nothing.
    const size_t dash = text.find('-');
    if (text.empty() || dash == std::string::npos || text.find('-', dash + 1) != std::string::npos)
        return false;
    return Util::StringToInt(std::string_view(text).substr(0, dash)) == static_cast<int>(face);
}

void DiceCandy::ConvertForcedColor(ColorType color, float /*delay*/) {
    _colorType = color;
    _isPlayingAnimation = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    PlayAnimation(_animationName_Change, false);
    _bSuccess = MatchesGoal(color);
    // A second face told during a change replaces the pending end, so the goals are checked once,
    // for the last face.
    if (_changeInvoke != 0) CancelInvoke(_changeInvoke);
    _changeInvoke = Invoke(ChangeTime(), [this] {
        _changeInvoke = 0;
        PlayAnimation(FaceAnimation(_colorType), false);
        _isPlayingAnimation = false;
        AfterDiceAnimation(_bSuccess);
        SetCandyDepth(CandyDepth::Normal, -1.0f);
    });
}

void DiceCandy::AfterDiceAnimation(bool success) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const FinishInfo* goal = manager->GetStageInfo().GetFinishInfo();
    if (success && goal && goal->GetFinishType() == Clear1Tag::COMPLETE1_SAMENUMBER)
        StageHud::StartCatHappy(manager->GetIngameFrontNode(), false);
    // The current phase is checked before the stage as a whole, whether or not the face matched.
    if (PhaseInfo* phase = manager->GetCurPhaseInfo()) phase->CheckFinishInfo();
    manager->CheckFinishInfo();
}
