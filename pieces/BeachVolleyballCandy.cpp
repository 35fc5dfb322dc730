/*
 * Shows a beach ball in the skin of its colour and removes it on its first accepted hit. Whether
 * it has a colour decides which of two impact flags is set, and so which hits can reach it. The
 * idle animation is started again whenever the look is rebuilt or ice has gone.
 */
#include "pieces/BeachVolleyballCandy.h"

#include "board/GenerateCandyData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "fx/SoundManager.h"

BeachVolleyballCandy::BeachVolleyballCandy() : BlockerCandy(CandyType::CandyType_BeachVolleyball) {
    _isImpact = true;
}

void BeachVolleyballCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    if (static_cast<int>(_colorType) > 0)
        _skinName = _skinNameBall + std::to_string(static_cast<int>(_colorType));
    PlayAnimation(_animationName_Idle, true);
}

void BeachVolleyballCandy::DataReset() {
    BlockerCandy::DataReset();
    // Turns the skeleton upright again, so a reused ball does not start with the rotation of its
    // last use.
    if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get())
        skeleton->gameObject()->SetLocalRotation(engine::Quaternion::Identity());
}

void BeachVolleyballCandy::SetCandyData(const GenerateCandyData& data) {
    BlockerCandy::SetCandyData(data);
    if (data.candyType == CandyType::CandyType_Empty) return;
    // Exactly one flag ends up set, judged by the colour held after the base call. An Empty record
    // returns earlier and leaves both as they were.
    _isImpact = _colorType == ColorType::ColorType_None;
    _isColorImpact = _colorType != ColorType::ColorType_None;
}

void BeachVolleyballCandy::ActivateCandy(ccFinishAnimation callback) {
    // A hit during a running animation is dropped before the mission call and the sound, so
    // neither is repeated.
    if (_isPlayingAnimation) return;
    IsMissionNotGo(true);
    SoundManager::PlayEffectSound(EffectSound::sound_block_orageball);
    RunRemovalStep(std::move(callback), {}, EffectType::fx_orangeblock_explo, EffectSound::None);
}

void BeachVolleyballCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    // The number is appended to "ball_0", so colour value 3 selects the skin "ball_03".
    _skinName = _skinNameBall + std::to_string(static_cast<int>(_colorType));
    PlayAnimation(_animationName_Idle, true);
}

void BeachVolleyballCandy::AfterIceEvent() {
    BlockerCandy::AfterIceEvent();
    PlayAnimation(_animationName_Idle, true);
}
