#pragma once

#include "engine/scene/Math.h"
#include "pieces/FakeCandy.h"

class EffectControl;
namespace engine::ui {
class TweenPosition;
}

// The flying copies of a boss stage: eaten pieces to the boss's mouth (1 damage each on
// arrival), defended pieces to its shield (unlisted there, then falling away), pieces to the
// basket beside it, and the boss's shot from the boss onto a plain candy. Pooled under
// "FakeCandyBossAttact". The eat, defence and basket flights share one curved move of 0.6 to
// 0.8 s with a pulse up to 1.5 and down to half size.
class BossFakeCandy : public FakeCandy {
public:
    static constexpr const char* kPoolKey = "FakeCandyBossAttact";
    static constexpr float kScaleLimiteCount = 6.0f;
    static constexpr float kDefBounceTime = 0.63f;

    static BossFakeCandy* MakeFakeCandy();

    void StartBossEatAnimation(engine::Vector3 end, ccFakeCandyFinishAnimation callback);
    void StartBossDefAnimation(engine::Vector3 end);
    void StartBossBasket(engine::Vector3 end, ccFakeCandyFinishAnimation callback);
    // The shot flies from where the copy stands to the piece (or cell) of its own cell.
    void BossAttackAnimation(engine::Vector3 start, ccFakeCandyFinishAnimation callback);
    // The shot's flight time for a squared distance in world units.
    static float AttackFlightTime(float squaredDistance);

    void DataReset() override;

protected:
    const char* PoolKey() const override { return kPoolKey; }

private:
    enum class EndKind : int { Finish = 0, Waiting = 1, Bounce = 2 };
    void CurveMove(engine::Vector3 end, ccFakeCandyFinishAnimation callback, EndKind endKind);
    void FinishFakeAnimationToWaiting();
    void BossDef2();
    void FinishFakeAnimationBossAttack();

    engine::Ref<EffectControl> _effectBossAttack;
    engine::Ref<engine::ui::TweenPosition> _tweenBossAttackPos;
    engine::Vector3 _vMaxScale{1.5f, 1.5f, 1.0f};
    engine::Vector3 _vMinScale{0.5f, 0.5f, 1.0f};
};
