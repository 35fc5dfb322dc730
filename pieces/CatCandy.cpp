/*
 * Walks a cat along a route of plain candies to its goal, clears the pieces on the way and takes
 * the cat off the board. StartWalk takes a run from FindWalk, lets MoveCatAnimation store the
 * route and the pieces, then calls RemoveCandy for each piece, which moves the cat's cell on. From
 * there the end of the walk routine, the end of the "move" animation and the end of the jump each
 * start the next stage. The fields _walkGoalRow and _isPlayingAnimation keep the cat busy between
 * stages, and DataReset must stop the routines before the piece is used again.
 */
#include "pieces/CatCandy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/EaseUtil.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "pieces/CatBalloonTip.h"
#include "pieces/PathFinding.h"

namespace {

// The factor is not clamped, and the goal jump relies on that: between x 0 and x 2 a factor of
// -0.1 gives -0.2, a step back before the leap.
engine::Vector3 Lerp(engine::Vector3 from, engine::Vector3 to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

// Counts the cells of a straight segment: from (2, 1) to (2, 4) it gives 3.
int SegmentLength(const CatTile& from, const CatTile& to) {
    return std::abs(to._index.x - from._index.x) + std::abs(to._index.y - from._index.y);
}

// The four neighbours of a cell, in the route search's order: right, left, up, down.
constexpr int kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// A null cell counts as not usable, so callers may pass what GetCandy returns without a test.
// Colour is not compared here.
bool IsIdlePlain(const Candy* candy) {
    return candy && candy->GetCandyType() == CandyType::CandyType_Color && !candy->IsLockState() &&
           !candy->IsMovingAnimation() && !candy->IsPlayingAnimation();
}

// The pieces along a route's segments from its second cell on, in walking order; empty when a
// cell holds no idle plain candy.
std::vector<Candy*> RunPieces(const PhaseState& phase, const std::vector<CatTile>& route) {
    // Route tiles may lie several cells apart, so the cells between them are filled in. A route
    // (3, 2), (3, 4), (5, 4) gives the pieces at (3, 3), (3, 4), (4, 4) and (5, 4); the cat's own
    // cell is left out.
    std::vector<Candy*> pieces;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const Point from = route[i]._index;
        const Point to = route[i + 1]._index;
        // Each step is -1, 0 or 1. The loop below ends only when it meets the segment's end
        // exactly, so a segment must run along one row or one column.
        const int stepRow = (to.x > from.x) - (to.x < from.x);
        const int stepColumn = (to.y > from.y) - (to.y < from.y);
        for (Point cell = from; !(cell == to);) {
            cell = {cell.x + stepRow, cell.y + stepColumn};
            Candy* candy = phase.GetCandy(cell.x, cell.y);
            // One unusable cell voids the whole run, since the caller reads an empty list as no
            // run at all.
            if (!IsIdlePlain(candy)) return {};
            pieces.push_back(candy);
        }
    }
    return pieces;
}

}  // namespace

// The cell is copied here, so RemoveCandy can still find the entry by row and column when the
// piece itself is gone. A null piece gives cell (0, 0) and index -1.
CatCandy::CatRemoveCandy::CatRemoveCandy(Candy* candy, engine::Vector3 pos)
    : _candy(candy),
      _pos{pos.x, pos.y, 0.0f},
      _row(candy ? candy->GetRow() : 0),
      _column(candy ? candy->GetColumn() : 0),
      _index(candy ? candy->GetIndex() : -1) {}

CatCandy::CatCandy() : SpineLookCandy(CandyType::CandyType_Cat) {
    // This flag alone does not make the cat tappable: IsTouch also asks for a walk that can start
    // now.
    _isTouch = true;
    _isPassable = true;
    _isFixed = true;
    _isDestroyable = false;
    _isButterflyTarget = false;
    _isButterflyFind = false;
}

