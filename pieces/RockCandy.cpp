/*
 * Keeps the rock's looping animation in step with its ice and plays its break effect on removal.
 */
#include "pieces/RockCandy.h"

#include "fx/EffectManager.h"
#include "fx/SoundManager.h"

RockCandy::RockCandy() : BlockerCandy(CandyType::CandyType_Rock) {}

void RockCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
}

void RockCandy::DisplayIce(int previousIceCount) {
    BlockerCandy::DisplayIce(previousIceCount);
    PlayAnimation(_iceCount > 0 ? _animNameIce : _animNameIdle, true);
    IsMissionNotGo(true);
}

// The flag gates only the sound; the effect and the data removal happen either way, and playSound
// is ignored.
void RockCandy::StartRemoveCandyData(bool isNeedRemoveAnimation, bool /*playSound*/) {
    if (isNeedRemoveAnimation) SoundManager::PlayEffectSound(EffectSound::sound_block_rock_del);
    PlayEffectHere(EffectType::broken_acorn, 64);
    RemoveCandyData();
}
