/*
 * Hits are counted in _damageCount, which decides between spinning and removal. The first hit
 * starts the spin and a coroutine that slows it, and the next one stops that coroutine and hands
 * over to the removal step.
 */
#include "pieces/WindmillCandy.h"

#include "core/EaseUtil.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"

WindmillCandy::WindmillCandy() : BlockerCandy(CandyType::CandyType_Windmill) {
    _isImpact = true;
}

void WindmillCandy::Awake() {
    BlockerCandy::Awake();
    LoadSpineCandy();
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void WindmillCandy::DataReset() {
    BlockerCandy::DataReset();
    // This resets only the stored values; DisplaySprite sets the skeleton itself back to idle at
    // normal speed.
    _damageCount = 0;
    _timeScale = 1.0f;
}

void WindmillCandy::SetAnimationTimeScale(float scale) {
    _timeScale = scale;
    if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get()) skeleton->timeScale = scale;
}

void WindmillCandy::ActivateCandy(ccFinishAnimation callback) {
    // A hit during a running animation is not counted.
    if (_isPlayingAnimation) return;
    IsMissionNotGo(true);
    ++_damageCount;
    if (_damageCount == 1) {
        PlayAnimation(_animation_On2, true);
        SetAnimationTimeScale(2.0f);
        StartCoroutine(UpdateTime());
        SoundManager::PlayEffectSound(EffectSound::sound_block_pinwheel);
        return;
    }
    // The slowdown may still be running, and would go on changing the speed during the removal.
    StopAllCoroutines();
    RunRemovalStep(std::move(callback), {}, EffectType::fx_WindVane_explo,
                   EffectSound::sound_block_pinwheel_del);
}

// Double speed holds for 0.5 s, then eases to 0.25 over one second. The clamp matters on the last
// frame: t at 0.99 plus 0.016 is eased as 1, not 1.006.
engine::Routine WindmillCandy::UpdateTime() {
    co_await engine::WaitSeconds(0.5f);
    for (float t = 0.0f; t < 1.0f;) {
        t += engine::Time::deltaTime();
        SetAnimationTimeScale(EaseUtil::easeOutCirc(2.0f, 0.25f, std::min(t, 1.0f)));
        co_await engine::WaitFrame();
    }
    SetAnimationTimeScale(0.25f);
}

void WindmillCandy::DisplaySprite() {
    BlockerCandy::DisplaySprite();
    PlayAnimation(_animation_Off, true);
    SetAnimationTimeScale(1.0f);
}
