/*
 * Flies the copies of pieces that travel between the board and a boss. The eat, defence and basket
 * flights all go through CurveMove and differ in the end step chosen by EndKind, while the boss's
 * shot uses a tween component of its own and then shakes the candies around the cell it hits. The
 * finish callback is held in _ccFakeFinishAnimation during a flight. Completion handlers hold a
 * Ref to the copy and test it, because the copy may be gone when a tween ends.
 */
#include "missions/BossFakeCandy.h"

#include <array>
#include <utility>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "pieces/Candy.h"
#include "pieces/PieceFactory.h"

namespace {

constexpr float kShadowHeight = 50.0f;
constexpr float kBounceShadowHeight = 100.0f;
constexpr float kPulseShare = 0.5f;
constexpr int kEffectOrder = 100;
// The defended copy falls away by this much (world units), raised by a further 0.1 to 0.3.
constexpr float kBounceX = 0.9f;
constexpr float kBounceY = -0.2f;
constexpr float kBounceRiseMin = 0.1f;
constexpr float kBounceRiseMax = 0.3f;
// The 3 x 3 block a shot shakes, as (row, column) offsets, in this order.
constexpr std::array<std::pair<int, int>, 9> kShakeOrder{
    {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
// Multiplied by the cell offsets, so the neighbour at (-1, 1) is pushed by (-5, 5) and the middle
// cell by (0, 0).
constexpr int kShakeDistance = 5;

}  // namespace

BossFakeCandy* BossFakeCandy::MakeFakeCandy() {
    return TakeFromPool<BossFakeCandy>(kPoolKey);
}

float BossFakeCandy::AttackFlightTime(float squaredDistance) {
    // Grows with the square of the distance: a gap of 2 units (squared 4) takes (1.344 + 0.139) *
    // 0.4 = about 0.59 s, and a gap of zero still takes about 0.06 s.
    return (squaredDistance * 0.336f + 0.139f) * 0.4f;
}

void BossFakeCandy::StartBossEatAnimation(engine::Vector3 end, ccFakeCandyFinishAnimation callback) {
    CurveMove(end, std::move(callback), EndKind::Finish);
}

void BossFakeCandy::StartBossDefAnimation(engine::Vector3 end) {
    CurveMove(end, nullptr, EndKind::Bounce);
}

void BossFakeCandy::StartBossBasket(engine::Vector3 end, ccFakeCandyFinishAnimation callback) {
    CurveMove(end, std::move(callback), EndKind::Waiting);
}

// Starts the flight first, because FlyCurveTo sets the duration that the shadow and the pulse must
// share. Without a game object nothing starts and the callback is dropped.
void BossFakeCandy::CurveMove(engine::Vector3 end, ccFakeCandyFinishAnimation callback, EndKind endKind) {
    engine::GameObject* object = gameObject();
    if (!object) return;
    _isPlayingAnimation = true;
    // Cleared so that a bounce, which brings no callback, cannot run one left from an earlier
    // flight.
    _ccFakeFinishAnimation = nullptr;
    SliceFlyCandy();
    float duration = 0.0f;
    const engine::Ref<BossFakeCandy> self(this);
    FlyCurveTo(end, engine::ui::Ease::InQuad, duration).OnComplete([self, endKind] {
        BossFakeCandy* copy = self.get();
        if (!copy) return;
        switch (endKind) {
            case EndKind::Finish:
                copy->FinishFakeAnimation();
                break;
            case EndKind::Waiting:
                copy->FinishFakeAnimationToWaiting();
                break;
            case EndKind::Bounce:
                copy->BossDef2();
                break;
        }
    });
    if (callback) _ccFakeFinishAnimation = std::move(callback);
    CreateShadowCandy(duration, kShadowHeight);
    PulseInFlight(_vMaxScale, _vMinScale, kPulseShare, duration, kScaleLimiteCount);
}

void BossFakeCandy::FinishFakeAnimationToWaiting() {
    ReleaseShownCandy();
    // The callback is moved out and the member emptied before the call, so the FinishFakeAnimation
    // at the end cannot run it a second time. The flags are lowered after the callback, which
    // therefore still sees the copy as playing and in use.
    ccFakeCandyFinishAnimation callback = std::move(_ccFakeFinishAnimation);
    _ccFakeFinishAnimation = nullptr;
    if (callback) callback(this);
    _isPlayingAnimation = false;
    _isUsingFakeCandy = false;
    FinishFakeAnimation();
}

void BossFakeCandy::BossDef2() {
    ccFakeCandyFinishAnimation callback = std::move(_ccFakeFinishAnimation);
    _ccFakeFinishAnimation = nullptr;
    if (callback) callback(this);
    // Unlisted at the shield: the basket and the turn's end no longer wait for it.
    UnlistFromStage();
    engine::GameObject* object = gameObject();
    if (!object) return;
    const float unit = WorldUnit();
    const engine::Vector3 position = object->position();
    const float rise = engine::World::Current().random().Range(kBounceRiseMin, kBounceRiseMax);
    // With the rise of 0.1 to 0.3 added to -0.2, the end lies 0.9 units to the right and between
    // 0.1 below and 0.1 above the shield point.
    const engine::Vector3 end{position.x + kBounceX * unit, position.y + (kBounceY + rise) * unit, 0.0f};
    const engine::Vector3 middle = (position + end) * 0.5f;
    const engine::Ref<BossFakeCandy> self(this);
    // Both control points are the midpoint, so the path is a straight line and the easing alone
    // shapes the movement.
    engine::ui::Tweens::MovePath(object, {middle, middle, end}, kDefBounceTime,
                                 engine::ui::PathType::CubicBezier)
        .SetEase(engine::ui::Ease::OutQuart)
        .OnComplete([self] {
            if (BossFakeCandy* copy = self.get()) copy->FinishFakeAnimation();
        });
    CreateShadowCandy(kDefBounceTime, kBounceShadowHeight);
}

// Uses _row and _column as the cell to hit, so they must be set before the call. Without a current
// phase or a game object it returns before changing anything, and the callback is not kept.
void BossFakeCandy::BossAttackAnimation(engine::Vector3 /*start*/, ccFakeCandyFinishAnimation callback) {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    engine::GameObject* object = gameObject();
    if (!phase || !object) return;
    _isPlayingAnimation = true;
    SliceFlyCandy();
    _ccFakeFinishAnimation = std::move(callback);
    // The cell's place is the fallback. A piece that is there gives its actual position, which can
    // differ from the cell while it moves.
    engine::Vector3 target = phase->CandyWorldPosition(_row, _column);
    if (const Candy* piece = phase->GetCandy(_row, _column))
        if (const engine::GameObject* pieceObject = piece->gameObject()) target = pieceObject->position();
    // Added once and reused until DataReset destroys it. It starts disabled so that it does not
    // move the copy before PlayTweenPosition sets it up.
    if (!_tweenBossAttackPos) {
        auto* tween = object->AddComponent<engine::ui::TweenPosition>();
        tween->SetEnabled(false);
        _tweenBossAttackPos = tween;
    }
    const engine::Vector3 from = object->position();
    const float unit = WorldUnit();
    // Divided by the world unit, because AttackFlightTime expects the squared distance in units
    // and not in raw scene coordinates.
    const engine::Vector3 gap = (target - from) * (1.0f / unit);
    const float duration = AttackFlightTime(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
    const engine::Ref<BossFakeCandy> self(this);
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    engine::ui::TweenPosition* move = tweens ? tweens->PlayTweenPosition(
                                                   IngameTweenManager::TweenType::BOSSATTACK_CANDY_Curva,
                                                   _tweenBossAttackPos.get(), from, target,
                                                   [self] {
                                                       if (BossFakeCandy* copy = self.get())
                                                           copy->FinishFakeAnimationBossAttack();
                                                   },
                                                   true, 0.0f, duration)
                                             : nullptr;
    StartTweenScaleUp(duration, IngameTweenManager::TweenType::CANDY_BOSS_ATTACK);
    if (EffectManager* effects = EffectManager::GetInstance())
        _effectBossAttack =
            effects->PlayEffect("boss_attack_01", object, object->position(), "", kEffectOrder, true);
    // Without the preset the shot lands at once.
    if (!move) FinishFakeAnimationBossAttack();
}

void BossFakeCandy::FinishFakeAnimationBossAttack() {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    const int row = _row;
    const int column = _column;
    for (const auto& [rowGap, columnGap] : kShakeOrder) {
        Candy* candy = phase->GetCandy(row + rowGap, column + columnGap);
        // The shake passes over cells without a plain colour candy, candies already moving, pushed
        // or claimed by an owner, and columns outside the enabled ones, so it does not disturb a
        // movement under way.
        if (!candy || candy->GetCandyType() != CandyType::CandyType_Color) continue;
        if (candy->IsPlayingAnimation() || candy->IsPushAnimation() || candy->GetPreoccufiedOwner() >= 0)
            continue;
        if (!phase->IsInEnableColumn(candy->GetColumn())) continue;
        candy->StartMoveBackAnimation(IngameTweenManager::TweenType::BOSSATTACK_CANDY_OUTIN,
                                      kShakeDistance * rowGap, kShakeDistance * columnGap, true, nullptr);
        candy->SetPlayingAnimation(true);
    }
    // The ice count and the position are read before FinishFakeAnimation ends this copy's use,
    // because the impact effect below still needs both.
    const bool carriedIce = _iceCount > 0;
    engine::GameObject* object = gameObject();
    const engine::Vector3 where = object ? object->position() : engine::Vector3::Zero();
    FinishFakeAnimation();
    EffectManager* effects = EffectManager::GetInstance();
    if (effects)
        effects->PlayEffect(carriedIce ? "boss_attack_02" : "boss_attack_03", nullptr, where, "",
                            kEffectOrder, true);
    if (EffectControl* trail = _effectBossAttack.get()) {
        // The trail is a child of the copy, so it is moved under the effect manager before it is
        // ended and does not depend on the finished copy.
        if (effects && trail->gameObject()) trail->gameObject()->SetParent(effects->gameObject(), true);
        trail->SetDestory();
    }
    _effectBossAttack = {};
}

void BossFakeCandy::DataReset() {
    FakeCandy::DataReset();
    if (engine::ui::TweenPosition* tween = _tweenBossAttackPos.get()) {
        // Disabled first so that it stops driving the object at once. The Ref is then emptied,
        // which makes the next BossAttackAnimation add a fresh component.
        tween->SetEnabled(false);
        engine::Destroy(tween);
    }
    _tweenBossAttackPos = {};
}
