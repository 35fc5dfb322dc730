/*
 * Takes a four-cell blocker from its first hit to its disappearance. StartDamage lowers _life and
 * picks the animation, sound and effect of that stage; the last stage clears the cells at once,
 * while the object stays on screen until its skeleton reports the free animation done.
 * OnEndedAnimation then either hides it or sends it flying to the mission icon, and
 * OnFinishedCollectAnimation closes that flight. _isPlayingAnimation is up for this whole last
 * stretch, so it must be set before the free animation starts.
 */
#include "pieces/CoconutCandyNode.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontNode.h"
#include "pieces/FakeCandy.h"

CoconutCandyNode::CoconutCandyNode() : BigCandy2x2(CandyType::CandyType_Coconut) {}

void CoconutCandyNode::SetBigCandyNode(const CandyMatrix& cell) {
    BigCandy2x2::SetBigCandyNode(cell);
    _bigBigBalloonDamageOne = true;
    _life = kLife;
    if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get()) {
        PlayAnimation(_animationName_Idle, true);
        const engine::Ref<CoconutCandyNode> self(this);
        // If SetBigCandyNode runs again on the same object, a non-zero _listener keeps a second
        // handler from being added, which would answer one animation end twice.
        if (_listener == 0)
            _listener = skeleton->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
                if (CoconutCandyNode* coconut = self.get()) coconut->OnEndedAnimation(entry.animationName());
            });
    }
    SetBigCandyDepth(CandyDepth::Normal);
    RefreshMark();
}

void CoconutCandyNode::PlayEffectAbove(EffectType type, int orderShift) {
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects) return;
    // Without a mesh renderer the order falls back to 2, so a shift of 1 gives 3.
    const int order = (_meshRender ? _meshRender->sortingOrder : 2) + orderShift;
    effects->PlayPoolEffect(type, effects->gameObject(), gameObject()->position(), "", order, true);
}

void CoconutCandyNode::StartDamage(int rootCandyIndex) {
    if (_row < 0 || !AcceptRoot(rootCandyIndex)) return;
    // The switch works on the life before the hit, so 1 is the freeing hit. The mark is refreshed
    // with the lowered value and is therefore already empty when that hit plays.
    const int before = _life;
    --_life;
    RefreshMark();
    switch (before) {
        case 3:
            SoundManager::PlayEffectSound(EffectSound::sound_block_coconut_dmg);
            PlayAnimation(_animationName_1_Damage, false, _animationName_1_DamageLoop);
            PlayEffectAbove(EffectType::fx_coconut_01, 1);
            break;
        case 2:
            SoundManager::PlayEffectSound(EffectSound::sound_block_coconut_dmg);
            PlayAnimation(_animationName_2_Damage, false, _animationName_2_DamageLoop);
            PlayEffectAbove(EffectType::fx_coconut_01, 1);
            break;
        case 1: {
            SoundManager::PlayEffectSound(EffectSound::sound_block_coconut_del);
            _isPlayingAnimation = true;
            SetBigCandyDepth(CandyDepth::Animation);
            PlayAnimation(_animationName_Free, false, _animationName_FreeLoop);
            PlayEffectAbove(EffectType::fx_coconut_02, 1);
            StageManager* manager = StageManager::PeekInstance();
            EffectManager* effects = EffectManager::GetInstance();
            // One below the coconut's own order, so the escape effect sorts behind it: 1 with the
            // fallback of 2.
            const int order = (_meshRender ? _meshRender->sortingOrder : 2) - 1;
            if (effects && manager && manager->IsMissionCandyTypeSet(static_cast<int>(_candyType)) &&
                _skeletonAnimation) {
                // For a mission kind the effect hangs on the skeleton's object, the one that will
                // fly, and its reference is kept for OnDisable. Otherwise it is placed at the
                // coconut's position under the effect manager.
                _effectFly =
                    effects->PlayPoolEffect(EffectType::fx_coconut_escape, _skeletonAnimation->gameObject(),
                                            _skeletonAnimation->gameObject()->localPosition(), "", order);
            } else if (effects) {
                effects->PlayPoolEffect(EffectType::fx_coconut_escape, effects->gameObject(),
                                        gameObject()->position(), "", order, true);
            }
            AfterMonsterRemoveAnimation(_row, _column);
            // Without a skeleton no free animation ends: the coconut goes at once.
            if (!_skeletonAnimation) OnEndedAnimation(_animationName_Free);
            break;
        }
        default:
            break;
    }
}

void CoconutCandyNode::AfterMonsterRemoveAnimation(int mainRow, int mainColumn) {
    RemoveBlock(mainRow, mainColumn, false);
}

void CoconutCandyNode::OnEndedAnimation(const std::string& name) {
    // The handler is told of other animations too, the damage ones among them; the name and the
    // flag let through just the end of the free animation.
    if (name != _animationName_Free || !_isPlayingAnimation) return;
    StageManager* manager = StageManager::PeekInstance();
    if (manager && manager->IsMissionCandyTypeSet(static_cast<int>(_candyType))) {
        // Raised before the flight and lowered in OnFinishedCollectAnimation, so the two calls
        // balance for a flight that completes.
        manager->AddCollectAnimationCount(1);
        const IngameFrontNode* hud = manager->GetIngameFrontNode();
        CollectAnimation(hud ? hud->GetMissionIconPositionCandyType(_candyType) : nullptr);
        return;
    }
    _isPlayingAnimation = false;
    Hide();
}

void CoconutCandyNode::CollectAnimation(engine::GameObject* target) {
    SetBigCandyDepth(CandyDepth::Animation);
    engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get();
    engine::GameObject* flying = skeleton ? skeleton->gameObject() : gameObject();
    engine::Vector3 start = flying->position();
    start.z = 0.0f;
    // With no target the path ends where it starts; the tween is still set up, because its
    // completion does the hiding and the recording.
    const engine::Vector3 end = target ? target->position() : start;
    engine::Vector3 center = Util::GetCurveCenterVector(start, end, IngameConstData::cBossFakeCandyMove);
    center.z = 1.0f;
    const engine::Ref<CoconutCandyNode> self(this);
    engine::ui::Tweens::MovePath(flying, {center, center, end}, FakeCandy::GetFakeMoveTime(),
                                 engine::ui::PathType::CubicBezier)
        .SetEase(DebugManager::testLeanEaseType == 0
                     ? engine::ui::Ease::Linear
                     : static_cast<engine::ui::Ease>(DebugManager::testLeanEaseType))
        .OnComplete([self] {
            if (CoconutCandyNode* coconut = self.get()) coconut->OnFinishedCollectAnimation();
        });
}

void CoconutCandyNode::OnFinishedCollectAnimation() {
    _isPlayingAnimation = false;
    Hide();
    RecordRemoval(_candyType, true, false);
    if (StageManager* manager = StageManager::PeekInstance()) manager->ReduceCollectAnimationCount(1);
}

void CoconutCandyNode::OnDisable() {
    // Just the effect attached to the skeleton is kept in _effectFly. The reference is cleared so
    // that a later disable does not remove it again.
    if (EffectControl* effect = _effectFly.get()) EffectManager::RemoveEffect(effect);
    _effectFly = nullptr;
}

std::string CoconutCandyNode::GetStateMark() const {
    return _life > 0 ? "coconut " + std::to_string(_life) : std::string();
}
