/*
 * Plays the end scene in which a jack spirals over the board and swallows candies. StartFailAction
 * checks the fail-cause cell, works out the path and starts a tween whose progress feeds
 * StartFailMoveJack; each step places the jack, then has Swallow turn it and pull in nearby
 * candies. When the tween ends, OnFinishRot slides the jack away and OnMoveSceenOut reports the
 * end to the StageManager. The tweens run on after the call that made them, so their callbacks
 * hold Refs and check them before use.
 */
#include "missions/MissionFailActingJackNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "pieces/Candy.h"
#include "pieces/FakeCandy.h"
#include "pieces/JackCandy.h"

using engine::Vector3;
using engine::ui::Ease;
using engine::ui::Tweens;

namespace {

// 3.14, not pi: the swirl's turn is as it always was.
constexpr float kSwirlPi = 3.14f;
constexpr float kProgressStep = 10.0f;

}  // namespace

void MissionFailActingJackNode::Awake() {
    // A MovePos child already present is reused; otherwise one is made.
    engine::GameObject* move = gameObject()->Find("MovePos");
    if (!move) move = engine::GameObject::Create("MovePos", gameObject());
    _movePos = move;
}

bool MissionFailActingJackNode::StartFailAction() {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return false;
    const CandyMatrix cause = manager->GetFailCauseCandyMatrix();
    auto* jack = dynamic_cast<JackCandy*>(phase->GetCandy(cause.row, cause.column));
    // The cast gives null for an empty cell as well as for another kind of piece. Up to here no
    // state has changed, so the caller can fall back.
    if (!jack) return false;
    _jackCandy = jack;
    _unit = FakeCandy::WorldUnit();
    jack->SetCandyDepth(CandyDepth::Fly, -1.0f);
    jack->PalyFailAnim();
    RemoveBeeEffect();
    if (EffectManager* effects = EffectManager::GetInstance())
        _beeEffect = effects->PlayEffectLocalPos(EffectType::in_bee_effect_00, jack->gameObject(),
                                                 Vector3::Zero(), "", kBeeSortingOrder, false);

    // The middle of the window: halfway between its first cell and its last.
    engine::GameObject* container = jack->gameObject()->parent();
    const int first = phase->GetEnableColumnCount();
    const int last = phase->GetEnableColumnMaxCount() - 1;
    const Vector3 low = Candy::CellLocalPosition(0, first);
    const Vector3 high = Candy::CellLocalPosition(phase->GetCandyRowCount() - 1, last);
    const Vector3 localCentre = (low + high) * 0.5f;
    _centerPos = container ? container->TransformPoint(localCentre) : localCentre;
    _startPos = jack->gameObject()->position();
    // The centre takes the jack's depth, so the path stays in one plane.
    _centerPos.z = _startPos.z;
    _bezierCurvePos = _centerPos + Vector3(kCurveShift * _unit, 0.0f, 0.0f);
    // The first Swallow has no earlier position to compare with and must not turn the jack.
    _hasBackPos = false;
    _curTIme = 0.0f;
    _curLength = 0.0f;
    if (engine::GameObject* move = _movePos.get()) move->SetPosition(_startPos);
    if (engine::Trace::Enabled())
        engine::Trace::Event("jack.fail.start", {{"row", cause.row}, {"column", cause.column}});

    const float duration = kCenterMoveTime + kAbsorptionTime;
    // A Ref and not the bare this: the node may be destroyed while a tween still runs, and the
    // callbacks then do nothing.
    const engine::Ref<MissionFailActingJackNode> self(this);
    Tweens::To(0.0f, kBackNum + kFrontNum, duration,
               [self](float p) {
                   if (MissionFailActingJackNode* node = self.get()) node->StartFailMoveJack(p);
               })
        .SetEase(Ease::InSine)
        .OnComplete([self] {
            if (MissionFailActingJackNode* node = self.get()) node->OnFinishRot();
        });
    // The depth scale stays 1: the jack's own layers keep their order.
    Tweens::ScaleTo(jack->gameObject(), Vector3(kScale, kScale, 1.0f), duration).SetEase(Ease::InCubic);
    return true;
}

// Quadratic Bezier curve from the start (t = 0) to the centre (t = 1). At t = 0.5 the start, the
// side point and the centre weigh a quarter, a half and a quarter.
Vector3 MissionFailActingJackNode::BezierPoint(float t) const {
    const float u = 1.0f - t;
    return _startPos * (u * u) + _bezierCurvePos * (2.0f * u * t) + _centerPos * (t * t);
}

// The radius grows with the angle, so angle 0 is the centre itself. Angle 90 turns to about 270
// degrees, whose sine is -1: a point 0.09 units left of the centre.
Vector3 MissionFailActingJackNode::SpiralPoint(float angle) const {
    const float theta = (angle + 180.0f) * kSwirlPi / 180.0f;
    const float radius = angle * kSpiralPerDegree * _unit;
    return _centerPos + Vector3(std::sin(theta) * radius, std::cos(theta) * radius, 0.0f);
}

std::vector<Vector3> MissionFailActingJackNode::GetLineList(Vector3 start) const {
    std::vector<Vector3> points{start};
    // Runs from 0 to 540, which makes 55 spiral points and 56 with the start.
    for (float p = 0.0f; p < kBackNum; p += kProgressStep)
        points.push_back(SpiralPoint(p));
    return points;
}

