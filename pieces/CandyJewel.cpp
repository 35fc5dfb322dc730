/*
 * Adapts a fixed blocker's skeleton to the layers over it, squashing it under pretzel and lifting
 * it under ice, and plays its own effect before the data is removed.
 */
#include "pieces/CandyJewel.h"

#include "fx/SoundManager.h"

CandyJewel::CandyJewel() : BlockerCandy(CandyType::CandyType_Jewel) {
    _isFixed = true;
}

void CandyJewel::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
}

void CandyJewel::OnEnable() {
    IsMissionNotGo(true);
}

void CandyJewel::DisplayBrezel(int previousPrezelCount) {
    BlockerCandy::DisplayBrezel(previousPrezelCount);
    // Only the change between none and some matters: 0 to 2 squashes the height to 0.86, 2 to 1
    // changes nothing, 1 to 0 restores it.
    if (previousPrezelCount == 0 && _prezelCount > 0) SetSkeletonScale({1.0f, 0.86f, 1.0f});
    if (previousPrezelCount > 0 && _prezelCount == 0) SetSkeletonScale(engine::Vector3::One());
}

void CandyJewel::StartRemoveCandyData(bool isNeedRemoveAnimation, bool /*playSound*/) {
    if (isNeedRemoveAnimation) SoundManager::PlayEffectSound(EffectSound::sound_block_jewel_del);
    PlayEffectHere(EffectType::fx_juwelry_explo_001);
    RemoveCandyData();
}

void CandyJewel::AfterIceEvent() {
    BlockerCandy::AfterIceEvent();
    SetSkeletonLocal(_iceCount > 0 ? engine::Vector3{0.0f, 2.8f, 0.0f} : engine::Vector3::Zero());
}