void CatCandy::Awake() {
    SpineLookCandy::Awake();
    // The skeleton is a child of its own, so that facing it leaves the piece's tile as it is.
    if (!GetSkeletonAnimation()) {
        engine::GameObject* spine = engine::GameObject::Create(kSpineName, gameObject());
        spine->AddComponent<engine::anim::SkeletonAnimation>(kSpineName);
    }
    LoadSpineCandy();
    if (engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation()) {
        Play(_animationName_Idle, true);
        // The listener holds a Ref and tests it before use, so an event that comes when the cat no
        // longer exists does nothing.
        const engine::Ref<CatCandy> self(this);
        _completeListener = skeleton->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
            if (CatCandy* cat = self.get()) cat->OnEndedAnimation(entry.animationName());
        });
    }
    CatBalloonTip* balloon = gameObject()->AddComponent<CatBalloonTip>();
    balloon->Init(_candyType);
    balloon->StartIdleAni();
    _balloonTip = balloon;
    _pathFinding = gameObject()->AddComponent<PathFinding>();
}

// Without a skeleton no completion event follows, so a stage that waits for the end of an
// animation needs another way on, as OnFinishMove has.
void CatCandy::Play(const std::string& animation, bool loop) {
    PlayAnimation(animation, loop);
    if (engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation())
        skeleton->state().SetAnimation(0, animation, loop);
}

float CatCandy::Facing() const {
    const engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    return skeleton ? skeleton->gameObject()->localScale().x : 1.0f;
}

// The reference is cleared before the object goes back to the pool, so a second call finds nothing
// and the same effect is not returned twice.
void CatCandy::ReleaseEffect() {
    EffectControl* effect = _effectControl.get();
    _effectControl.reset();
    if (!effect) return;
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->ReturnObject(std::string(EffectTypeName(EffectType::ingame_gimmick_effect)),
                              effect->gameObject());
}

void CatCandy::DataReset() {
    // The routines stop before the state is cleared; one left running would go on moving the
    // piece, or finish a walk whose goal and route are already gone.
    if (_walk.IsRunning()) StopCoroutine(_walk);
    if (_jump.IsRunning()) StopCoroutine(_jump);
    if (_leave.IsRunning()) StopCoroutine(_leave);
    // FindWalk refuses as long as a goal row is set, so a value left here would keep the reused
    // cat from ever walking.
    _walkGoalRow = -1;
    _walkGoalColumn = -1;
    SpineLookCandy::DataReset();
    ReleaseEffect();
    _nullCandy = false;
    _lstPassCandy.clear();
    _lstPathFinding.clear();
    _savedGoalRow = -1;
    _savedGoalColumn = -1;
    if (engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation())
        skeleton->gameObject()->SetLocalScale({1.0f, 1.0f, 0.0f});
}

void CatCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    if (!GetSkeletonAnimation()) return;
    Play(_animationName_Idle, true);
    // A locked cat shows no balloon; AfterIceEvent starts it once the last ice is gone.
    if (!IsLockState())
        if (CatBalloonTip* balloon = _balloonTip.get()) balloon->StartIdleAni();
}

void CatCandy::AfterIceEvent() {
    SpineLookCandy::AfterIceEvent();
    engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    CatBalloonTip* balloon = _balloonTip.get();
    if (_iceCount > 0) {
        // A time scale of 0 holds the skeleton still while any ice is left, and the branch below
        // sets it running again.
        if (skeleton) skeleton->timeScale = 0.0f;
        Play(_animationName_IdleIce, true);
        if (balloon) balloon->EndAni();
    } else {
        if (skeleton) skeleton->timeScale = 1.0f;
        if (balloon) balloon->StartIdleAni();
    }
}

void CatCandy::SetCandyDepth(CandyDepth eDepth, float depthZ) {
    SpineLookCandy::SetCandyDepth(eDepth, depthZ);
    // The sorting order is read after the base call, so the balloon gets the order that belongs to
    // the new depth.
    if (CatBalloonTip* balloon = _balloonTip.get()) balloon->SetDepth(GetSortingOrder());
}

bool CatCandy::IsTouch() const {
    // Nothing is cached: each call runs the full route search against the board as it stands, and
    // the null argument asks for the answer only.
    return _isTouch && FindWalk(nullptr);
}

