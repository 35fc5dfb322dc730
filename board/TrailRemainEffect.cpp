/*
 * Flies an object along a curve to a cell and swaps the candy there for a special in timed steps.
 * FlyRoutine ends in FinishRemainLimit, which picks the kind, starts OnRemainLimit for the delayed
 * replacement and plays the change effect. Update then watches for the end of that effect, and
 * DestroyTrail closes the sequence. The flags _hasChangeEffect, _replaced and _deleteState tie
 * these steps together, as the effect and the replacement can finish in either order.
 */
#include "board/TrailRemainEffect.h"

#include <cmath>
#include <numbers>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/VariableManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "pieces/Candy.h"
#include "pieces/ColorCandy.h"
#include "pieces/LineDestroyerCandy.h"

void TrailRemainEffect::Fly(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 end,
                            float duration, int row, int column) {
    StartCoroutine(FlyRoutine(start, middle, end, duration, row, column));
}

// With x going 0, 80, 100 the control point is 160 - 50 = 110, and at t = 0.5 the curve gives 55 +
// 25 = 80, the middle point. A duration of 0 skips the loop and arrives at once.
engine::Routine TrailRemainEffect::FlyRoutine(engine::Vector3 start, engine::Vector3 middle,
                                              engine::Vector3 end, float duration, int row, int column) {
    // A curve through the three points: the middle one is passed half way.
    const engine::Vector3 control{2.0f * middle.x - (start.x + end.x) * 0.5f,
                                  2.0f * middle.y - (start.y + end.y) * 0.5f, 0.0f};
    engine::GameObject* object = gameObject();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::WaitFrame();
        elapsed = std::min(duration, elapsed + engine::Time::deltaTime());
        const float linear = duration > 0.0f ? elapsed / duration : 1.0f;
        // Sine ease: a quarter of the time gives t of about 0.15, half of it gives 0.5.
        const float t = -0.5f * (std::cos(std::numbers::pi_v<float> * linear) - 1.0f);
        const float u = 1.0f - t;
        object->SetPosition({u * u * start.x + 2.0f * u * t * control.x + t * t * end.x,
                             u * u * start.y + 2.0f * u * t * control.y + t * t * end.y, 0.0f});
    }
    FinishRemainLimit(row, column);
}

void TrailRemainEffect::FinishRemainLimit(int row, int column) {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* board = manager ? manager->GetCurPhaseState() : nullptr;
    if (!board) {
        if (manager) manager->RemoveTrailEffect(_trailIndex);
        return;
    }
    _selectCandy = board->GetCandy(row, column);
    if (!_selectCandy) {
        manager->RemoveTrailEffect(_trailIndex);
        engine::Destroy(gameObject());
        return;
    }
    _candyType = VariableManager::GetInstance()->GetFinishConvertCandyType();
    StartCoroutine(OnRemainLimit(_candyType, kReplaceDelay));
    SoundManager::PlayEffectSound(EffectSound::sound_block_squeezer_use2);
    EffectType change = EffectType::None;
    if (_candyType == static_cast<int>(CandyType::CandyType_Bomb)) change = EffectType::substitution_boom_01;
    if (_candyType == static_cast<int>(CandyType::CandyType_WidthDestroyer) ||
        _candyType == static_cast<int>(CandyType::CandyType_HeightDestroyer))
        change = EffectType::substitution_fork_03;
    if (change != EffectType::None) {
        if (EffectManager* effects = EffectManager::GetInstance()) {
            EffectControl* effect = effects->PlayEffect(
                change, effects->gameObject(), _selectCandy->gameObject()->position(), "", 100, false);
            // Both line kinds share one effect, so the height kind needs it turned by 90 degrees.
            if (effect && _candyType == static_cast<int>(CandyType::CandyType_HeightDestroyer))
                effect->gameObject()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
            _changeEffect = effect;
            // Kept apart from the reference, which can be null once the effect is gone; the flag
            // still tells Update that there was one to wait for.
            _hasChangeEffect = effect != nullptr;
        }
    }
    if (engine::Trace::Enabled())
        engine::Trace::Event(
            "stage.trail", {{"row", row}, {"column", column}, {"kind", _candyType}, {"index", _trailIndex}});
}

engine::Routine TrailRemainEffect::OnRemainLimit(int candyType, float delayTIme) {
    co_await engine::WaitSeconds(delayTIme);
    if (_deleteState) co_return;
    StageManager* manager = StageManager::PeekInstance();
    Candy* select = _selectCandy.get();
    if (!select || !manager || select->GetRow() < 0) {
        engine::Destroy(gameObject());
        co_return;
    }
    select->SetPlayingAnimation(false);
    // The cell is read from the candy now, not from the flight's target, so a candy that moved
    // during the delay is replaced where it stands. Both values are still needed after the candy
    // is removed.
    const int row = select->GetRow();
    const int column = select->GetColumn();
    GenerateCandyData data;
    // SetData takes the column before the row, unlike the calls around it.
    data.SetData(static_cast<CandyType>(candyType), ColorType::ColorType_None, column, row);
    if (auto* plain = dynamic_cast<ColorCandy*>(select)) plain->SetSumCandyType(SumCandyType::Max);
    manager->RemoveCandy(row, column, false, false, false);
    Candy* made = manager->AppearCandy(manager->GetPhaseIndex(), row, column, data, true);
    _newCandy = made;
    if (made) {
        made->SetPreoccufiedOwner(Candy::kScoringOwner);
        if (auto* line = dynamic_cast<LineDestroyerCandy*>(made)) line->ShowIdleEffect();
    }
    _replaced = true;
    manager->RemoveTrailEffect(_trailIndex);
    // A kind without a change effect has nothing to wait for: the trail ends with the
    // replacement, so the scoring never waits on a reservation nobody clears.
    if (!_hasChangeEffect) DestroyTrail();
}

void TrailRemainEffect::Update() {
    // _replaced holds the trail open when the effect ends before the delay is up: DestroyTrail
    // stops the coroutines, and the replacement would be lost.
    if (!_hasChangeEffect || _deleteState || !_replaced) return;
    const EffectControl* effect = _changeEffect.get();
    if (!effect || !effect->IsAlive()) DestroyTrail();
}

void TrailRemainEffect::OnDestroy() {
    // After DestroyTrail the reference is already empty, so the reservation is not cleared a
    // second time.
    if (Candy* made = _newCandy.get()) made->ClearPreoccufiedOwner();
    _newCandy.reset();
}

void TrailRemainEffect::DestroyTrail() {
    // Repeated calls stop at this flag, so the reservation and the objects are released once.
    if (_deleteState) return;
    _deleteState = true;
    if (Candy* made = _newCandy.get()) made->ClearPreoccufiedOwner();
    _newCandy.reset();
    if (EffectControl* effect = _changeEffect.get()) engine::Destroy(effect->gameObject());
    _changeEffect.reset();
    StopAllCoroutines();
    engine::Destroy(gameObject());
}
