#include "missions/ShuffleStageItem.h"

#include "board/StageManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"

void ShuffleStageItem::LoadStateItem() {
    engine::anim::SkeletonAnimation* skeleton = LoadSkeleton(kAsset);
    if (!skeleton) return;
    skeleton->gameObject()->SetActive(true);
    skeleton->state().SetAnimation(0, "idle", true);
    skeleton->timeScale = 1.0f;
}

void ShuffleStageItem::UseStageItem(bool /*success*/, FinishCallback /*callback*/) {
    const engine::Ref<engine::anim::SkeletonAnimation> skeleton = _curAni;
    engine::ui::Tweens::To(kTimeScaleMin, kTimeScaleMax, kTime,
                           [skeleton](float value) {
                               if (auto* s = skeleton.get()) s->timeScale = value;
                           })
        .SetEase(engine::ui::Ease::InCirc)
        .SetTarget(gameObject())
        .OnComplete([] {
            engine::Trace::Event("booster.shuffle");
            if (StageManager* manager = StageManager::PeekInstance())
                manager->SetGameState(StageManager::GameState::ShuffleColorCandy);
        });
    SoundManager::PlayEffectSound(EffectSound::sound_booster_shuffle_use);
}