// The refusals come first, then the goals of the window are scanned. The walk is written only when
// a candidate is accepted and is overwritten by each shorter one, so it stays untouched when the
// result is false.
bool CatCandy::FindWalk(CatWalk* walk) const {
    // The goal row covers the gap in which the walk routine has ended but the "move" animation
    // still plays: the cat has arrived and not yet jumped, and a tap must not start a second walk.
    if (IsLockState() || _isPlayingAnimation || _isMovingAnimation || _nullCandy || _walk.IsRunning() ||
        _walkGoalRow >= 0)
        return false;
    const PhaseState* phase = CurrentPhaseState();
    if (!phase || phase->GetCandy(_row, _column) != this) return false;
    // The window is half open: with first 2 and end 9 the columns 2 to 8 count. The cat, the goal
    // and the run's end must all lie inside it.
    const int first = std::max(phase->GetEnableColumnCount(), 0);
    const int end = phase->GetEnableColumnMaxCount();
    if (_column < first || _column >= end) return false;

    bool found = false;
    int best = 0;
    // A search of its own leaves _pathFinding, which MoveCatAnimation uses for the real walk, as
    // it is.
    PathFinding search;
    for (int column = first; column < end; ++column) {
        for (int row = 0; row < phase->GetCandyRowCount(); ++row) {
            const Candy* goal = phase->GetCandy(row, column);
            if (!goal || goal->GetCandyType() != CandyType::CandyType_CatGoal) continue;
            // A run has at least one piece, so a goal at distance 1 wins at once, even over a run
            // found earlier. Its empty piece list tells StartWalk to jump without walking.
            if (std::abs(row - _row) + std::abs(column - _column) == 1) {
                // Beside the cat: the jump alone, shorter than any run.
                if (walk) *walk = CatWalk{row, column, -1, -1, {}};
                return true;
            }
            for (const auto& [dRow, dColumn] : kNeighbours) {
                const int endRow = row + dRow;
                const int endColumn = column + dColumn;
                if (endColumn < first || endColumn >= end) continue;
                const Candy* last = phase->GetCandy(endRow, endColumn);
                if (!IsIdlePlain(last)) continue;
                search.Init(phase, this, last);
                const std::vector<CatTile>& route = search.GetPath();
                // A route the search never found is its end alone.
                if (route.size() < 2 || !(route.front()._index == Point{_row, _column})) continue;
                const int length = PathFinding::RouteLength(route);
                // Only a strictly shorter run replaces the best. Goals are scanned column by
                // column and by row within each, so of two runs of 4 cells the one met first in
                // that order stays.
                if (found && length >= best) continue;
                // The pieces are checked before found and best change, so a blocked short run does
                // not shut out a longer clear one.
                std::vector<Candy*> pieces = RunPieces(*phase, route);
                if (pieces.empty()) continue;
                found = true;
                best = length;
                if (walk) *walk = CatWalk{row, column, endRow, endColumn, std::move(pieces)};
            }
        }
    }
    return found;
}

bool CatCandy::StartWalk() {
    CatWalk walk;
    if (!FindWalk(&walk)) return false;
    // The cat joins the activity list before the first piece goes, so the board already counts it
    // as active while the run is cleared.
    if (StageManager* manager = StageManager::PeekInstance()) manager->AddActivityCandy(this);
    if (engine::Trace::Enabled()) {
        nlohmann::json run = nlohmann::json::array();
        for (const Candy* piece : walk.pieces)
            run.push_back({piece->GetRow(), piece->GetColumn()});
        engine::Trace::Event(
            "stage.catWalk",
            {{"cat", {_row, _column}}, {"goal", {walk.goalRow, walk.goalColumn}}, {"run", std::move(run)}});
    }
    // No walk goal is stored on this path, so a later ArriveWalkGoal has nothing to do and the cat
    // jumps just once.
    if (walk.pieces.empty()) {
        ArriveGoalAnimation(walk.goalRow, walk.goalColumn);
        return true;
    }
    // The removals below can end the life of a piece, so the loop goes over references that can be
    // tested rather than over the raw pointers.
    std::vector<engine::Ref<Candy>> run(walk.pieces.begin(), walk.pieces.end());
    // This must come before the removals: it fills _lstPassCandy, in which RemoveCandy looks up
    // each cell, and the route from which SetPos takes the walk's length and time.
    MoveCatAnimation(walk.endRow, walk.endColumn, walk.pieces);
    _walkGoalRow = walk.goalRow;
    _walkGoalColumn = walk.goalColumn;
    // Every piece of the run goes in its order and the cat ends in the run's last cell; its walk
    // along the route starts once, from the cell it stood in. The jump follows its "move" step.
    for (const engine::Ref<Candy>& piece : run)
        if (const Candy* candy = piece.get()) RemoveCandy(candy->GetRow(), candy->GetColumn());
    // A walk that could not start still ends on the goal, so the board is never held for ever.
    if (!_walk.IsRunning()) ArriveWalkGoal();
    return true;
}

