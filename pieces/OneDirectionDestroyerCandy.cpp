/*
 * Flies a piece in a straight line off one side of the board while a sweep clears the cells in its
 * path, and runs a second kind of piece that stays put while a front clears three neighbouring
 * columns. For the first kind ActivateCandy starts the sweep and then Fire, which the no-score
 * calls use alone, without a sweep; the flight's arrival runs the finish callback and then removes
 * the piece. The three-line piece advances its sweep from Update until FinishSweep does the same.
 * In both, the callback may release the piece, so it is checked again before removal.
 */
#include "pieces/OneDirectionDestroyerCandy.h"

#include <algorithm>
#include <cmath>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/ConfigManager.h"
#include "core/GameObjectPool.h"
#include "core/IngameConstData.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "pieces/CandySweep.h"
#include "pieces/FakeCandy.h"

OneDirectionDestroyerCandy::OneDirectionDestroyerCandy(CandyType type) : Candy(type) {
    _isBossFakeCandyWaiting = true;
}

// Stretches the end of an upward sweep beyond a low window. An end of 9 gives 11, 8 gives 9
// (max(2, 1) / 2 = 1), 5 gives 7 (4 / 2 = 2), and 10 or more stays as it is.
int OneDirectionDestroyerCandy::UpSweepEnd(int enableEnd) {
    if (enableEnd == 9) return enableEnd + 2;
    if (enableEnd < 9) return enableEnd + std::max(2, 9 - enableEnd) / 2;
    return enableEnd;
}

void OneDirectionDestroyerCandy::DataReset() {
    // A flight left running would go on moving the piece after the reset and then call its old
    // arrival callback.
    if (_flight.IsRunning()) StopCoroutine(_flight);
    _flight = engine::RoutineHandle();
    _spineShown = true;
    _isVisible = true;
    // A trail under way flies on and fades by itself.
    _effectTrail.reset();
    Candy::DataReset();
}

// The choice rests on the order of the GameState values: states after MissionFailActing get the
// last animation, and MissionFailActing itself, earlier states or no manager get the idle one.
std::string OneDirectionDestroyerCandy::IdleAnimName(const std::string& idle, const std::string& last) {
    const StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetGameState() > StageManager::GameState::MissionFailActing ? last : idle;
}

std::string OneDirectionDestroyerCandy::GetIdleAnimName() const {
    return IdleAnimName(_animName_Idle, _animName_Last);
}

// Row indices grow along x and column indices along y, so a right or left piece steps through rows
// and a top or bottom piece through columns. For each of the four types exactly one of the two
// steps is nonzero.
int OneDirectionDestroyerCandy::RowStep() const {
    if (_candyType == CandyType::CandyType_RightDestroyer) return 1;
    if (_candyType == CandyType::CandyType_LeftDestroyer) return -1;
    return 0;
}

int OneDirectionDestroyerCandy::ColumnStep() const {
    if (_candyType == CandyType::CandyType_TopDestroyer) return 1;
    if (_candyType == CandyType::CandyType_BottomDestroyer) return -1;
    return 0;
}

// Changes only the coordinate along the flight, so the piece leaves the board on a straight line.
// Without a board it returns the current position, which makes the flight zero long.
engine::Vector3 OneDirectionDestroyerCandy::FlightTarget() const {
    engine::Vector3 here = gameObject()->position();
    const PhaseState* board = CurrentPhaseState();
    if (!board) return here;
    // The board's edges: half a cell beyond the outer cells of the grid and of the window.
    const int first = std::max(board->GetEnableColumnCount(), 0);
    // Keeping the end above first means end - 1 still names a column when the window is empty.
    const int end = std::max(board->GetEnableColumnMaxCount(), first + 1);
    const engine::Vector3 low = board->CandyWorldPosition(0, first);
    const engine::Vector3 high = board->CandyWorldPosition(board->GetCandyRowCount() - 1, end - 1);
    // The diagonal neighbour gives both cell sizes at once: if it lies 1.2 to the right and 1.0
    // up, the half sizes are 0.6 and 0.5.
    const engine::Vector3 next = board->CandyWorldPosition(1, first + 1);
    const float halfWidth = (next.x - low.x) * 0.5f;
    const float halfHeight = (next.y - low.y) * 0.5f;
    const float gap = kGap * FakeCandy::WorldUnit();
    if (RowStep() > 0) here.x = high.x + halfWidth + gap;
    if (RowStep() < 0) here.x = low.x - halfWidth - gap;
    if (ColumnStep() > 0) here.y = high.y + halfHeight + gap;
    if (ColumnStep() < 0) here.y = low.y - halfHeight - gap;
    return here;
}

