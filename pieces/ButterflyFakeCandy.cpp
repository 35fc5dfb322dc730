/*
 * Flies a pooled copy of a butterfly to a target cell and carries out the hit when it lands. Both
 * attack methods lead into StartFlight, which stores the target cell, the callback and the
 * identity of the target piece, then starts the coroutine. The coroutine steers frame by frame
 * through circling, blending and homing, asks ReexamineTarget once for a fresh target when the
 * circle ends, and finishes in OnFinishMoveButterfly. The landing reads _row and _column, not the
 * flight's end point, so a change of target has to update both together.
 */
#include "pieces/ButterflyFakeCandy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/CandyMatrix.h"
#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/ConfigManager.h"
#include "core/IngameConstData.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectManager.h"
#include "pieces/BigCandy2x2.h"
#include "pieces/ButterflyCandy.h"
#include "pieces/Candy.h"
#include "pieces/FakeCandy.h"
#include "pieces/MissionKey.h"

namespace {

// Degrees per radian, about 57.3: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kMaxFlightTime = 8.0f;

// Angle 0 points up and angles grow counter-clockwise: 0 gives (0, 1) and 90 gives (-1, 0), which
// is left.
engine::Vector3 DirectionOf(float angle) {
    const float radians = (angle + 90.0f) / kDegrees;
    return {std::cos(radians), std::sin(radians), 0.0f};
}

// The inverse of DirectionOf. Passing x before y to atan2 measures from the upward axis, and
// adding 360 before fmod keeps the result from going negative: (-1, 0) gives 90 + 360 = 450, so
// 90.
float AngleOf(float x, float y) {
    return std::fmod(-std::atan2(x, y) * kDegrees + 360.0f, 360.0f);
}

// Unsigned angle from 0 to 180 degrees. A vector without length yields 0, so it counts as
// perfectly aligned, which callers have to keep in mind.
float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
    const float la = std::hypot(a.x, a.y);
    const float lb = std::hypot(b.x, b.y);
    if (la <= 0.0f || lb <= 0.0f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN, hence the
    // clamp.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(cosine) * kDegrees;
}

engine::Vector3 Normalised(engine::Vector3 v) {
    const float length = std::hypot(v.x, v.y);
    return length > 0.0f ? engine::Vector3{v.x / length, v.y / length, 0.0f} : engine::Vector3::Zero();
}

}  // namespace

ButterflyFakeCandy* ButterflyFakeCandy::MakeFakeCandy() {
    return TakeFromPool<ButterflyFakeCandy>(kPoolKey);
}

void ButterflyFakeCandy::DataReset() {
    FakeCandy::DataReset();
    _butterflyTargetCandy.reset();
    _butterflyTargetColumn = -1;
    _butterflyTargetID = 0;
    _hasTargetCandy = false;
    if (_butterflyCoroutine.IsRunning()) StopCoroutine(_butterflyCoroutine);
    _butterflyCoroutine = engine::RoutineHandle();
    // A callback still waiting is dropped without being called, so a copy reset in mid-flight
    // reports nothing.
    _callback = nullptr;
}

void ButterflyFakeCandy::ButterflyAttackAnimation(const CandyMatrix& target, Candy* targetCandy,
                                                  std::function<void()> callback) {
    // Index -1 selects the single flight, whose turning side depends on where it starts.
    StartFlight(-1, target, targetCandy, true, std::move(callback));
}

void ButterflyFakeCandy::ThreeButterflyAttackAnimation(int index, const CandyMatrix& target,
                                                       Candy* targetCandy, bool startDelay,
                                                       std::function<void()> callback) {
    StartFlight(index, target, targetCandy, startDelay, std::move(callback));
}

void ButterflyFakeCandy::StartFlight(int index, const CandyMatrix& target, Candy* targetCandy,
                                     bool startDelay, std::function<void()> callback) {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (!board) return;
    _row = target.row;
    _column = target.column;
    _callback = std::move(callback);
    // Index and column are remembered next to the reference, because a pooled piece can come back
    // as the same object under another index. ReexamineTarget compares both.
    if (targetCandy) {
        _hasTargetCandy = true;
        _butterflyTargetCandy = targetCandy;
        _butterflyTargetID = targetCandy->GetIndex();
        _butterflyTargetColumn = targetCandy->GetColumn();
    }
    engine::Vector3 end = board->CandyWorldPosition(_row, _column);
    // A 2x2 piece that takes butterflies at its centre.
    if (const BigCandy2x2* big = board->GetBigNodeCandy(_row, _column); big && big->IsButterflyTargetCenter())
        end = big->gameObject()->position();
    CreateShadowCandy(0.3f, 50.0f);
    // A flight still running is stopped first, or two routines would move the same object.
    if (_butterflyCoroutine.IsRunning()) StopCoroutine(_butterflyCoroutine);
    _butterflyCoroutine =
        StartCoroutine(OnButterThreeFlyMove(gameObject()->position().x, end, index, startDelay));
    if (engine::Trace::Enabled())
        engine::Trace::Event(
            "stage.butterfly",
            {{"row", _row}, {"column", _column}, {"index", index}, {"x", end.x}, {"y", end.y}});
}

