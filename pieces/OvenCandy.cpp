/*
 * Runs a blocker with a two-state door: _lockOpen picks the animations, decides whether a hit
 * removes the piece, and flips at the end of a turn in which it was not activated. SetCandyData
 * chooses the first state, DisplaySprite shows it as a resting loop, and SetValue plays the change
 * from one to the other.
 */
#include "pieces/OvenCandy.h"

#include "board/GenerateCandyData.h"
#include "fx/EffectControl.h"
#include "fx/SoundManager.h"

OvenCandy::OvenCandy() : BlockerCandy(CandyType::CandyType_Oven) {
    _isImpact = true;
    _isCanUsingIce = false;
}

void OvenCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    SetCandyDepth(CandyDepth::Normal, -1.0f);
    SetSkeletonLocal({0.0f, -11.7f, 0.0f});
}

void OvenCandy::SetCandyData(const GenerateCandyData& data) {
    // Data of the empty kind leaves the door as it was.
    if (data.candyType != CandyType::CandyType_Empty)
        _lockOpen = data.lstNewData.empty() || data.lstNewData.front() == "1";
    BlockerCandy::SetCandyData(data);
}

void OvenCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    if (!_lockOpen) {
        PlayAnimation(_anim_CloseIdle, true);
        return;
    }
    PlayAnimation(_anim_OpenIdle, true);
    // The smoke is held in _effect, so displaying an open oven again does not start a second one.
    if (!_effect) _effect = PlayEffectOn(EffectType::fx_oven_smoke_idle_01, {0.0f, 0.0f, -1.0f}, 90);
}

void OvenCandy::SetValue(bool on) {
    if (on)
        PlayAnimation(_anim_OpenStart, false, _anim_OpenIdle);
    else
        PlayAnimation(_anim_CloseStart, false, _anim_CloseIdle);
}

void OvenCandy::CandyActiveAtEndTrun() {
    if (IsActivatedTurn()) return;
    _lockOpen = !_lockOpen;
    SetValue(_lockOpen);
}

void OvenCandy::ActivateCandy(ccFinishAnimation /*callback*/) {
    if (_isPlayingAnimation || !_lockOpen) return;
    PlayEffectHere(EffectType::fx_oven_finish_Muffin_01, 90);
    IsMissionNotGo(false);
    LeaveBoard();
    SoundManager::PlayEffectSound(EffectSound::sound_block_oven_del);
}

bool OvenCandy::CollectAnimation(FakeCandy* /*copy*/, engine::Vector3 /*end*/) {
    PlayAnimation(_anim_CloseMuffin, true);
    return false;
}