// Keeps the speed the same for any distance: crossing one full screen width takes
// cLineDestroyerFrame * 0.033 seconds, and a quarter of the width takes a quarter of that.
float OneDirectionDestroyerCandy::FlightDuration(const engine::Vector3& target) const {
    const engine::Vector3 here = gameObject()->position();
    const float distance = std::hypot(target.x - here.x, target.y - here.y);
    float width = Util::GetWorldScreenSize().x;
    // Before the screen size is known (a board without its scene) the board's own width stands
    // in for the screen's.
    if (width <= 0.0f) {
        const PhaseState* board = CurrentPhaseState();
        const int rows = board ? board->GetCandyRowCount() : 0;
        // Position 0 to position rows spans the full width of that many cells, one cell more than
        // from the first centre to the last.
        width = board && rows > 0
                    ? std::fabs(board->CandyWorldPosition(rows, 0).x - board->CandyWorldPosition(0, 0).x)
                    : 0.0f;
        // The last resort keeps the division below from hitting zero: a nonzero distance then
        // takes the full crossing time, a zero distance takes none.
        if (width <= 0.0f) width = distance > 0.0f ? distance : 1.0f;
    }
    return static_cast<float>(IngameConstData::cLineDestroyerFrame) * 0.033f * distance / width;
}

void OneDirectionDestroyerCandy::MoveAnimation(std::function<void()> onArrive, float delay) {
    _isPlayingAnimation = true;
    const engine::Vector3 target = FlightTarget();
    // Two flights at once would both write the position, so the earlier one is stopped, and its
    // arrival callback is not called.
    if (_flight.IsRunning()) StopCoroutine(_flight);
    _flight = StartCoroutine(FlyRoutine(target, FlightDuration(target), delay, std::move(onArrive)));
    // The trail flies beside the piece, on past the edge, and fades once there.
    EffectControl* trail = PlayTrailEffect();
    _effectTrail = trail;
    if (!trail) return;
    // The trail's time is worked out from its own, longer path, so it keeps the piece's speed and
    // simply travels on after the piece has arrived.
    const engine::Vector3 trailTarget = TrailTarget(target);
    // The tween holds its own handle because DataReset clears _effectTrail while the trail may
    // still be flying.
    const engine::Ref<EffectControl> handle(trail);
    engine::ui::Tweens::MoveTo(trail->gameObject(), trailTarget, FlightDuration(trailTarget))
        .SetDelay(delay)
        .SetEase(engine::ui::Ease::Linear)
        .OnComplete([handle] {
            if (EffectControl* effect = handle.get()) effect->SetDestory();
        });
}

// Counts the users of the single trail only; the trails played as the cheap substitute do not add
// to it. Without a pool the count is 0.
int OneDirectionDestroyerCandy::GetOverloadCount() {
    const GameObjectPool* pool = GameObjectPool::PeekInstance();
    return pool ? pool->GetUserCount(EffectTypeName(EffectType::ingame_item_fork_trail_single)) : 0;
}