void CatCandy::ArriveWalkGoal() {
    // Taking the goal also resets it to -1. Three places call this (the end of "move",
    // OnFinishMove without a skeleton and StartWalk's fallback), and only the first call for a
    // walk starts the jump.
    const int row = std::exchange(_walkGoalRow, -1);
    const int column = std::exchange(_walkGoalColumn, -1);
    if (row >= 0 && column >= 0) ArriveGoalAnimation(row, column);
}

void CatCandy::MoveCatAnimation(int row, int column, const std::vector<Candy*>& pieces) {
    _catMoveRow = row;
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    // The index is kept so that each step of the walk reads cell positions from the phase it began
    // in, even if another phase becomes current meanwhile.
    _phaseStateIndex = phase->GetIndex();
    if (!_pathFinding) _pathFinding = gameObject()->AddComponent<PathFinding>();
    const Candy* end = phase->GetCandy(row, column);
    // The walk ends on a plain candy, whose colour makes the way.
    if (!end || end->GetCandyType() != CandyType::CandyType_Color) return;
    _pathFinding->Init(phase, this, end);
    _lstPathFinding = _pathFinding->GetPath();
    SetCandyDepth(CandyDepth::Fly, -1.0f);
    _lstPassCandy.clear();
    for (Candy* piece : pieces)
        if (piece) _lstPassCandy.emplace_back(piece, piece->gameObject()->localPosition());
    _rowCount = phase->GetCandyRowCount();
    _columnCount = phase->GetCandyColumnCount();
    _enableColumnCount = phase->GetEnableColumnCount();
    // From here on FindWalk turns down further taps.
    _isPlayingAnimation = true;
}

// Works in two ways: AnimationType_None puts the cat on the cell at once, while any other type
// starts the walk along the stored route. A walk already running is stopped in both cases, so
// repeated calls while a run is cleared leave one walk.
void CatCandy::SetPos(int row, int column, AnimationType animType, float /*delay*/, bool /*isCompulsionMove*/,
                      ccFinishAnimation callback) {
    _ccFinishAnimation = std::move(callback);
    TweenStop();
    if (_walk.IsRunning()) StopCoroutine(_walk);
    if (animType == AnimationType::AnimationType_None) {
        _row = row;
        _column = column;
        SetCatMoveMatrix(row, column);
        _isPlayingAnimation = false;
        SetLocalPosition(Util::CalcLocalPosition(row, column, _candyType));
        MakeCandyZOrder();
        SetCandyDepth(CandyDepth::Normal, -1.0f);
        return;
    }
    // As the walk names them: horizontal while the column stays, vertical while the row stays.
    if (column == _column) _isMovingHorizontal = true;
    if (row == _row) _isMovingVertical = true;
    // The board is told of the new cell at the start of the walk, not at its end; a cell outside
    // the grid is not registered.
    if (PhaseState* phase = CurrentPhaseState(); phase && phase->IsInCandyTile(row, column))
        phase->SetVirtualCandyPos(row, column, this);
    // The logical cell changes at once while the picture follows later. RemoveCandy needs this, as
    // it moves the cat from _row and _column to the next cell of the run.
    _row = row;
    _column = column;
    _isMovingAnimation = true;
    // The distance is capped at kLongestWalk: a route of 18 cells is walked for 15, and the jump
    // then starts from where the cat stands.
    const float length =
        std::min(static_cast<float>(PathFinding::RouteLength(_lstPathFinding)), kLongestWalk);
    _walk = StartCoroutine(WalkRoutine(length, PathFinding::WalkSeconds(_lstPathFinding)));
}

