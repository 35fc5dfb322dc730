/*
 * Runs a blocker with two states, shut and open, held in _damageCount. ActivateCandy raises the
 * count and stamps the past-turn number; CandyActiveAtEndTrun compares that stamp with the current
 * number to decide whether the clam shuts again. DataReset puts both fields back to zero.
 */
#include "pieces/ClamCandy.h"

#include "board/StageManager.h"
#include "fx/SoundManager.h"

ClamCandy::ClamCandy() : BlockerCandy(CandyType::CandyType_Clam) {
    _isImpact = true;
}

void ClamCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    PlayAnimation(_animName_CloseIdle, true);
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void ClamCandy::DataReset() {
    BlockerCandy::DataReset();
    _turn = 0;
    _damageCount = 0;
}

void ClamCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_animName_CloseIdle, true);
}

void ClamCandy::PlayOpen() {
    PlayAnimation(_animName_Open, false, _animName_OpenIdle);
}

void ClamCandy::PlayClose() {
    PlayAnimation(_animName_Close, false, _animName_CloseIdle);
}

void ClamCandy::ActivateCandy(ccFinishAnimation callback) {
    if (_isPlayingAnimation) return;
    ++_damageCount;
    const StageManager* manager = StageManager::PeekInstance();
    // With no manager both this stamp and the end-of-turn reading are 0, so they match and the
    // clam stays open.
    _turn = manager ? manager->GetPastTurn() : 0;
    if (_damageCount == 1) {
        PlayEffectOn(EffectType::fx_Plant_trap_step_01, engine::Vector3::Zero(), 100);
        PlayOpen();
        SoundManager::PlayEffectSound(EffectSound::sound_block_plants);
        return;
    }
    RunRemovalStep(std::move(callback), {}, EffectType::fx_Plant_trap_step_02,
                   EffectSound::sound_block_plants_del);
}

void ClamCandy::CandyActiveAtEndTrun() {
    const StageManager* manager = StageManager::PeekInstance();
    const int turn = manager ? manager->GetPastTurn() : 0;
    // Stamped 5 and read at 5, it stays open; read at 6, it shuts and the count returns to 0, so
    // the next hit opens it instead of removing it.
    if (IsActivatedTurn() || _turn == turn || _damageCount != 1 || IsLockState()) return;
    PlayClose();
    _damageCount = 0;
}

bool ClamCandy::CollectAnimation(FakeCandy* /*copy*/, engine::Vector3 /*end*/) {
    PlayAnimation(_animName_Cherry, true);
    return false;
}

void ClamCandy::AfterIceEvent() {
    BlockerCandy::AfterIceEvent();
    SetSkeletonLocal(_iceCount > 0 ? engine::Vector3{0.0f, 5.0f, 0.0f} : engine::Vector3::Zero());
}