EffectControl* OneDirectionDestroyerCandy::PlayTrailEffect() {
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects) return nullptr;
    // The limit itself is still allowed: with a quality count of 4, the cheap trail is chosen once
    // 5 single trails are in use.
    const bool cheap =
        _lowQualityEffect || GetOverloadCount() > ConfigManager::GetIngameConfig()._forkEffectQualityCount;
    engine::GameObject* object = gameObject();
    return effects->PlayPoolEffect(
        cheap ? EffectType::ingame_item_fork_trail : EffectType::ingame_item_fork_trail_single,
        object->parent(), object->position(), "", kTrailOrder, true, true);
}

// Moves the end further along the flight direction only. The target already lies kGap units past
// the edge, so adding 1 - kGap upward ends exactly one unit beyond it, while the other directions
// end at 1 + kGap.
engine::Vector3 OneDirectionDestroyerCandy::TrailTarget(const engine::Vector3& target) const {
    const float unit = FakeCandy::WorldUnit();
    engine::Vector3 end = target;
    end.x += static_cast<float>(RowStep()) * unit;
    if (ColumnStep() > 0) end.y += (1.0f - kGap) * unit;
    if (ColumnStep() < 0) end.y -= unit;
    return end;
}

void OneDirectionDestroyerCandy::MoveAnimationAndHideEffect(std::function<void()> onArrive, float delay) {
    // The flight has to start first, because it sets the _effectTrail that SetShowSpine then hides
    // along with the piece.
    MoveAnimation(std::move(onArrive), delay);
    SetShowSpine(false);
}

engine::Routine OneDirectionDestroyerCandy::FlyRoutine(engine::Vector3 target, float duration, float delay,
                                                       std::function<void()> onArrive) {
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    engine::GameObject* object = gameObject();
    // The start is read after the delay, so the line begins wherever the piece is by then, while
    // target and duration were fixed at the call.
    const engine::Vector3 start = object->position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::WaitFrame();
        // The cap makes the last step land on t = 1, exactly at the target. A zero duration skips
        // the loop and arrives at once.
        elapsed = std::min(duration, elapsed + engine::Time::deltaTime());
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        object->SetPosition(
            {start.x + (target.x - start.x) * t, start.y + (target.y - start.y) * t, start.z});
    }
    // Cleared before the callback, since that can remove and reset the piece, and DataReset would
    // otherwise stop the very routine that is calling it.
    _flight = engine::RoutineHandle();
    if (onArrive) onArrive();
}

void OneDirectionDestroyerCandy::SetShowSpine(bool show) {
    _spineShown = show;
    _isVisible = show;
    if (EffectControl* trail = _effectTrail.get()) trail->gameObject()->SetActive(show);
}

void OneDirectionDestroyerCandy::ActivateCandyNoScore(ccFinishAnimation callback) {
    Fire(0.0f, false, std::move(callback));
}

void OneDirectionDestroyerCandy::ActivateCandyNoScoreAndDelayTIme(float delay, ccFinishAnimation callback) {
    Fire(delay, true, std::move(callback));
}

// Registers the piece as active, stores the callback and starts the flight; no cells are cleared
// from here. The arrival closure holds a reference instead of a bare this, so an arrival after the
// piece is gone does nothing.
void OneDirectionDestroyerCandy::Fire(float delay, bool hidden, ccFinishAnimation callback) {
    if (StageManager* manager = StageManager::PeekInstance()) manager->AddActivityCandy(this);
    _ccFinishAnimation = std::move(callback);
    const engine::Ref<Candy> self(this);
    auto arrive = [self] {
        if (auto* piece = static_cast<OneDirectionDestroyerCandy*>(self.get()))
            piece->OnFinishDestroyNoRemove();
    };
    if (hidden)
        MoveAnimationAndHideEffect(std::move(arrive), delay);
    else
        MoveAnimation(std::move(arrive), delay);
}