// Capping t at the duration makes the last step land exactly on the full length. A duration of 0
// takes that step at once, without waiting a frame or dividing by zero. The easing is fast at
// first: halfway through the time, a walk of 8 cells has covered 6.
engine::Routine CatCandy::WalkRoutine(float length, float duration) {
    for (float t = 0.0f;;) {
        if (duration > 0.0f) {
            co_await engine::WaitFrame();
            t = std::min(t + engine::Time::deltaTime(), duration);
        } else {
            t = duration;
        }
        OnMovedCatAnimation(EaseUtil::easeOutQuad(0.0f, length, duration > 0.0f ? t / duration : 1.0f));
        if (t >= duration) break;
    }
    OnFinishMove();
}

void CatCandy::OnMovedCatAnimation(float value) {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetPhaseState(_phaseStateIndex) : nullptr;
    if (!phase) phase = OwnPhaseState();
    if (!phase) return;
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < _lstPathFinding.size(); ++i) {
        const CatTile& from = _lstPathFinding[i];
        const CatTile& to = _lstPathFinding[i + 1];
        const float length = static_cast<float>(SegmentLength(from, to));
        // There is no break, so every segment that begins before the value sets the position and
        // the last one wins. With segments of 2 and 3 cells and a value of 4, the first places the
        // cat beyond its end, then the second puts it (4 - 2) / 3 of the way along. This depends
        // on going through the route in order.
        if (value > sum && length > 0.0f) {
            SetCharRotate(from._index.x, to._index.x);
            const engine::Vector3 start = phase->CandyWorldPosition(from._index.x, from._index.y);
            const engine::Vector3 end = phase->CandyWorldPosition(to._index.x, to._index.y);
            gameObject()->SetPosition(Lerp(start, end, (value - sum) / length));
        }
        sum += length;
    }
}

void CatCandy::OnFinishMove() {
    _isMovingAnimation = false;
    _isMovingHorizontal = false;
    _isMovingVertical = false;
    // With a skeleton, the end of this animation leads on to the jump, through OnEndedAnimation.
    Play(_animationName_Move, false);
    if (CatBalloonTip* balloon = _balloonTip.get()) balloon->EndAni();
    // The move's callback runs once the walk has arrived.
    if (_ccFinishAnimation) {
        // The callback is moved out and the field cleared before it runs, so it runs once, and a
        // callback it sets through SetPos is not wiped afterwards.
        ccFinishAnimation run = std::move(_ccFinishAnimation);
        _ccFinishAnimation = {};
        run(this);
    }
    // Without a skeleton there is no step to wait for.
    if (!GetSkeletonAnimation()) ArriveWalkGoal();
}

void CatCandy::RemoveCandy(int row, int column) {
    const auto entry = std::find_if(
        _lstPassCandy.begin(), _lstPassCandy.end(),
        [&](const CatRemoveCandy& pass) { return pass.GetRow() == row && pass.GetColumn() == column; });
    if (entry == _lstPassCandy.end()) return;
    StageManager* manager = StageManager::PeekInstance();
    if (manager) {
        // The piece goes before the cat is moved, so its cell is free. If the piece no longer
        // exists, the cat still takes the cell.
        if (Candy* piece = entry->GetCandy()) manager->RemoveCandy(piece, false, true, 0, true, true);
        manager->MoveCandy(_row, _column, row, column, AnimationType::AnimationType_Slide, false, {});
    }
    // The entry is an iterator held across both manager calls, so nothing they trigger may change
    // _lstPassCandy.
    _lstPassCandy.erase(entry);
}

void CatCandy::ArriveGoalAnimation(int row, int column) {
    _savedGoalRow = row;
    _savedGoalColumn = column;
    SetCharRotate(_row, row);
    _isPlayingAnimation = true;
    MakeCandyZOrder();
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    if (_jump.IsRunning()) StopCoroutine(_jump);
    // The jump starts from the cat's present position, not from its cell, so there is no jerk when
    // the walk stopped elsewhere.
    _jump = StartCoroutine(GoalJumpRoutine(gameObject()->position(), phase->CandyWorldPosition(row, column)));
}

