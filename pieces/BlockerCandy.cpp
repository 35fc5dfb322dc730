/*
 * Shared steps for blocker pieces: leaving the board with effect, score and sound, playing pooled
 * effects, shaking in the cell and placing the skeleton. The shake and the removal steps both end
 * an action through FinishAnimation.
 */
#include "pieces/BlockerCandy.h"

#include "board/StageManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"

void BlockerCandy::RunRemovalStep(ccFinishAnimation callback, RemovalSteps steps, EffectType effect,
                                  EffectSound soundAfter) {
    // The callback is kept only with this step; without it, it is dropped uncalled.
    if (steps.playing) {
        _isPlayingAnimation = true;
        SetFinishAnimationCallback(std::move(callback));
    }
    if (steps.depth) SetCandyDepth(CandyDepth::Animation, -1.0f);
    PlayEffectHere(effect);
    StageManager* manager = StageManager::PeekInstance();
    if (manager && steps.activity) manager->AddActivityCandy(this);
    if (manager && steps.score) manager->AddScore2(GetBaseScore());
    const engine::Ref<Candy> self(this);
    if (steps.finish) FinishAnimation();
    // FinishAnimation may already have ended the piece or taken it off the board. The Ref is
    // tested first, so IsTaken is not called on a piece that is gone.
    if (self && IsTaken()) {
        if (manager && steps.activity) manager->RemoveActivityCandy(this);
        LeaveBoard();
    }
    SoundManager::PlayEffectSound(soundAfter);
}

void BlockerCandy::LeaveBoard() {
    if (StageManager* manager = StageManager::PeekInstance())
        manager->RemoveCandy(this, false, !_fusionChildActive, 0, true, true);
}

EffectControl* BlockerCandy::PlayEffectHere(EffectType type, int order) const {
    if (type == EffectType::None) return nullptr;
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects) return nullptr;
    // Placed under the manager and not under the piece, so the effect can outlast the piece's
    // removal.
    return effects->PlayPoolEffect(type, effects->gameObject(), GetRemoveAndActionEffectWorldPos(), "", order,
                                   true, true);
}

EffectControl* BlockerCandy::PlayEffectOn(EffectType type, engine::Vector3 local, int order,
                                          bool autoDelete) {
    if (type == EffectType::None) return nullptr;
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects) return nullptr;
    return effects->PlayPoolEffect(type, gameObject(), local, "", order, false, autoDelete);
}

void BlockerCandy::ShakeInCell(IngameTweenManager::TweenType type) {
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    // The tween starts and ends at the cell's centre, so the piece comes to rest there; it keeps
    // its own z so that its depth does not change.
    engine::Vector3 centre = CellLocalPosition(_row, _column);
    centre.z = LocalPosition().z;
    const engine::Ref<Candy> self(this);
    auto end = [self] {
        if (Candy* candy = self.get()) candy->FinishAnimation();
    };
    // When no tween starts, its end callback will not come, so the action is finished here.
    if (!tweens || !tweens->PlayTweenPosition(type, DirectionTween(), centre, centre, end, false, 0.0f, 0.0f))
        FinishAnimation();
}

void BlockerCandy::SetSkeletonLocal(engine::Vector3 position) {
    // Kept even without a skeleton, so the getter still reports the value last set.
    _skeletonLocal = position;
    if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get())
        skeleton->gameObject()->SetLocalPosition(position);
}

void BlockerCandy::SetSkeletonScale(engine::Vector3 scale) {
    _skeletonScale = scale;
    if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get())
        skeleton->gameObject()->SetLocalScale(scale);
}
