/*
 * Runs a two-hit blocker on top of BlockerCandy: ActivateCandy reads _hp to choose between damage
 * and removal, and DataReset restores both _hp and the unfixed state so that the object can be
 * used again.
 */
#include "pieces/CandyHoney.h"

#include "fx/SoundManager.h"

CandyHoney::CandyHoney() : BlockerCandy(CandyType::CandyType_Honey) {
    _isImpact = true;
}

void CandyHoney::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    PlayAnimation(_animNameIdle, true);
}

void CandyHoney::OnEnable() {
    IsMissionNotGo(true);
}

void CandyHoney::DataReset() {
    BlockerCandy::DataReset();
    _isFixed = false;
    _hp = _maxHP;
    SetSkeletonLocal(engine::Vector3::Zero());
}

void CandyHoney::ActivateCandy(ccFinishAnimation callback) {
    // A hit that arrives while an animation is playing is dropped and costs no hit point.
    if (_isPlayingAnimation) return;
    if (_hp >= 2) {
        PlayAnimation(_animNameStart, false, _animNameIdle2);
        _hp = 1;
        _isFixed = true;
        PlayEffectOn(EffectType::fx_honey_01, {0.0f, 0.0f, -50.0f}, 100);
        SoundManager::PlayEffectSound(EffectSound::sound_block_honey_dmg1);
        return;
    }
    // Reached with _hp at 1: the hits go 2 to 1 above, then removal here.
    const RemovalSteps steps{.score = false};
    RunRemovalStep(std::move(callback), steps, EffectType::fx_honey_02, EffectSound::sound_block_honey_del);
}

void CandyHoney::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_animNameIdle, true);
}

void CandyHoney::AfterIceEvent() {
    BlockerCandy::AfterIceEvent();
    // Under ice the skeleton sits 4.5 units higher; with the last layer gone it returns to zero.
    SetSkeletonLocal(_iceCount > 0 ? engine::Vector3{0.0f, 4.5f, 0.0f} : engine::Vector3::Zero());
}
