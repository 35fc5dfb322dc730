/*
 * Runs a blocker that takes two hits, with _isBoxState choosing the looped animation, the scale
 * under ice and what a hit does. The first hit opens the box and unfixes the piece; the next one
 * removes it. DataReset closes the box again, so a reused piece starts from the first hit.
 */
#include "pieces/PierrotCandy.h"

#include "board/StageManager.h"
#include "fx/SoundManager.h"

PierrotCandy::PierrotCandy() : BlockerCandy(CandyType::CandyType_Pierrot) {
    _isImpact = true;
    _isFixed = true;
}

void PierrotCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    PlayAnimation(_animNameBox, true);
}

void PierrotCandy::DataReset() {
    BlockerCandy::DataReset();
    _isBoxState = true;
    _isFixed = true;
}

void PierrotCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_isBoxState ? _animNameBox : _animNameIdle, true);
}

void PierrotCandy::ActivateCandy(ccFinishAnimation /*callback*/) {
    if (_isPlayingAnimation) return;
    if (_isBoxState) {
        PlayAnimation(_animNameIdle, true);
        _isBoxState = false;
        _isFixed = false;
        PlayEffectHere(EffectType::fx_Piero_box_explo);
        SoundManager::PlayEffectSound(EffectSound::sound_block_pierrot1);
        // Free now: it falls into any gap below at the next drop pass.
        if (StageManager* manager = StageManager::PeekInstance()) {
            manager->SetLastUpdated(true);
            manager->SetLastMoved(true);
        }
        return;
    }
    IsMissionNotGo(true);
    PlayEffectHere(EffectType::fx_Piero_explo_shot);
    // The reference is held across FinishAnimation so the check after it can tell whether the
    // piece still exists and is still taken; only then is LeaveBoard called.
    const engine::Ref<Candy> self(this);
    FinishAnimation();
    if (self && IsTaken()) LeaveBoard();
    SoundManager::PlayEffectSound(EffectSound::sound_block_pierrot2);
}

void PierrotCandy::MoveAnimation() {
    if (!_isBoxState) PlayAnimation(_animNameFall, false);
}

void PierrotCandy::StartCandyBounce() {
    MoveFinished();
    // ActivateCandy ignores hits while this is set, so a landed piece must clear it.
    _isPlayingAnimation = false;
    _bTweenEndResetPosition = true;
    SetLocalPosition(_vMoveEnd);
    if (!_isBoxState) PlayAnimation(_animNameDown, false, _animNameIdle);
}

void PierrotCandy::DisplayIce(int previousIceCount) {
    BlockerCandy::DisplayIce(previousIceCount);
    if (_iceCount > 0) {
        const float s = _isBoxState ? 0.89f : 0.85f;
        SetSkeletonScale({s, s, 1.0f});
    } else if (previousIceCount == 1) {
        // Full size returns only when the last layer goes (1 to 0); a call going from 0 to 0
        // leaves the scale alone.
        SetSkeletonScale(engine::Vector3::One());
    }
}