void OneDirectionDestroyerCandy::OnFinishDestroy() {
    if (_ccFinishAnimation) {
        // Called through a copy, so the running function stays alive if the callback resets the
        // piece or sets a new one.
        ccFinishAnimation callback = _ccFinishAnimation;
        callback(this);
    }
}

void OneDirectionDestroyerCandy::OnFinishDestroyNoRemove() {
    const engine::Ref<Candy> self(this);
    OnFinishDestroy();
    // The callback may have released the piece already; going on would remove it a second time.
    if (!self || !IsTaken()) return;
    _isPlayingAnimation = false;
    AfterAnimationRemoveCandy();
}

// A call during a running animation is ignored altogether, and its callback is neither kept nor
// called.
void OneDirectionDestroyerCandy::ActivateCandy(ccFinishAnimation callback) {
    if (!StageManager::PeekInstance() || !CurrentPhaseState() || _isPlayingAnimation) return;
    TweenStop();
    SetDestroyerAction();
    DelayRemoveCandy();
    // A piece set off on the board ends like a fired one: scored and removed when it arrives,
    // so it never stays on the activity list.
    Fire(0.0f, false, std::move(callback));
}

// Hands the cells ahead of the piece to the sweep, which takes the piece's index as owner. Only
// the upward direction uses the stretched end: a window end of 9 becomes 11, so column 10 is
// passed as the last one.
void OneDirectionDestroyerCandy::DelayRemoveCandy() {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = CurrentPhaseState();
    if (!manager || !board) return;
    const int first = board->GetEnableColumnCount();
    const int rows = board->GetCandyRowCount();
    const int upEnd = UpSweepEnd(board->GetEnableColumnMaxCount());
    if (RowStep() > 0)
        CandySweep::Row(*manager, _index, _row, rows, 1, _column, kOwnSweepFirst, kOwnSweepStep);
    if (RowStep() < 0) CandySweep::Row(*manager, _index, _row, 0, -1, _column, kOwnSweepFirst, kOwnSweepStep);
    if (ColumnStep() > 0)
        CandySweep::Column(*manager, _index, _row, _column, upEnd - 1, 1, kOwnSweepFirst, kOwnSweepStep);
    if (ColumnStep() < 0)
        CandySweep::Column(*manager, _index, _row, _column, first, -1, kOwnSweepFirst, kOwnSweepStep);
}

// Predicts the pieces in the line of flight, starting with the piece's own cell, and changes
// nothing. The upward scan stops at the window's end and leaves out the stretch that UpSweepEnd
// adds to the real sweep.
std::vector<Candy*> OneDirectionDestroyerCandy::GetExpectRemove() {
    std::vector<Candy*> found;
    const PhaseState* board = CurrentPhaseState();
    if (!board) return found;
    const auto take = [&](int row, int column) {
        Candy* candy = board->GetCandy(row, column);
        if (!candy || candy->IsPlayingAnimation() || candy->IsLockState()) return;
        // A negative owner means the candy is unclaimed; one claimed by another piece is left to
        // that piece.
        if (candy->GetPreoccufiedOwner() >= 0 && candy->GetPreoccufiedOwner() != _index) return;
        found.push_back(candy);
    };
    if (RowStep() > 0)
        for (int r = _row; r <= board->GetCandyRowCount(); ++r)
            take(r, _column);
    if (RowStep() < 0)
        for (int r = _row; r >= 0; --r)
            take(r, _column);
    if (ColumnStep() > 0)
        for (int c = _column; c < board->GetEnableColumnMaxCount(); ++c)
            take(_row, c);
    if (ColumnStep() < 0)
        for (int c = _column; c >= board->GetEnableColumnCount(); --c)
            take(_row, c);
    return found;
}

// ---- Three-line piece ----

void Item3LineCandy::DataReset() {
    OneDirectionDestroyerCandy::DataReset();
    _isMove = false;
    // The list belongs to one sweep; indices left in it would make the next sweep pass over those
    // candies.
    _lstActionCandy.clear();
    _sweepTime = 0.0f;
}

