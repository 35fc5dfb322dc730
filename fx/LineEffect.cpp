/*
 * Flies this object along a random curve while it carries a borrowed trail effect. PlayEffect
 * makes sure an effect is held through Init, then starts a path tween whose completion calls
 * OnFinishMove. That starts a countdown, and Update calls Release when it runs out. Release
 * forgets the effect, so the next flight borrows again; OnDestroy takes the same way out.
 */
#include "fx/LineEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectManager.h"

using engine::GameObject;
using engine::Vector3;

void LineEffect::Init() {
    // A flight started before the last effect was released keeps using that one instead of
    // borrowing a second.
    if (_effect) return;
    EffectControl* control = EffectManager::GetInstance()->PlayPoolEffect(
        _effectType, gameObject(), Vector3::Zero(), "", 100, true, false, 0.0f);
    if (!control) return;
    _effect = control;
    control->SetSortLayer(79);
    control->gameObject()->SetActive(false);
    _trail = control->gameObject()->GetComponentInChildren<engine::anim::TrailRenderer>(true);
}

void LineEffect::PlayEffect(int id, Vector3 startPos, Vector3 endPos, float speed,
                            std::function<void(int)> callFunc) {
    Init();
    if (EffectControl* control = _effect.get()) {
        control->gameObject()->SetPosition({startPos.x, startPos.y, 0.0f});
        control->gameObject()->SetActive(true);
    }
    _callFunc = std::move(callFunc);
    // Holds off the release in Update during the flight, since _finishTime keeps counting down and
    // may already be below zero.
    _finish = false;
    _id = id;

    const Vector3 start{startPos.x, startPos.y, 0.0f};
    const Vector3 end{endPos.x, endPos.y, 0.0f};
    const Vector3 mid = (start + end) * 0.5f;
    const float len = Vector3::Distance(start, end);
    // Applied to x and y with separately drawn signs, so the bend point is one corner of a square
    // around the midpoint. From (0, 0) to (10, 0) the length is 10 and the bend 2, giving x 3 or 7
    // and y -2 or 2.
    const float bend = 0.2f * len;
    engine::Random& random = engine::World::Current().random();
    const float sx = random.Range(0, 2) == 1 ? -1.0f : 1.0f;
    const float sy = random.Range(0, 2) == 1 ? -1.0f : 1.0f;
    bend_ = {mid.x + sx * bend, mid.y + sy * bend, 0.0f};

    // A speed of zero or less gives a duration of 0 instead of a division by zero. A length of 300
    // at speed 600 takes 0.5 s.
    const float duration = speed > 0.0f ? len / speed : 0.0f;
    // An earlier flight still running would compete for the object's position.
    move_.Kill();
    gameObject()->SetPosition(start);
    move_ = engine::ui::Tweens::MovePath(gameObject(), {bend_, bend_, end}, duration,
                                         engine::ui::PathType::CubicBezier);
    move_.SetEase(engine::ui::Ease::OutQuad).OnComplete([this] { OnFinishMove(); });
}

void LineEffect::OnFinishMove() {
    // Set before the callback, so finished() is already true inside it.
    _finishTime = kFinishTime;
    _finish = true;
    if (_callFunc) _callFunc(_id);
}

void LineEffect::OnMoveUpdate(Vector3 value) {
    if (EffectControl* control = _effect.get()) control->gameObject()->SetLocalPosition(value);
}

// Only hides the effect: it is still held, and Release must still give it back.
void LineEffect::EffectHide() {
    if (EffectControl* control = _effect.get()) control->gameObject()->SetActive(false);
}

void LineEffect::Update() {
    _finishTime -= engine::Time::deltaTime();
    if (_effect && _finish && _finishTime <= 0.0f) Release();
}

// Can be called repeatedly: once _effect is empty there is nothing to return. Without a manager
// the effect is just forgotten.
void LineEffect::Release() {
    if (EffectControl* control = _effect.get()) {
        GameObject* obj = control->gameObject();
        // Going down with this object: nothing left to give back.
        if (!obj->isDestroying())
            if (EffectManager* manager = EffectManager::PeekInstance())
                manager->ReturnObject(std::string(EffectTypeName(_effectType)), obj);
    }
    _effect.reset();
    _trail.reset();
}

void LineEffect::OnDestroy() {
    // Stopped first, so the tween cannot call OnFinishMove on a destroyed component.
    move_.Kill();
    Release();
}
