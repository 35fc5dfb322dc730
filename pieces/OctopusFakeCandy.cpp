/*
 * Dresses a pooled copy of a piece for one shot and carries it along a cubic Bezier curve to its
 * landing point. ShotOctopus sets the landing cell, the callback, the scale and spin tweens, the
 * shadow and the trail, but moves nothing. Fly starts the coroutine that places the copy frame by
 * frame and calls FinishFakeAnimation at the curve's end, so the callback has to be handed over
 * before then. DataReset lets go of the trail through the link id that ShotOctopus kept.
 */
#include "pieces/OctopusFakeCandy.h"

#include <algorithm>

#include "core/ConfigManager.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "pieces/Candy.h"
#include "pieces/ShadowCandy.h"

namespace {

constexpr float kTurn = 42.0f;
constexpr float kShadowScale = 190.0f;
constexpr int kShotTrailOrder = 100;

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
    const OctopusCandyConfig& config = ConfigManager::GetOctopus();
    if (Candy* shown = GetCandy()) {
        engine::GameObject* piece = shown->gameObject();
        piece->SetLocalScale(config.startScale);
        // The two scale tweens split the time: with a scaleTime of 0.4 s the piece reaches
        // scaleMax after 0.2 s, and the delayed one brings it to normal size at 0.4 s.
        engine::ui::Tweens::ScaleTo(piece, config.scaleMax, config.scaleTime / 2.0f);
        engine::ui::Tweens::ScaleTo(piece, engine::Vector3::One(), config.scaleTime / 2.0f)
            .SetDelay(config.scaleTime / 2.0f);
        piece->SetLocalEulerZ(invert ? kTurn : -kTurn);
        engine::ui::Tweens::RotateTo(piece, engine::Vector3::Zero(), 0.2f).SetDelay(0.1f);
    }
    if (ShadowCandy* shadow = ShadowCandy::CreateOctopusShadow(gameObject(), 1.2f, 50.0f)) {
        _shadowCandy = shadow;
        shadow->gameObject()->SetLocalScale(config.startScale * 100.0f);
        engine::ui::Tweens::ScaleTo(shadow->gameObject(), {kShadowScale, kShadowScale, 1.0f},
                                    config.scaleTime)
            .SetEase(engine::ui::Ease::OutCubic);
    }
    if (EffectManager* effects = EffectManager::GetInstance()) {
        if (EffectControl* trail =
                effects->PlayPoolEffect(EffectType::fx_octo_canon_02, effects->gameObject(),
                                        gameObject()->position(), "", kShotTrailOrder, true)) {
            _effect = trail;
            _linkEffectID = effects->SetTraceEffect(trail, gameObject());
        }
    }
}

void OctopusFakeCandy::DataReset() {
    FakeCandy::DataReset();
    // The link is cut by its stored id, so this has to come before the id goes back to -1.
    if (_effect)
        if (EffectManager* effects = EffectManager::PeekInstance())
            effects->DeleteTraceEffect(_linkEffectID, 1.0f);
    _effect.reset();
    _linkEffectID = -1;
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
        // While the clock stands still nothing advances; without this branch speedUp would keep
        // growing during a pause.
        if (dt == 0.0f) {
            co_await engine::WaitFrame();
            continue;
        }
        // Clamping before placing puts the last step exactly on p4, even when a long frame
        // overshoots.
        t = std::min(t, 1.0f);
        gameObject()->SetPosition(Util::Bezier4(p1, p2, p3, p4, t));
        if (t >= 1.0f) break;
        // The cube passes 0.2 at a t of about 0.585, roughly 0.37 s in at 1.6 per second; from
        // there the rate restarts at 1.0 and gains 0.05 with each frame.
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