bool Item3LineCandy::IsActionCandy(int index) const {
    return std::find(_lstActionCandy.begin(), _lstActionCandy.end(), index) != _lstActionCandy.end();
}

// Only sets the sweep up; the clearing happens in MoveUpdate over the following frames. A second
// call during a sweep is ignored, so the score and the counters are added once.
void Item3LineCandy::ActivateCandy(ccFinishAnimation callback) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !CurrentPhaseState() || _isMove) return;
    _ccFinishAnimation = std::move(callback);
    SetDestroyerAction();
    _isPlayingAnimation = true;
    _isMove = true;
    _sweepTime = 0.0f;
    _lstActionCandy.clear();
    manager->AddScore2(GetBaseScore());
    manager->AddActivityCandy(this);
    // Paired with the reduction in FinishSweep; a sweep that ended without it would leave the
    // count one too high.
    manager->AddCollectAnimationCount(1);
    SoundManager::PlayEffectSound(EffectSound::sound_block_firecracker_use);
}

void Item3LineCandy::Update() {
    if (_isMove) MoveUpdate();
}

void Item3LineCandy::MoveUpdate() {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = CurrentPhaseState();
    if (!manager || !board) return FinishSweep();
    _sweepTime += engine::Time::deltaTime();
    const int rows = board->GetCandyRowCount();
    const int end = board->GetEnableColumnMaxCount();
    // The sweep front crosses the board from its left edge to its right edge.
    const float left = board->CandyWorldPosition(0, _column).x;
    const float right = board->CandyWorldPosition(rows, _column).x;
    // The front moves evenly and stops at the right edge: halfway through kSweepTime it stands in
    // the middle of the board.
    const float front = left + (right - left) * std::min(1.0f, _sweepTime / kSweepTime);
    for (int row = 0; row < rows; ++row) {
        for (int column = _column - 1; column <= _column + 1 && column < end; ++column) {
            Candy* candy = board->GetCandy(row, column);
            // The list is keyed by candy and not by cell, so each candy is set off once per sweep,
            // while another one that moves into a cleared cell can still be hit.
            if (!candy || candy == this || IsActionCandy(candy->GetIndex()) || candy->IsPlayingAnimation())
                continue;
            if (candy->GetPreoccufiedOwner() >= 0 && candy->GetPreoccufiedOwner() != _index) continue;
            // Candies are set off slightly ahead of the front. If the two constants were 1.0 and
            // 0.5, a front at 2.0 would take everything left of 3.5, including candies far behind
            // it.
            if (candy->gameObject()->position().x >=
                front + IngameConstData::cCandyWorldWidth + IngameConstData::cCandyWorldWidthHalf)
                continue;
            // Noted before the activation, so the entry is already there for whatever the
            // activation sets in motion.
            _lstActionCandy.push_back(candy->GetIndex());
            manager->ActivateAndRemoveCandy(row, column);
        }
    }
    // Checked after the scan, so the final frame still clears with the front at the right edge.
    if (_sweepTime >= kSweepTime) FinishSweep();
}

void Item3LineCandy::FinishSweep() {
    // Dropped first, so Update cannot enter the sweep again while the callback and the removal
    // run.
    _isMove = false;
    StageManager* manager = StageManager::PeekInstance();
    const engine::Ref<Candy> self(this);
    // The piece leaves the lists before its callback, so nothing waits for it afterwards.
    if (manager) {
        manager->ReduceCollectAnimationCount(1);
        manager->LineDelete(this);
    }
    OnFinishDestroy();
    // As with the flying piece, the callback may have released this one, and then nothing is left
    // to remove.
    if (!self || !IsTaken()) return;
    _isPlayingAnimation = false;
    if (manager)
        manager->RemoveCandy(this, false, !GetFusionChildActive(), 0, true, true);
    else
        RemoveCandyData();
}
