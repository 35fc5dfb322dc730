/*
 * Runs a speech balloon as a timed state machine driven by Update. A waiting balloon counts down,
 * tries to show itself through a random draw, stays up for its show time, then plays its end and
 * waits again. A flag shared by the family keeps two of its balloons from being up together, so
 * whoever raised it must lower it. Init has to come first, since it builds the skeleton the other
 * methods animate.
 */
#include "pieces/BalloonTip.h"

#include <algorithm>
#include <cmath>

#include "board/StageManager.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void BalloonTip::Init(CandyType /*kind*/) {
    if (!_skeletonAnimation) {
        engine::GameObject* spine = engine::GameObject::Create(kSpineName, gameObject());
        spine->SetLocalPosition({0.0f, 0.0f, -1.0f});
        auto* skeleton = spine->AddComponent<engine::anim::SkeletonAnimation>(kSpineName);
        skeleton->initialSkinName = SkinName();
        skeleton->Initialize(true);
        skeleton->skeleton().SetSkin(SkinName());
        _skeletonAnimation = skeleton;
        _render = spine->GetComponent<engine::anim::MeshRenderer>();
        // Once its end has played the balloon is put away, so a hidden one costs a frame nothing.
        const engine::Ref<BalloonTip> self(this);
        // The handler skips an end that completes while the state is Idle, because by then the
        // balloon is up again and must stay visible.
        skeleton->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
            BalloonTip* tip = self.get();
            if (!tip || entry.animationName() != kAnimationEnd || tip->_state == TipState::Idle) return;
            if (engine::anim::SkeletonAnimation* own = tip->_skeletonAnimation.get())
                own->gameObject()->SetActive(false);
        });
    }
    _nowTime = _delayTIme;
    _skeletonAnimation->gameObject()->SetActive(false);
}

bool BalloonTip::IsShown() const {
    const engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get();
    return skeleton && skeleton->gameObject()->activeSelf();
}

void BalloonTip::Update() {
    // The countdown also runs while the stage is not Started, so a wait can already be over when
    // play begins. It stops once below zero.
    if (_nowTime >= 0.0f) _nowTime -= engine::Time::deltaTime();
    const StageManager* manager = StageManager::PeekInstance();
    if (!manager || manager->GetGameState() != StageManager::GameState::Started) return;
    if (_nowTime > 0.0f) return;
    switch (_state) {
        case TipState::Idle:
            if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get())
                skeleton->state().SetAnimation(0, kAnimationEnd, false);
            _state = TipState::Wating;
            _nowTime = _delayTIme;
            SharedShow() = false;
            break;
        case TipState::Wating:
            TryShow();
            break;
        case TipState::Start:
        case TipState::End:
            break;
    }
}

void BalloonTip::TryShow() {
    // The wait restarts before any check, so a try blocked by another balloon or lost in the draw
    // costs a full 10 s. Only a lost draw raises _failCount.
    _nowTime = _delayTIme;
    if (SharedShow()) return;
    const int draw = engine::World::Current().random().Range(0, 100);
    if (!DrawShows(draw, _failCount)) {
        ++_failCount;
        return;
    }
    _failCount = 0;
    engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get();
    if (skeleton) {
        engine::GameObject* spine = skeleton->gameObject();
        spine->SetActive(true);
        // Taking the absolute x scale lets each showing choose its side afresh; multiplying the
        // signed scale would flip an already mirrored balloon back.
        const float mirror = spine->position().x >= MirrorWorldX() ? -1.0f : 1.0f;
        const engine::Vector3 scale = spine->localScale();
        spine->SetLocalScale({mirror * std::abs(scale.x), scale.y, scale.z});
        skeleton->state().SetAnimation(0, kAnimationStart, false);
        skeleton->state().AddAnimation(0, kAnimationIdle, true, 0.0f);
    }
    _state = TipState::Idle;
    _nowTime = _showTIme;
    SharedShow() = true;
}

void BalloonTip::EndAni() {
    // Only a balloon that is up may clear the shared flag; otherwise parking a waiting one would
    // release the flag held by another.
    if (_state == TipState::Idle) {
        if (engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get())
            skeleton->state().SetAnimation(0, kAnimationEnd, false);
        SharedShow() = false;
    }
    _state = TipState::End;
}

void BalloonTip::StartIdleAni() {
    if (_state != TipState::End) return;
    _state = TipState::Wating;
    _nowTime = _delayTIme;
}

void BalloonTip::SetDepth(int sortingOrder) {
    if (engine::anim::MeshRenderer* render = _render.get())
        render->sortingOrder = std::max(sortingOrder, kMinSortingOrder);
}