// Progress picks one of three stretches: the curve below 109, a blend up to 230, then the spiral
// alone. At p = 169.5 the angle is 60.5 and the share 0.5, halfway between curve and spiral. The
// share is 0 at the first join and nears 1 at the second, so the position does not jump at either.
void MissionFailActingJackNode::StartFailMoveJack(float p) {
    JackCandy* jack = _jackCandy.get();
    if (!jack || p <= 0.0f) return;
    _curTIme += engine::Time::deltaTime() / kAbsorptionTime;
    const float t = p / kInterpolationNum;
    Vector3 position;
    float angle = 0.0f;
    if (p < kFrontNum) {
        position = BezierPoint(t);
        // A fixed angle keeps the swallow radius at 80 * 0.7 = 56 along the curve.
        angle = 80.0f;
    } else if (p < kInterpolationNum) {
        angle = p - kFrontNum;
        const float share = (p - kFrontNum) / (kInterpolationNum - kFrontNum);
        position = Vector3::Lerp(BezierPoint(t), SpiralPoint(angle), share);
    } else {
        angle = p - kFrontNum;
        position = SpiralPoint(angle);
    }
    position.z = jack->gameObject()->position().z;
    jack->gameObject()->SetPosition(position);
    Swallow(angle);
}

// Distances are taken between local positions, which compares like with like only while the
// candies and the jack share a parent.
void MissionFailActingJackNode::Swallow(float angle) {
    JackCandy* jack = _jackCandy.get();
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!jack || !phase) return;
    const Vector3 here = jack->gameObject()->localPosition();
    // The jack faces along its way: the angle from up to where it came from, plus 180.
    if (_hasBackPos) {
        // Moving right, back points left: 90 degrees from up, kept positive, so the jack is set to
        // 270. Moving up gives 180 + 180 = 360, which is upright.
        const Vector3 back = _backPos - here;
        const float length = std::sqrt(back.x * back.x + back.y * back.y);
        // A jack that has not moved has no direction; it keeps its last turn and the division by
        // zero is avoided.
        if (length > 0.0f) {
            float degrees =
                std::acos(std::clamp(back.y / length, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
            if (back.x > 0.0f) degrees = -degrees;
            jack->gameObject()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, degrees + 180.0f));
        }
    }
    _backPos = here;
    _hasBackPos = true;
    _curLength = angle * kSwallowPerDegree;
    const engine::GameObject* target = _movePos.get();
    // The flight's end point is read now; a candy does not follow the jack as it moves on.
    const Vector3 mouth = target ? target->position() : jack->gameObject()->position();
    for (int row = 0; row < phase->GetCandyRowCount(); ++row) {
        for (int column = phase->GetEnableColumnCount(); column < phase->GetEnableColumnMaxCount();
             ++column) {
            Candy* candy = phase->GetCandy(row, column);
            if (!candy || candy->GetCandyType() != CandyType::CandyType_Color || candy->IsPlayingAnimation())
                continue;
            const Vector3 at = candy->gameObject()->localPosition();
            const float dx = at.x - here.x;
            const float dy = at.y - here.y;
            // The limit itself is outside, so a radius of 0 takes nothing.
            if (std::sqrt(dx * dx + dy * dy) >= _curLength) continue;
            candy->SetCandyDepth(CandyDepth::Animation, -1.0f);
            Vector3 lifted = candy->gameObject()->localPosition();
            lifted.z -= 1.0f;
            candy->gameObject()->SetLocalPosition(lifted);
            // The flag makes the check above skip this candy on later steps, so it gets one flight
            // only.
            candy->SetPlayingAnimation(true);
            if (engine::Trace::Enabled())
                engine::Trace::Event("jack.fail.swallow", {{"row", row}, {"column", column}});
            const engine::Ref<Candy> swallowed(candy);
            Tweens::MoveTo(candy->gameObject(), mouth, kEctCandyMoveTime).OnComplete([swallowed] {
                if (Candy* eaten = swallowed.get()) eaten->RemoveCandy();
            });
        }
    }
}

void MissionFailActingJackNode::OnFinishRot() {
    JackCandy* jack = _jackCandy.get();
    if (engine::Trace::Enabled()) engine::Trace::Event("jack.fail.exit", {{"radius", _curLength}});
    // With the jack gone there is nothing to slide out, but the end must still be reported.
    if (!jack) {
        OnMoveSceenOut();
        return;
    }
    const engine::Ref<MissionFailActingJackNode> self(this);
    Tweens::MoveTo(jack->gameObject(),
                   jack->gameObject()->position() + Vector3(0.8f * _unit, 0.15f * _unit, 0.0f), kExitTime)
        .OnComplete([self] {
            if (MissionFailActingJackNode* node = self.get()) node->OnMoveSceenOut();
        });
}

void MissionFailActingJackNode::OnMoveSceenOut() {
    // The latch is set before anything else, so the manager is told of the end once.
    if (_finished) return;
    _finished = true;
    RemoveBeeEffect();
    if (engine::Trace::Enabled()) engine::Trace::Event("jack.fail.end");
    if (StageManager* manager = StageManager::PeekInstance()) manager->FinishMissionFailActing();
}

void MissionFailActingJackNode::Update() {
    const JackCandy* jack = _jackCandy.get();
    engine::GameObject* move = _movePos.get();
    if (jack && move) move->SetPosition(jack->gameObject()->position());
}

// May be called repeatedly, since the reset leaves nothing to remove the next time.
void MissionFailActingJackNode::RemoveBeeEffect() {
    if (EffectControl* bee = _beeEffect.get()) EffectManager::RemoveEffect(bee);
    _beeEffect.reset();
}

// The effect was played on the jack's object, not on this node, so it has to be removed by hand.
void MissionFailActingJackNode::OnDestroy() {
    RemoveBeeEffect();
}
