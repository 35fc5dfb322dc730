/*
 * Runs a coin's flight as a chain of tweens: CoinMoveToFirst stores the target, amount and
 * callback in members, and each leg's completion starts the next step, ending in
 * FinishMoveToObject. The members carry the values between legs, so a second launch during a
 * flight would overwrite them. Awake looks up the scale tween and Start sets up the skeletal
 * object, both apart from that chain.
 */
#include "fx/CoinObject.h"

#include "core/UtilScene.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "fx/FxPool.h"

using engine::GameObject;
using engine::Vector3;
using engine::anim::SkeletonAnimation;
using engine::ui::Ease;
using engine::ui::Tweens;
using engine::ui::TweenScale;

namespace {
engine::Random& Rng() {
    return engine::World::Current().random();
}
}  // namespace

void CoinObject::Awake() {
    _tweenScale = GetComponent<TweenScale>();
    if (TweenScale* tween = _tweenScale.get()) tween->SetEnabled(false);
}

void CoinObject::Start() {
    SetCoinSpine();
}

void CoinObject::SetCoinSpine() {
    if (!_spineAni) {
        GameObject* coin = FxPool::LoadSpineObject(kSpineName, gameObject());
        _spineAni = coin ? coin->GetComponent<SkeletonAnimation>() : nullptr;
    }
    SkeletonAnimation* spine = _spineAni.get();
    if (!spine) return;
    spine->state().SetAnimation(0, kIdleAnimation, true);
    const engine::ui::Panel* panel = rootPanel.get();
    // Without a panel the base order is 0 and the coin gets 1.
    const int order = (panel ? panel->sortingOrder : 0) + 1;
    UtilScene::SetSortingOrder(spine->gameObject(), order, engine::ui::Panel::kUiLayer);
}

Vector3 CoinObject::GetFirstCenter(Vector3 start) {
    const float x = Rng().Range(start.x - 0.2f, start.x + 0.2f);
    const float y = Rng().Range(start.y - 0.2f, start.y + 0.2f);
    return {x, y, 0.0f};
}

float CoinObject::GetFireMoveTime() {
    return 0.4f + Rng().Range(-0.1f, 0.1f);
}

float CoinObject::GetSecondTime() {
    return 0.6f + Rng().Range(-0.1f, 0.1f);
}

void CoinObject::CoinMoveToFirst(Vector3 endPos, int count, AmountCallback callback) {
    EndPos = endPos;
    coinCount = count;
    AniEndCallback = std::move(callback);

    const Vector3 start = gameObject()->position();
    CenterPos = GetFirstCenter(start);
    const float first = GetFireMoveTime();
    // Drawn before the first leg starts because the growth below must span both legs: 0.45 s and
    // 0.62 s give a scale tween of 1.07 s.
    secondMoveTime = GetSecondTime();

    Tweens::MovePath(gameObject(), {CenterPos}, first).SetEase(Ease::Linear).OnComplete([this] {
        CoinMoveToSecond();
    });
    StartTweenScaleUp(first + secondMoveTime);
}

void CoinObject::CoinMoveToSecond() {
    // Lowers the stored end itself, so a second call would aim another 0.22 lower; a y of 3.0
    // becomes 2.78.
    EndPos.y -= kEndDrop;
    Tweens::MovePath(gameObject(), {EndPos}, secondMoveTime).SetEase(Ease::InCirc).OnComplete([this] {
        FinishMoveToObject();
    });
}

void CoinObject::FinishMoveToObject() {
    // Reports first, since coinCount and the callback belong to the component being destroyed.
    if (AniEndCallback) AniEndCallback(coinCount);
    engine::Destroy(gameObject());
}

void CoinObject::StartTweenScaleUp(float duration) {
    if (!_tweenScale) _tweenScale = gameObject()->AddComponent<TweenScale>();
    TweenScale* tween = _tweenScale.get();
    if (!tween) return;
    tween->duration = duration;
    tween->PlayForward();
}