engine::Routine CatCandy::GoalJumpRoutine(engine::Vector3 from, engine::Vector3 to) {
    for (float t = 0.0f; t < kGoalJumpTime;) {
        co_await engine::WaitFrame();
        t = std::min(t + engine::Time::deltaTime(), kGoalJumpTime);
        // This easing dips below 0 at the start, so the cat draws back before it leaps, and
        // reaches 1 at the end of the time.
        const float eased = EaseUtil::easeInBack(0.0f, 1.0f, t / kGoalJumpTime);
        gameObject()->SetPosition(Lerp(from, to, eased));
    }
    OnArrivedGoalAnimation();
}

void CatCandy::OnArrivedGoalAnimation() {
    if (_savedGoalRow >= 0 && _savedGoalColumn >= 0) AfterAnimationCat();
}

void CatCandy::AfterAnimationCat() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    // The goal leaves first; its cell comes from the saved row and column, as the cat's own _row
    // and _column still name the cell it jumped from.
    manager->RemoveCandy(_savedGoalRow, _savedGoalColumn, false, true, true);
    // When a mission counts cats, the end of the finish animation leads to the removal. Otherwise
    // the delayed leave runs alongside "finish_2" and takes the cat out of its line.
    if (manager->IsMissionCandyTypeSet(GetMissionKey())) {
        Play(RemoveMissionTargetActivateCandy() ? _animationName_Finish1 : _animationName_Finish2, false);
    } else {
        Play(_animationName_Finish2, false);
        if (_leave.IsRunning()) StopCoroutine(_leave);
        _leave = StartCoroutine(LeaveRoutine());
    }
    if (CatBalloonTip* balloon = _balloonTip.get()) balloon->EndAni();
    // The old effect goes back before the new one is stored, or its reference would be lost and it
    // could not be returned.
    ReleaseEffect();
    if (EffectManager* effects = EffectManager::GetInstance())
        _effectControl =
            effects->PlayPoolEffect(EffectType::ingame_gimmick_effect, gameObject(), engine::Vector3::Zero(),
                                    "", GetSortingOrder() + 1, false, false);
}

engine::Routine CatCandy::LeaveRoutine() {
    co_await engine::WaitSeconds(kLeaveDelay);
    if (StageManager* manager = StageManager::PeekInstance()) {
        manager->LineDelete(this);
        manager->AddVirtualCandy(this);
    }
    // Set last, this lets the end of "finish_2" remove the cat. That animation must therefore
    // outlast kLeaveDelay; if it ended sooner, only IsPlaySuccessAnimFull could allow the removal.
    _nullCandy = true;
}

// A looping animation such as the idle completes again and again; its name matches no branch, so
// those events pass without effect.
void CatCandy::OnEndedAnimation(const std::string& animation) {
    if (animation == _animationName_Move) {
        // The idle is set before the jump starts, so the cat does not hang on the last frame of
        // "move" in the air.
        Play(_animationName_Idle, true);
        if (CatBalloonTip* balloon = _balloonTip.get()) balloon->StartIdleAni();
        OnBounceFinish();
        ArriveWalkGoal();
    } else if ((animation == _animationName_Finish1 && IsPlaySuccessAnimFull()) ||
               (animation == _animationName_Finish2 && (_nullCandy || IsPlaySuccessAnimFull()))) {
        AfterAnimationRemoveCandy();
    }
}

void CatCandy::SetCharRotate(int startRow, int endRow) {
    engine::anim::SkeletonAnimation* skeleton = GetSkeletonAnimation();
    // A step within one row keeps the facing it had: rows 4 to 2 mirror the cat, 2 to 4 turn it
    // back, and 3 to 3 changes nothing.
    if (!skeleton || startRow == endRow) return;
    skeleton->gameObject()->SetLocalScale({endRow < startRow ? -1.0f : 1.0f, 1.0f, 0.0f});
}
