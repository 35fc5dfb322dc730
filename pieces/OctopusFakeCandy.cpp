#include "pieces/OctopusFakeCandy.h"

#include <algorithm>

#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "pieces/Candy.h"
#include "pieces/ShadowCandy.h"

namespace {

const engine::Vector3 kStartScale{1.0f, 0.3f, 1.0f};
const engine::Vector3 kScaleMax{1.3f, 1.3f, 1.0f};
constexpr float kScaleTime = 1.0f;
constexpr float kTurn = 42.0f;
constexpr float kShadowScale = 190.0f;

}  // namespace

OctopusFakeCandy* OctopusFakeCandy::MakeFakeCandy() {
    return TakeFromPool<OctopusFakeCandy>(kPoolKey);
}

void OctopusFakeCandy::ShotOctopus(Candy* target, bool invert, ccFakeCandyFinishAnimation callback) {
    if (target) {
        _row = target->GetRow();
        _column = target->GetColumn();
    }
    if (callback) SetFakeFinishAnimation(std::move(callback));
    _isPlayingAnimation = true;
    if (Candy* shown = GetCandy()) {
        engine::GameObject* piece = shown->gameObject();
        piece->SetLocalScale(kStartScale);
        engine::ui::Tweens::ScaleTo(piece, kScaleMax, kScaleTime / 2.0f);
        engine::ui::Tweens::ScaleTo(piece, engine::Vector3::One(), kScaleTime / 2.0f)
            .SetDelay(kScaleTime / 2.0f);
        piece->SetLocalEulerZ(invert ? kTurn : -kTurn);
        engine::ui::Tweens::RotateTo(piece, engine::Vector3::Zero(), 0.2f).SetDelay(0.1f);
    }
    if (ShadowCandy* shadow = ShadowCandy::CreateOctopusShadow(gameObject(), 1.2f, 50.0f)) {
        _shadowCandy = shadow;
        shadow->gameObject()->SetLocalScale(kStartScale * 100.0f);
        engine::ui::Tweens::ScaleTo(shadow->gameObject(), {kShadowScale, kShadowScale, 1.0f}, kScaleTime)
            .SetEase(engine::ui::Ease::OutCubic);
    }
}

void OctopusFakeCandy::Fly(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4) {
    StartCoroutine(OnMove(p1, p2, p3, p4));
}

engine::Routine OctopusFakeCandy::OnMove(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                         engine::Vector3 p4) {
    co_await engine::WaitFrame();
    float t = 0.0f;
    float speedUp = 0.0f;
    for (;;) {
        const float dt = engine::Time::deltaTime();
        if (dt == 0.0f) {
            co_await engine::WaitFrame();
            continue;
        }
        t = std::min(t, 1.0f);
        gameObject()->SetPosition(Util::Bezier4(p1, p2, p3, p4, t));
        if (t >= 1.0f) break;
        if (t * t * t > 0.2f) {
            t += dt * (1.0f + speedUp);
            speedUp += 0.05f;
        } else {
            t += dt * 1.6f;
        }
        co_await engine::WaitFrame();
    }
    FinishFakeAnimation();
}