void ButterflyFakeCandy::ReexamineTarget(engine::Vector3& endPos) {
    Candy* recorded = _butterflyTargetCandy.get();
    if (!_hasTargetCandy) return;
    // A live reference is not enough: the object may have been reused, and then its index differs
    // from the one recorded at take-off.
    const bool gone = !recorded || recorded->GetIndex() != _butterflyTargetID;
    if (!gone && recorded->GetColumn() == _butterflyTargetColumn) return;
    SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (!rules || !board) return;
    const CandyMatrix next = rules->GetButterFlyTarget(_row, _column, -1);
    Candy* candy = board->GetCandy(next.row, next.column);
    // With no piece on the newly chosen cell, the flight keeps its old end point and cell.
    if (!candy) return;
    _butterflyTargetCandy = candy;
    _butterflyTargetID = candy->GetIndex();
    // endPos is the coroutine's own variable, so this bends the flight under way. _row and _column
    // follow below, so that the landing hits the cell the copy flies to.
    endPos = candy->gameObject()->position();
    endPos.z = 0.0f;
    _row = next.row;
    _column = next.column;
}

engine::Routine ButterflyFakeCandy::OnButterThreeFlyMove(float startX, engine::Vector3 endPos, int index,
                                                         bool startDelay) {
    endPos.z = 0.0f;
    const ButterflyCandyConfig& config = ConfigManager::GetButterflyConfig();
    float angle = 0.0f;
    float angleSum = 0.0f;
    float interpolationTime = 0.0f;
    const float unit = FakeCandy::WorldUnit();
    // A flight always ends: tuning without speed still moves, and a flight that has not arrived
    // after kMaxFlightTime lands where it aims.
    float speed = std::max(config.ButterflySpeed, 0.1f) * unit;
    float flightTime = 0.0f;
    bool goTarget = false;
    bool goInterpolation = false;
    bool leftRot = false;
    bool threeMode = false;
    engine::Vector3 move = engine::Vector3::Zero();
    const float half = Util::GetWorldScreenSize().x * 0.5f;
    // A single butterfly close to a side edge turns inward, elsewhere chance decides. With half =
    // 2.5 and unit = 1, a start at x = 2.4 leaves 0.1, less than 0.22, so leftRot is true and the
    // angle grows, which steers left.
    if (index < 0) {
        if (startX > 0.0f && half - startX < 0.22f * unit)
            leftRot = true;
        else if (startX < 0.0f && startX + half < 0.22f * unit)
            leftRot = false;
        else
            leftRot = engine::World::Current().random().Range(0, 2) == 0;
    } else {
        // Three butterflies fan out: index 0 starts upward, 1 at 120 degrees (lower left) and 2 at
        // 240 (lower right).
        angle = static_cast<float>(index) * 120.0f;
        threeMode = true;
    }
    if (startDelay) co_await engine::WaitSeconds(0.3f);
    if (auto* shown = dynamic_cast<ButterflyCandy*>(GetCandy())) shown->PlayFly();

    engine::GameObject* object = gameObject();
    while (true) {
        co_await engine::WaitFrame();
        const float dt = engine::Time::deltaTime();
        // A frame without time must be skipped: its move would be zero, AngleBetween would call
        // that aligned, and the circle could end too early.
        if (dt <= 0.0f) continue;
        flightTime += dt;
        if (flightTime > kMaxFlightTime) {
            object->SetPosition({endPos.x, endPos.y, object->position().z});
            break;
        }
        engine::Vector3 position = object->position();
        const engine::Vector3 toEnd{endPos.x - position.x, endPos.y - position.y, 0.0f};
        if (!goTarget) {
            const float turn =
                (threeMode ? config.ThreeButterflyStartSpeed : config.ButterflyStartSpeed) * dt;
            const float signedTurn = threeMode || leftRot ? turn : -turn;
            // angle is the heading and may start at 120 or 240, while angleSum starts at 0 and
            // measures only how far the copy has turned.
            angle += signedTurn;
            angleSum += signedTurn;
        } else if (goInterpolation) {
            // The weight rises to 1 over one second. Each frame blends from the heading of the
            // frame before, not from the one at the end of the circle, so the turn closes faster
            // than a straight blend would.
            interpolationTime = std::min(interpolationTime + dt, 1.0f);
            const engine::Vector3 from = Normalised(move);
            const engine::Vector3 to = Normalised(toEnd);
            const engine::Vector3 mixed{from.x + (to.x - from.x) * interpolationTime,
                                        from.y + (to.y - from.y) * interpolationTime, 0.0f};
            angle = AngleOf(mixed.x, mixed.y);
            if (interpolationTime >= 1.0f) goInterpolation = false;
        } else {
            angle = AngleOf(toEnd.x, toEnd.y);
        }
        move = DirectionOf(angle);
        const float theta = AngleBetween(move, toEnd);
        move = {move.x * speed * dt, move.y * speed * dt, 0.0f};
        // Speeds up only while homing and heading within 10 degrees of the target. This frame's
        // move is already computed, so the gain shows from the next frame on.
        if (theta < 10.0f && goTarget) speed += config.ButterflySpeedAcc * unit * dt;
        position.x += move.x;
        position.y += move.y;
        object->SetPosition(position);
        // After 170 degrees of turning the copy leaves the circle as soon as it heads within 10
        // degrees of the target, and past 270 degrees it leaves whatever its heading. Setting
        // goTarget makes this happen once per flight.
        if (std::fabs(angleSum) > 170.0f && !goInterpolation && !goTarget) {
            const engine::Vector3 rest{endPos.x - position.x, endPos.y - position.y, 0.0f};
            if (AngleBetween(move, rest) < 10.0f || std::fabs(angleSum) > 270.0f) {
                goTarget = true;
                goInterpolation = true;
                ReexamineTarget(endPos);
            }
        }
        const float dx = endPos.x - position.x;
        const float dy = endPos.y - position.y;
        const float distance2 = dx * dx + dy * dy;
        const float step2 = move.x * move.x + move.y * move.y;
        // Squared distances spare the roots. While homing, being within about 1.41 steps counts as
        // arrival, so a fast copy does not jump over its target; the second test, about 0.045
        // units, holds while circling too.
        if ((goTarget && distance2 <= 2.0f * step2) || distance2 < 0.002f * unit * unit) break;
    }
    // Cleared before the landing, so that a DataReset reached from there finds no running flight
    // to stop from inside itself.
    _butterflyCoroutine = engine::RoutineHandle();
    OnFinishMoveButterfly();
}

