/*
 * Shows the shuffle booster while it is chosen and runs its use. LoadStateItem prepares the figure
 * and an effect that follows the booster object; UseStageItem speeds the figure up with a tween,
 * whose completion swaps the effects and then sets the board's shuffle state. _traceID and _effect
 * link these steps, and StopTrace may be called from any of them.
 */
#include "missions/ShuffleStageItem.h"

#include "board/StageManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"

void ShuffleStageItem::LoadStateItem() {
    engine::anim::SkeletonAnimation* skeleton = LoadSkeleton(kAsset);
    if (!skeleton) return;
    // The figure's effect is renewed at every choice and follows the booster object.
    StopTrace();
    if (EffectControl* old = _effect.get()) EffectManager::RemoveEffect(old);
    _effect = {};
    if (EffectManager* effects = EffectManager::GetInstance()) {
        EffectControl* effect = effects->PlayEffectLocalPos(EffectType::fx_block_Shuffle_001, gameObject(),
                                                            {0.0f, 0.0f, 1.0f}, "", kOrder, false);
        if (effect) {
            _effect = engine::Ref<EffectControl>(effect);
            _traceID = effects->SetTraceEffect(effect, gameObject());
            effect->gameObject()->SetActive(true);
        }
    }
    skeleton->gameObject()->SetActive(true);
    skeleton->state().SetAnimation(0, "idle", true);
    skeleton->timeScale = 1.0f;
}

void ShuffleStageItem::StopTrace() {
    // Zero means nothing is being followed, which makes repeated calls from reloading, disabling
    // and the tween's end harmless.
    if (_traceID == 0) return;
    if (EffectManager* effects = EffectManager::GetInstance()) effects->DeleteTraceEffect(_traceID, 1.0f);
    _traceID = 0;
}

void ShuffleStageItem::OnDisable() {
    StopTrace();
}

// Both arguments are ignored and the callback is not stored, so Finish would have nothing to run
// for this booster.
void ShuffleStageItem::UseStageItem(bool /*success*/, FinishCallback /*callback*/) {
    const engine::Ref<engine::anim::SkeletonAnimation> skeleton = _curAni;
    // The figure idles at time scale 1 until now, so it jumps to 3 before climbing. With the usual
    // circular ease-in most of the rise comes late: halfway, 1 - sqrt(1 - 0.25) is about 0.13,
    // giving roughly 3.27.
    engine::ui::Tweens::To(kTimeScaleMin, kTimeScaleMax, kTime,
                           [skeleton](float value) {
                               if (auto* s = skeleton.get()) s->timeScale = value;
                           })
        .SetEase(engine::ui::Ease::InCirc)
        .SetTarget(gameObject())
        .OnComplete([self = engine::Ref<ShuffleStageItem>(this)] {
            if (ShuffleStageItem* item = self.get()) {
                if (EffectManager* effects = EffectManager::GetInstance())
                    effects->PlayEffect(EffectType::fx_block_Shuffle_002, effects->gameObject(),
                                        item->gameObject()->position(), "", kOrder, true);
                item->StopTrace();
                // The effect is only hidden and its reference kept; the next LoadStateItem removes
                // it.
                if (EffectControl* effect = item->_effect.get()) effect->gameObject()->SetActive(false);
            }
            engine::Trace::Event("booster.shuffle");
            // This stands outside the item check, so the board still gets its shuffle if the
            // booster object has gone by the time the tween completes.
            if (StageManager* manager = StageManager::PeekInstance())
                manager->SetGameState(StageManager::GameState::ShuffleColorCandy);
        });
    SoundManager::PlayEffectSound(EffectSound::sound_booster_shuffle_use);
}
