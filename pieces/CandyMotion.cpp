/*
 * Moves pieces and plays their shakes, pushes and pulses through shared tween presets. SetPos
 * either places a piece at once, starts a tween, or hands it to the stage manager's drop list,
 * where DropMoveUpdate steps the fall; moves then end in MoveFinished, directly or through
 * StartCandyBounce. One callback slot serves moves, shakes and pushes, and _moveCallbackPending
 * tells whether it belongs to a move. TweenStop ends whatever is running and therefore has to come
 * before new motion is started, not after.
 */
#include <cmath>
#include <utility>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "fx/SoundManager.h"
#include "pieces/Candy.h"
#include "pieces/ShortMoveCandy.h"

using engine::Vector3;
using TweenType = IngameTweenManager::TweenType;

namespace {

// Extra seconds a tweened move takes for its distance d: sqrt(d / 70) x 6 / 30.
float MoveLengthening(Vector3 from, Vector3 to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The root makes long moves relatively quicker: 70 units add 0.2 seconds, 280 units add 0.4.
    return std::sqrt(distance / Candy::kCellHeight) * 6.0f / 30.0f;
}

template <class T>
bool IsOn(const engine::Ref<T>& tween) {
    // A tween that was never created counts as off.
    const T* t = tween.get();
    return t && t->enabled();
}

template <class T>
void SwitchOff(const engine::Ref<T>& tween) {
    if (T* t = tween.get()) t->SetEnabled(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Transform and tween helpers
// ---------------------------------------------------------------------------------------------

void Candy::SetLocalPosition(Vector3 pos) {
    if (engine::GameObject* object = gameObject()) object->SetLocalPosition(pos);
}

Vector3 Candy::LocalPosition() const {
    engine::GameObject* object = gameObject();
    return object ? object->localPosition() : Vector3::Zero();
}

void Candy::SetLocalScale(Vector3 scale) {
    if (engine::GameObject* object = gameObject()) object->SetLocalScale(scale);
}

Vector3 Candy::LocalScale() const {
    engine::GameObject* object = gameObject();
    return object ? object->localScale() : Vector3::One();
}

namespace {

template <class T>
T* EnsureTween(engine::GameObject* object, engine::Ref<T>& slot) {
    // Each slot gets its component on first use and keeps it. A new tween starts switched off so
    // that it does not run before a preset is played on it.
    if (T* existing = slot.get()) return existing;
    if (!object) return nullptr;
    T* tween = object->AddComponent<T>();
    tween->SetEnabled(false);
    tween->ignoreTimeScale = false;
    slot = tween;
    return tween;
}

}  // namespace

engine::ui::TweenPosition* Candy::DirectionTween() {
    return EnsureTween(gameObject(), _tweenDirection);
}

engine::ui::TweenPosition* Candy::BoundTween() {
    return EnsureTween(gameObject(), _tweenBoundPos);
}

engine::ui::TweenPosition* Candy::LeftMoveTween() {
    return EnsureTween(gameObject(), _tweenLeftMove);
}

engine::ui::TweenScale* Candy::ScaleTween() {
    return EnsureTween(gameObject(), _tweenScale);
}

// ---------------------------------------------------------------------------------------------
// Placing and moving
// ---------------------------------------------------------------------------------------------

void Candy::SetPos(int row, int column, AnimationType animType, float delay, bool isCompulsionMove,
                   ccFinishAnimation callback) {
    // The current phase's board is preferred, with the piece's own as the fallback. It is fixed at
    // the start of the move because the landing is checked later.
    _movePhaseState = CurrentPhaseState();
    if (!_movePhaseState) _movePhaseState = OwnPhaseState();
    StopEffectIceFan();
    _ccFinishAnimation = std::move(callback);
    // Marks the stored callback as belonging to this move. Shakes and pushes use the same slot but
    // clear the flag, so MoveFinished does not run theirs.
    _moveCallbackPending = static_cast<bool>(_ccFinishAnimation);

    if (IsTween()) {
        // Asks the restore below to put the piece back in its cell. _row and _column still name
        // the old cell here, so the new move starts from there. A Change does not ask for this and
        // can start from where the piece is.
        if (animType != AnimationType::AnimationType_Change) _bTweenEndResetPosition = true;
        RestoreBeforeRepeatAnimation();
        _bTweenEndResetPosition = false;
    }

    const Vector3 target = Util::CalcLocalPosition(row, column, _candyType);
    if (animType == AnimationType::AnimationType_None) {
        _row = row;
        _column = column;
        SetLocalPosition(target);
        _vMoveEnd = target;
        _vcurLocalPos = target;
        _isPlayingAnimation = false;
        _isMovingAnimation = false;
        // A placement completes at once: the callback of the move runs now.
        if (_moveCallbackPending) {
            _moveCallbackPending = false;
            // The flag is cleared and the callback copied before the call, because the callback
            // may start another move that overwrites both.
            ccFinishAnimation run = _ccFinishAnimation;
            run(this);
        }
        return;
    }

    switch (animType) {
        case AnimationType::AnimationType_GenerateSlide:
            _isMovingVertical = true;
            break;
        case AnimationType::AnimationType_Slide:
        case AnimationType::AnimationType_WormholeSlide:
        case AnimationType::AnimationType_Change:
            // In this grid a row is a horizontal position and a column a vertical one, so a change
            // of row means sideways movement.
            if (row != _row) _isMovingHorizontal = true;
            if (column != _column) _isMovingVertical = true;
            break;
        // These two kinds only mark the direction and leave: no target cell is set and nothing is
        // started.
        case AnimationType::AnimationType_Expand:
        case AnimationType::AnimationType_Shake:
            if (row != _row) _isMovingHorizontal = true;
            if (column != _column) _isMovingVertical = true;
            return;
        case AnimationType::AnimationType_None:
            break;
    }

    _moveRow = row;
    _moveColumn = column;
    _dropCurIntv = 0.0f;
    _isMovingAnimation = true;
    // The move starts from where the object is now, which need not be the centre of its cell.
    _vcurLocalPos = LocalPosition();
    _vMoveStart = _vcurLocalPos;
    _vMoveEnd = target;

    StageManager* manager = StageManager::PeekInstance();
    const engine::Ref<Candy> self(this);
    // Generated pieces are left out, so they take the vertical path below even when the row
    // differs.
    const bool sideways = animType != AnimationType::AnimationType_GenerateSlide && row != _row;
    if (sideways) {
        if (!isCompulsionMove) {
            // Without compulsion only _moveRow and _moveColumn hold the goal; this method leaves
            // _row and _column on the old cell.
            if (manager) manager->AddDropCandy(this);
            return;
        }
        IngameTweenManager* tweens = IngameTweenManager::GetInstance();
        auto end = [self] {
            // The reference is checked when the tween ends, as the piece may be gone by then.
            if (Candy* candy = self.get()) candy->MoveFinished();
        };
        // A compulsory move takes its new cell before the tween starts, so an interruption that
        // restores the piece puts it in the new cell.
        _row = row;
        _column = column;
        if (!tweens ||
            !tweens->PlayTweenPosition(TweenType::CANDY_LEFT_MOVE, LeftMoveTween(), _vMoveStart, target, end,
                                       false, 0.0f, MoveLengthening(_vMoveStart, target))) {
            // No preset to play: the piece arrives at once.
            SetLocalPosition(target);
            MoveFinished();
        }
        return;
    }

    MoveAnimation();
    // The stage gives this delay in frames at 30 per second: 6 frames become 0.2 seconds. A
    // wormhole slide ignores it, along with the caller's delay.
    const float rowDelay = manager ? static_cast<float>(manager->GetDcolumnDelayTime(row)) / 30.0f : 0.0f;
    _delayDropTime = animType == AnimationType::AnimationType_WormholeSlide ? 0.0f : delay + rowDelay;
    if (!isCompulsionMove) {
        if (manager) manager->AddDropCandy(this);
        return;
    }
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    auto end = [self] {
        // A vertical move ends in the bounce, which calls MoveFinished itself; the sideways move
        // above calls it directly.
        if (Candy* candy = self.get()) candy->StartCandyBounce();
    };
    _row = row;
    _column = column;
    if (!tweens ||
        !tweens->PlayTweenPosition(TweenType::CANDY_DROP, DirectionTween(), _vMoveStart, target, end, false,
                                   _delayDropTime, MoveLengthening(_vMoveStart, target))) {
        SetLocalPosition(target);
        StartCandyBounce();
    }
}

void Candy::DropMoveUpdate(float delta) {
    // While the direction tween is on it owns the position, so the stepped fall stays out of its
    // way.
    if (IsOn(_tweenDirection) || delta <= 0.0f || !MovePhaseState()) return;
    if (!_isMovingVertical || !_isMovingAnimation) return;

    // The cast drops the fraction: at y 150 with cells 70 high, 2.14 becomes column 2.
    const int viewColumn = static_cast<int>(_vcurLocalPos.y / kCellHeight);
    if (StageManager* manager = StageManager::PeekInstance()) {
        // The landing cell is looked up again on each step, since the column can change below a
        // falling piece. A negative answer keeps the present target.
        const int landing = manager->GetCandyDropableColumn(_row, viewColumn, _vcurLocalPos, _index);
        if (landing >= 0 && landing != _moveColumn) {
            _moveColumn = landing;
            _vMoveEnd = Util::CalcLocalPosition(_moveRow, _moveColumn, _candyType);
        }
    }

    // The start delay runs out in whole frames (a tiny remainder of float steps counts as out).
    constexpr float kTimeEpsilon = 1e-5f;
    // The frame that uses up the delay does not move the piece. With 0.1 seconds at 30 frames per
    // second, three frames wait and the fourth moves; without the tolerance a rounding remainder
    // could cost another.
    if (_delayDropTime > kTimeEpsilon) {
        _delayDropTime -= delta;
        if (_delayDropTime <= kTimeEpsilon) _delayDropTime = 0.0f;
        return;
    }
    _delayDropTime = 0.0f;

    const float frameIncrease = _dropIntv * delta;
    // The step itself grows, so the fall speeds up: at a steady frame time the steps are a, 2a,
    // 3a, or 6a after three frames. As y has to sink to the target, _dropIntv must be negative.
    _dropCurIntv += frameIncrease;
    _vcurLocalPos.y += _dropCurIntv;
    if (_vcurLocalPos.y > _vMoveEnd.y) {
        SetLocalPosition(_vcurLocalPos);
        return;
    }
    // The last step usually overshoots, so the piece is set exactly on its target.
    _vcurLocalPos.y = _vMoveEnd.y;
    SetLocalPosition(_vcurLocalPos);
    if (_dropCurIntv <= frameIncrease || viewColumn == _column) StartCandyBounce();
    // The next fall has to start from rest.
    _dropCurIntv = 0.0f;
}

// Puts the piece on the board at its target, then reports the end of the move. The moving flags
// are cleared only if the cell is accepted; otherwise the piece still counts as moving, although
// the depth, the manager and the callback are handled all the same.
void Candy::MoveFinished() {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* board = MovePhaseState();
    if (!board) board = OwnPhaseState();
    if (board && board->IsInCandyTile(_moveRow, _moveColumn)) {
        const Candy* there = board->GetCandy(_moveRow, _moveColumn);
        // The cell must be free or already hold this piece by index, and lie below the enabled
        // column limit, so that no other piece is overwritten.
        if ((!there || there->GetIndex() == _index) && _moveColumn < board->GetEnableColumnMaxCount()) {
            board->SetVirtualCandyPos(_moveRow, _moveColumn, this);
            _isMovingAnimation = false;
            _isGenerator = false;
            _isMovingVertical = false;
            _isMovingHorizontal = false;
            // A switched piece does not leave through the drop list, so the list flag and the
            // waiting entry are for real drops only.
            if (!_switchCandy) {
                _isDropListRemove = true;
                if ((_prezelCount > 0 || _isFixed) && manager) manager->AddWaitingDropCandy(this);
            }
        }
    }
    // The mark holds for one move and is cleared even if the cell was refused.
    _switchCandy = false;
    SetCandyDepth(CandyDepth::Normal, -1.0f);
    MarkUpdateAround();
    if (manager) manager->CandyAnimationFinished();
    if (_moveCallbackPending) {
        // The callback comes last, after board, depth and manager are up to date, and may itself
        // start the next move.
        _moveCallbackPending = false;
        if (_ccFinishAnimation) {
            ccFinishAnimation run = _ccFinishAnimation;
            run(this);
        }
    }
}

void Candy::StartCandyBounce() {
    // The piece is registered on the board before the bounce plays; the bounce is only for show
    // and does not hold up the landing.
    MoveFinished();
    _isPlayingAnimation = false;
    // If a new move cuts the bounce short, this makes RestoreBeforeRepeatAnimation put the piece
    // back in its cell.
    _bTweenEndResetPosition = true;
    SetLocalPosition(_vMoveEnd);
    const engine::Ref<Candy> self(this);
    if (IngameTweenManager* tweens = IngameTweenManager::GetInstance()) {
        tweens->PlayTweenPosition(
            TweenType::CANDY_BOUNCE, BoundTween(), _vMoveEnd, {_vMoveEnd.x, _vMoveEnd.y, 0.0f},
            [self] {
                if (Candy* candy = self.get()) candy->OnBounceFinish();
            },
            false, 0.0f, 0.0f);
    }
}

void Candy::GenerateAnimation(Vector3 worldPos, float delay) {
    _isGenerator = true;
    // The world position has to be set before SetPos, which takes the object's position as the
    // start of the slide. _row and _column must already name the target cell.
    if (engine::GameObject* object = gameObject()) object->SetPosition(worldPos);
    SetPos(_row, _column, AnimationType::AnimationType_GenerateSlide, delay, false, nullptr);
    // Set after SetPos so that the Generator depth is the one in force when the slide begins;
    // MoveFinished returns it to Normal.
    SetCandyDepth(CandyDepth::Generator, -1.0f);
}

// ---------------------------------------------------------------------------------------------
// Shakes
// ---------------------------------------------------------------------------------------------

void Candy::WarnCanNotMoveAnimation() {
    ShakeAnimation([](Candy* candy) {
        if (candy) candy->FinishShake(candy);
    });
    SoundManager::PlayEffectSound(EffectSound::sound_block_no_use);
}

void Candy::ShakeAnimation(ccFinishAnimation callback) {
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    // Without the preset nothing changes, and the callback is neither stored nor run.
    if (!tweens || !tweens->GetTween(TweenType::CANDY_SHAKE)) return;
    _bTweenEndResetPosition = true;
    _ccFinishAnimation = std::move(callback);
    // The slot now holds the shake's callback; a move that finishes meanwhile must not run it.
    _moveCallbackPending = false;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    Vector3 centre = CellLocalPosition(_row, _column);
    // The shake is centred on the cell, but the present z is kept so that the drawing depth does
    // not jump.
    centre.z = LocalPosition().z;
    const engine::Ref<Candy> self(this);
    auto end = [self] {
        if (Candy* candy = self.get()) candy->SkakeEnd();
    };
    tweens->PlayTweenPosition(TweenType::CANDY_SHAKE, DirectionTween(), centre, centre, end, false, 0.0f,
                              0.0f);
    tweens->PlayTweenScale(TweenType::CANDY_SHAKE_SCALE, ScaleTween(), Vector3::Zero(), Vector3::Zero(), end,
                           0.0f, 0.0f);
}

void Candy::SkakeEnd() {
    FinishAnimation();
}

void Candy::FinishShake(Candy* /*candy*/) {
    _isGenerator = false;
    _isPlayingAnimation = false;
    _isSubDirectionAnimation = false;
    _isPushAnimation = false;
    if (StageManager* manager = StageManager::PeekInstance()) {
        // The flags are cleared first, so the manager finds the piece at rest when it is told.
        manager->SetLastUpdated(true);
        manager->CandyAnimationFinished();
    }
}

// Works without a callback and leaves the shared slot alone, so a callback waiting for a move
// survives the ice shake.
void Candy::PlayIceBrokeAnimation() {
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    if (!tweens || !tweens->GetTween(TweenType::CANDY_SHAKE)) return;
    _bTweenEndResetPosition = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    Vector3 centre = CellLocalPosition(_row, _column);
    centre.z = LocalPosition().z;
    const engine::Ref<Candy> self(this);
    tweens->PlayTweenPosition(
        TweenType::CANDY_BROKE_ICE, DirectionTween(), centre, centre,
        [self] {
            if (Candy* candy = self.get()) candy->SkakeIceEnd();
        },
        false, 0.0f, 0.0f);
}

void Candy::SkakeIceEnd() {
    // The depth is worked out afresh from the flags, since the piece may be moving or animated by
    // now, rather than set to Normal outright.
    MakeCandyZOrder();
}

// ---------------------------------------------------------------------------------------------
// Push-backs
// ---------------------------------------------------------------------------------------------

engine::Routine Candy::PlayTweenPushPosition(TweenType type, Vector3 move, float delay, bool withAction) {
    // Execution continues after the end of the frame, so the arguments are taken by value:
    // references to the caller's temporaries would be dead by then.
    co_await engine::WaitEndOfFrame();
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    if (withAction) {
        const engine::ui::Tweener* preset = tweens ? tweens->GetTween(type) : nullptr;
        // The action fires after the preset's own delay, timed apart from the tween. The stored id
        // is zero when nothing is waiting, and TweenStop cancels the call.
        _pushActionInvoke = Invoke(preset ? preset->delay : 0.0f, [this] {
            _pushActionInvoke = 0;
            PushAction();
        });
    }
    // Read after the wait, so the push starts from where the piece is then, not where it was when
    // the push was asked for.
    const Vector3 here = LocalPosition();
    const engine::Ref<Candy> self(this);
    auto end = [self] {
        if (Candy* candy = self.get()) candy->FinishMoveBackAnimation();
    };
    if (!tweens ||
        !tweens->PlayTweenPosition(type, DirectionTween(), here, here + move, end, false, delay, 0.0f)) {
        // Nothing to play: the push ends at once rather than leaving the piece marked as pushed.
        FinishMoveBackAnimation();
    }
}

engine::Routine Candy::PlayTweenPushScale(TweenType type) {
    co_await engine::WaitEndOfFrame();
    if (IngameTweenManager* tweens = IngameTweenManager::GetInstance())
        tweens->PlayTweenScale(type, ScaleTween(), Vector3::Zero(), Vector3::Zero(), nullptr, 0.0f, 0.0f);
}

void Candy::PushAction() {
    ActivateCandy(nullptr);
}

void Candy::FinishMoveBackAnimation() {
    // With the strength back at zero, StartBombMoveBackAnimation accepts a push of any size again.
    _pushPow = 0.0f;
    SetCandyDepth(CandyDepth::Normal, -1.0f);
    _isSubDirectionAnimation = false;
    FinishAnimation();
    if (StageManager* manager = StageManager::PeekInstance()) manager->SetLastUpdated(true);
}

void Candy::StartMoveBackAnimation(TweenType type, int rowGab, int columnGab, bool /*needBack*/,
                                   ccFinishAnimation callback) {
    // The callback replaces the stored one even when a playing animation stops the push just
    // below.
    _ccFinishAnimation = std::move(callback);
    _moveCallbackPending = false;
    if (_isPlayingAnimation) return;
    _isSubDirectionAnimation = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    // The two gaps are used directly as distances in local units, not as numbers of cells.
    StartCoroutine(PlayTweenPushPosition(
        type, {static_cast<float>(rowGab), static_cast<float>(columnGab), 0.0f}, 0.0f, false));
}

void Candy::StartHammerMoveBackAnimation(int rowGab, int columnGab, ccFinishAnimation callback) {
    _ccFinishAnimation = std::move(callback);
    _moveCallbackPending = false;
    // A hit with no direction has nothing to play, so the piece is not marked as animated.
    if (rowGab == 0 && columnGab == 0) return;
    if (_isPlayingAnimation) return;
    _isSubDirectionAnimation = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    StartCoroutine(PlayTweenPushPosition(TweenType::CANDY_HAMMER_PUSH_OUTIN,
                                         {static_cast<float>(rowGab), static_cast<float>(columnGab), 0.0f},
                                         0.0f, false));
}

void Candy::StartMoveBackAnimation1(Vector3 direction, Vector3 bombCenter, float pow, float delay,
                                    ccFinishAnimation callback) {
    if (_isPlayingAnimation) return;
    _isSubDirectionAnimation = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    // Has to run before the new short move is made, because it would destroy that one too.
    TweenStop();
    const engine::Ref<Candy> self(this);
    auto end = [self, callback = std::move(callback)] {
        Candy* candy = self.get();
        if (!candy) return;
        // The slot is emptied before the callback, so IsTween no longer counts this push and the
        // callback can start another. This callback travels with the short move and does not use
        // the shared slot.
        candy->_shortMoveCandy.reset();
        if (callback) callback(candy);
    };
    _shortMoveCandy = ShortMoveCandy::BeingShortMove(gameObject(), pow, direction, _row, _column, bombCenter,
                                                     std::move(end), delay);
}

// Returns true only if the push was started on a piece that is loose, destroyable and free of
// layers. Other pieces may still be pushed for show, with false as the answer.
bool Candy::StartBombMoveBackAnimation(Vector3 move, bool needBack, float delay) {
    StageManager* manager = StageManager::PeekInstance();
    const int missionIndex = manager ? manager->GetStageInfo().GetMissionIndex(_candyType, _colorType) : -1;
    if (_isPlayingAnimation) return false;
    const float strength = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
    // While a push is active only a stronger one may replace it: against a strength of 30, a push
    // of 20 or 30 is ignored and one of 40 goes through.
    if (_pushPow > 0.0f && strength <= _pushPow) return false;
    _pushPow = strength;
    DirectionTween();
    ScaleTween();

    if (_isDestroyable && !_isFixed && !needBack && _iceCount <= 0 && _prezelCount <= 0 && _lifeCount <= 3) {
        bool withAction = false;
        if (_isBombPushAndAction) {
            // Pieces marked for this are activated by PushAction during the push, so the check for
            // an action of their own is skipped.
            TweenStop();
            withAction = true;
        } else if (CheckOneAction(false) || (IsActivateChain() && !_isPlayingAnimation)) {
            return false;
        } else {
            TweenStop();
        }
        SetCandyDepth(CandyDepth::Animation, -1.0f);
        StartCoroutine(PlayTweenPushPosition(TweenType::BOMB_PUSH_OUTIN, move, delay, withAction));
        // Only pieces that are no mission target, shown by a negative index, also get the scale
        // effect.
        if (missionIndex < 0) StartCoroutine(PlayTweenPushScale(TweenType::BOMB_SCALE));
        _isSubDirectionAnimation = true;
        return true;
    }
    // Stopping comes before StartCoroutine, since TweenStop ends all coroutines and would take the
    // new push with it.
    TweenStop();
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    StartCoroutine(PlayTweenPushPosition(TweenType::BOMB_PUSH_OUTIN, move, delay, false));
    _isSubDirectionAnimation = true;
    return false;
}

Vector3 Candy::GetPushSize(bool top, bool bottom, bool left, bool right, int index) {
    const float step = 5.0f * static_cast<float>(index);
    // Right wins over left and bottom over top if both are set. Index 2 with right and top gives
    // (10, -10, 0).
    const float x = right ? step : (left ? -step : 0.0f);
    const float y = bottom ? step : (top ? -step : 0.0f);
    return {x, y, 0.0f};
}

engine::Routine Candy::FinishPushRoutine() {
    co_await engine::WaitEndOfFrame();
    // These flags fall only at the end of the frame, so until then the piece still counts as busy,
    // even though OnFinishPush has already called FinishAnimation.
    _isPlayingAnimation = false;
    _isMovingAnimation = false;
    ClearPreoccufiedOwner();
    if (StageManager* manager = StageManager::PeekInstance()) manager->SetLastUpdated(true);
}

void Candy::OnFinishPush() {
    SetCandyDepth(CandyDepth::Normal, -1.0f);
    FinishAnimation();
    StartCoroutine(FinishPushRoutine());
}

void Candy::OnFinishMoveBack() {
    SetCandyDepth(CandyDepth::Normal, -1.0f);
    _isSubDirectionAnimation = false;
}

// ---------------------------------------------------------------------------------------------
// Pulses
// ---------------------------------------------------------------------------------------------

namespace {

void PlayPulse(Candy* candy, TweenType type, engine::ui::TweenScale* tween, bool loop,
               Candy::ccFinishAnimation callback) {
    IngameTweenManager* tweens = IngameTweenManager::GetInstance();
    if (!tweens) return;
    const engine::Ref<Candy> self(candy);
    IngameTweenManager::Callback end;
    // Without a callback the end stays empty, so the tween has nothing to call.
    if (callback) {
        end = [self, callback] {
            if (Candy* c = self.get()) callback(c);
        };
    }
    if (engine::ui::TweenScale* played =
            tweens->PlayTweenScale(type, tween, Vector3::Zero(), Vector3::Zero(), end, 0.0f, 0.0f)) {
        // The style is set on the tween that was returned, after the preset has been played on it;
        // a failed play returns null and is skipped.
        if (loop) played->style = engine::ui::TweenStyle::Loop;
    }
}

}  // namespace

// Raises the depth and does not lower it again when the pulse ends; StopExpandAnimation restores
// depth and scale.
void Candy::ExpandAnimation(bool loop, ccFinishAnimation callback) {
    SetCandyDepth(CandyDepth::Expand, -1.0f);
    PlayPulse(this, TweenType::CANDY_PRESSED_ACTION, ScaleTween(), loop, std::move(callback));
}

void Candy::ShineExpandAnimation(bool loop, ccFinishAnimation callback) {
    SetCandyDepth(CandyDepth::Expand, -1.0f);
    PlayPulse(this, TweenType::CANDY_PRESSED_STAGE_ACTION, ScaleTween(), loop, std::move(callback));
}

void Candy::StopExpandAnimation() {
    // The tween goes off before the scale is reset, so that it cannot write over the value.
    SwitchOff(_tweenScale);
    SetLocalScale(Vector3::One());
    SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void Candy::PlayDropDownScaleJack(float delay) {
    if (IngameTweenManager* tweens = IngameTweenManager::GetInstance())
        tweens->PlayTweenScale(TweenType::CANDY_JACKCANDY_DOWN, ScaleTween(), Vector3::Zero(),
                               Vector3::Zero(), nullptr, delay, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Stopping
// ---------------------------------------------------------------------------------------------

void Candy::TweenStop() {
    CancelInvoke();
    // The cancelled calls leave their ids behind, so these are set to zero, which stands for
    // nothing waiting.
    _delayIceInvoke = 0;
    _pushActionInvoke = 0;
    SwitchOff(_tweenDirection);
    SwitchOff(_tweenBoundPos);
    SetLocalScale(Vector3::One());
    SwitchOff(_tweenScale);
    SwitchOff(_tweenLeftMove);
    // The slot is emptied before Destroy, because the end callback that runs there resets the slot
    // and may look at IsTween. The local pointer keeps the component within reach for Clear.
    if (ShortMoveCandy* shortMove = std::exchange(_shortMoveCandy, nullptr).get()) {
        // Home at once with its callback, then as good as a fresh component for the next push.
        shortMove->Destroy();
        shortMove->Clear();
    }
    // Also ends a push that is still waiting for the end of its frame and has no tween running
    // yet.
    StopAllCoroutines();
}

// Sees running tweens and short moves only. A push still waiting in PlayTweenPushPosition does not
// count until its tween starts.
bool Candy::IsTween() const {
    return IsOn(_tweenDirection) || IsOn(_tweenBoundPos) || IsOn(_tweenLeftMove) || IsOn(_tweenScale) ||
           _shortMoveCandy.get() != nullptr;
}

void Candy::RestoreBeforeRepeatAnimation() {
    CancelInvoke();
    TweenStop();
    SetLocalScale(Vector3::One());
    _isPlayingAnimation = false;
    _isSubDirectionAnimation = false;
    // The position is corrected only on request and once per request. The target is the cell in
    // _row and _column, so these must be right before the call.
    if (_bTweenEndResetPosition) {
        _bTweenEndResetPosition = false;
        SetLocalPosition(Util::CalcLocalPosition(_row, _column, _candyType));
    }
}

// Takes over cell, target and direction flags, but not the object's position, the fall speed, the
// delay or the callback. With null the piece stays as it is.
void Candy::MoveDataCopy(const Candy* other) {
    if (!other) return;
    _row = other->_row;
    _column = other->_column;
    _moveColumn = other->_moveColumn;
    _moveRow = other->_row;
    _vMoveEnd = other->_vMoveEnd;
    _isMovingVertical = other->_isMovingVertical;
    _isMovingHorizontal = other->_isMovingHorizontal;
    _isMovingAnimation = other->_isMovingAnimation;
}