void ButterflyFakeCandy::OnFinishMoveButterfly() {
    SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    if (rules) rules->DeletePlayingButterfly(this);
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    const Candy* shown = GetCandy();
    const CandyType kind = shown ? shown->GetCandyType() : CandyType::CandyType_Butterfly;
    if (manager && board) {
        Candy* standing = board->GetCandy(_row, _column);
        // Empty stands for "no special piece". A flying fusion replaces it with the line destroyer
        // or bomb it sets off on the target cell.
        CandyType special = CandyType::CandyType_Empty;
        if (kind == CandyType::Fusion_WidthFlying) special = CandyType::CandyType_WidthDestroyer;
        if (kind == CandyType::Fusion_HeightFlying) special = CandyType::CandyType_HeightDestroyer;
        if (kind == CandyType::Fusion_FlyingBomb) special = CandyType::CandyType_Bomb;
        if (special != CandyType::CandyType_Empty) {
            // Counted in the stage totals and in the current phase, which keep separate records.
            manager->GetStageState().RecordAddCandyCount(special, ColorType::ColorType_None, 1);
            board->RecordAddCandyCount(special, ColorType::ColorType_None, 1);
            if (Candy* made =
                    rules ? rules->CreateCandy(special, _row, _column, ColorType::ColorType_None, false)
                          : nullptr) {
                made->SetFusionChildActive(true);
                made->IsNotAddScore(true);
                made->ActivateCandy(nullptr);
            }
        } else if (kind == CandyType::CandyType_Butterfly) {
            if (EffectManager* effects = EffectManager::GetInstance())
                effects->PlayPoolEffect(EffectType::fx_Item_ladybug_attack, effects->gameObject(),
                                        board->CandyWorldPosition(_row, _column), "", 100, true, true);
            if (standing && !standing->IsPlayingAnimation()) {
                // The hit may take the piece off the board, so the reference is tested before
                // standing is used again. Removal follows only if no layer or activation absorbed
                // the hit.
                const engine::Ref<Candy> target(standing);
                const bool absorbed = standing->CheckActivateCandyReserve(-1, true);
                if (target && !absorbed && standing->IsButterflyTarget() &&
                    !manager->IsActivateChain(standing->GetIndex())) {
                    // The score is read while the piece still holds its data, before the removal.
                    manager->AddScore2(
                        VariableManager::GetInstance()->GetScorePivot(standing->GetMissionKey()));
                    manager->RemoveCandy(standing, false, true, 0, true, true);
                }
            }
        }
        manager->SetLastUpdated(true);
        manager->SetLastMoved(true);
    }
    // Taken out of the member before FinishFakeAnimation, since a DataReset would clear it. It
    // runs last, when the copy is finished.
    std::function<void()> callback = std::move(_callback);
    _callback = nullptr;
    FinishFakeAnimation();
    if (callback) callback();
}
