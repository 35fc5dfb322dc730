// Activation chains, the activity and virtual lists, delayed removal and the small board
// utilities the pieces use.

#include <algorithm>

#include "board/CandyRefList.h"
#include "board/DelayRemovePos.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "pieces/Candy.h"
#include "pieces/MissionKey.h"

namespace {

using CandyRef = StageManager::CandyRef;
using CandyRefList::Contains;
using CandyRefList::EraseFirst;

// The pivot is looked up by type and colour together, so one type can score differently per
// colour.
int ScorePivotOf(const Candy* candy) {
    return VariableManager::GetInstance()->GetScorePivot(
        MissionKey::Make(candy->GetCandyType(), candy->GetColorType()));
}

}  // namespace

// ---- Chains ----

void StageManager::AddActivateChain(int index, float delayTime) {
    // A negative index names no piece and is dropped. Duplicates are kept, so an index added twice
    // is acted on twice.
    if (index < 0) return;
    _activateChainVec.push_back({index, delayTime});
}

// Removes the first entry with this index only; an index that is not listed changes nothing.
void StageManager::RemoveActivateChain(int index) {
    const auto found =
        std::find_if(_activateChainVec.begin(), _activateChainVec.end(),
                     [index](const ActivateChainTime& chain) { return chain._index == index; });
    if (found != _activateChainVec.end()) _activateChainVec.erase(found);
}

// True whether or not the delay has run out. ApplyDelayRemove relies on this to leave a piece
// alone while its chain is pending.
bool StageManager::IsActivateChain(int index) const {
    return std::any_of(_activateChainVec.begin(), _activateChainVec.end(),
                       [index](const ActivateChainTime& chain) { return chain._index == index; });
}

// Handles at most one due chain per call and returns true while chains are pending or one was just
// taken. With entries (4, 0.2) and (7, 0), the call takes 7; later calls return true without
// acting until the delay of 4 reaches zero.
bool StageManager::CheckNearbyActivateChain() {
    if (_activateChainVec.empty()) return false;
    const auto due = std::find_if(_activateChainVec.begin(), _activateChainVec.end(),
                                  [](const ActivateChainTime& chain) { return chain._delayTime <= 0.0f; });
    if (due == _activateChainVec.end()) return true;
    PhaseState* board = _currPhaseState;
    if (!board) return false;

    const int index = due->_index;
    // Erased before the piece is touched: activation may add or remove chains, which would
    // invalidate the iterator. The index was copied out for the same reason.
    _activateChainVec.erase(due);
    Candy* found = nullptr;
    const int end = board->GetEnableColumnMaxCount();
    const int rows = board->GetCandyRowCount();
    // Columns are heights, so this searches the enabled window from the bottom up. If the piece is
    // not on the board there, its chain is spent without effect.
    for (int c = std::max(board->GetEnableColumnCount(), 0); c < end && !found; ++c) {
        for (int row = 0; row < rows; ++row) {
            Candy* candy = board->GetCandy(row, c);
            if (candy && candy->GetIndex() == index) {
                found = candy;
                break;
            }
        }
    }
    if (found) {
        // One chain spends one hit on the outermost cover: ice first, then pretzel, and only a
        // bare piece activates. A piece with both loses just one step of ice.
        if (found->GetIceCount() > 0) {
            _lastReducedIceTurn = GetPastTurn();
            found->ReduceIce(false);
        } else if (found->GetPrezelCount() <= 0) {
            ActivateCandy(found, false, -1);
        } else {
            found->ReducePrezel(false);
        }
    }
    return true;
}

// ---- Lists ----

void StageManager::LineDelete(Candy* candy) {
    if (!candy) return;
    // Takes the piece out of the lists that would otherwise still act on it. Records of delayed
    // removals are not touched; ApplyDelayRemove detects a reused piece by its index.
    RemoveActivateChain(candy->GetIndex());
    EraseFirst(_lstActivityCandy, candy);
    EraseFirst(_lstVirtualCandy, candy);
    RemoveDropCandy(candy);
    RemoveWaitingDropCandy(candy);
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) rules->LinkDelete(candy);
}

// CheckDropableCandy starts no falls while this list has entries, so each added piece must be
// removed again with RemoveActivityCandy or LineDelete.
void StageManager::AddActivityCandy(Candy* candy) {
    if (!candy) return;
    // Pieces gone without leaving the list would hold the settle step for ever.
    std::erase_if(_lstActivityCandy, [](const CandyRef& ref) { return !ref; });
    if (!Contains(_lstActivityCandy, candy)) _lstActivityCandy.emplace_back(candy);
}

void StageManager::RemoveActivityCandy(Candy* candy) {
    if (!candy) return;
    EraseFirst(_lstActivityCandy, candy);
    std::erase_if(_lstActivityCandy, [](const CandyRef& ref) { return !ref; });
}

bool StageManager::IsActivityCandys(Candy* candy) const {
    return candy && Contains(_lstActivityCandy, candy);
}

// Lists the piece and empties its board cell, so that others can use the cell while the piece
// still exists.
void StageManager::AddVirtualCandy(Candy* candy) {
    if (!candy) return;
    std::erase_if(_lstVirtualCandy, [](const CandyRef& ref) { return !ref; });
    // Must return before the cell is released: on a second call the cell may already belong to
    // another piece.
    if (Contains(_lstVirtualCandy, candy)) return;
    _lstVirtualCandy.emplace_back(candy);
    SetNullCandy(candy->GetRow(), candy->GetColumn());
}

// Only unlists the piece; it is not put back into a cell.
void StageManager::RemoveVirtualCandy(Candy* candy) {
    if (!candy) return;
    EraseFirst(_lstVirtualCandy, candy);
    std::erase_if(_lstVirtualCandy, [](const CandyRef& ref) { return !ref; });
}

// ---- Delayed removal ----

void StageManager::AddDelayRemoveVec(const DelayRemovePos& data) {
    DelayRemovePos record = data;
    record._UID = _deleteCandyIndex++;
    // The caller's delay becomes a point in time: 0.5 queued at 12.0 is due at 12.5. Callers must
    // therefore pass a delay, never the time of a stored record.
    record._time = engine::Time::time() + data._time;
    // Remembers which piece the pointer meant, because a pooled object can later return with
    // another index.
    record._candyIndex = record._candy ? record._candy->GetIndex() : -1;
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.delayRemove", {{"row", data._removeRow},
                                                   {"column", data._removeColumn},
                                                   {"delay", data._time},
                                                   {"link", data._linkCandyIndex}});
    _delayRemoveVec.push_back(record);
    // While the routine walks the queue it holds the record in hand, so a record queued from
    // inside the walk never starts a second routine.
    if (_delayRemoveVec.size() == 1 && !_onDelayRemoveCandy.IsRunning())
        _onDelayRemoveCandy = StartCoroutine(OnDelayRemoveCandy());
}

// Builds the record from its parts and hands it to the other overload, which turns the delay into
// a due time and starts the routine.
void StageManager::AddDelayRemoveVec(int rootCandyIndex, int row, int column, Candy* candy, float time,
                                     bool unconditionalDelete, bool playSound) {
    DelayRemovePos record;
    record._linkCandyIndex = rootCandyIndex;
    record._removeRow = row;
    record._removeColumn = column;
    record._candy = candy;
    record._time = time;
    record._localPos = Util::CalcLocalPosition(row, column, CandyType::CandyType_Empty);
    record._deleteSound = playSound;
    record._unconditionalDelete = unconditionalDelete;
    AddDelayRemoveVec(record);
}

// Removes the first equal record; one that has already been handled is simply not found.
void StageManager::DeleteDelayRemoveVec(const DelayRemovePos& deletePos) {
    const auto found = std::find(_delayRemoveVec.begin(), _delayRemoveVec.end(), deletePos);
    if (found != _delayRemoveVec.end()) _delayRemoveVec.erase(found);
}

int StageManager::DelayRemoveCount() const {
    return static_cast<int>(_delayRemoveVec.size());
}

// Walks the queue once a frame until it is empty, applying the records that are due. The phase
// index is taken at the start, so the removals stay with that phase's board even if the current
// phase changes meanwhile.
engine::Routine StageManager::OnDelayRemoveCandy() {
    const int phaseIndex = _phaseIndex;
    while (!_delayRemoveVec.empty()) {
        // The game is paused: every delayed removal holds.
        while (engine::Time::deltaTime() <= 0.0f)
            co_await engine::WaitFrame();

        // An index rather than an iterator, because applying a record may append others and
        // reallocate the vector. The record is copied out below for the same reason.
        size_t i = 0;
        while (i < _delayRemoveVec.size()) {
            const DelayRemovePos record = _delayRemoveVec[i];
            if (record._time > engine::Time::time()) {
                ++i;
                continue;
            }
            ApplyDelayRemove(record, phaseIndex);
            // Records queued meanwhile were appended behind; the next record moves into place.
            const auto done = std::find(_delayRemoveVec.begin(), _delayRemoveVec.end(), record);
            if (done != _delayRemoveVec.end()) {
                // With A due, B waiting and C due: A is erased at 0, B moves to 0 and is skipped,
                // and C is then handled at 1. If the record was already deleted during its own
                // removal, the index stays where it is.
                i = static_cast<size_t>(done - _delayRemoveVec.begin());
                _delayRemoveVec.erase(done);
            }
        }
        // A record queued during this wait starts no second routine; the loop test picks it up
        // afterwards.
        co_await engine::WaitFrame();
    }
    // Clears the handle so that the next queued record can start a new routine.
    _onDelayRemoveCandy = engine::RoutineHandle();
}

// Chooses the piece to remove: a carried piece that is still the same one wins, then a falling or
// waiting piece at the cell, then whatever the board has there. It then scores and removes the
// piece, or leaves it if its state forbids that.
void StageManager::ApplyDelayRemove(const DelayRemovePos& record, int phaseIndex) {
    PhaseState* board = GetPhaseState(phaseIndex);
    Candy* candy = GetFindDropCandy(record._removeRow, record._removeColumn);
    if (!candy && board) candy = board->GetCandyAndDropCandy(record._removeRow, record._removeColumn);
    // The piece shown there has left the board.
    if (candy && candy->GetRow() < 0) return;
    // A carried piece that went back to its pool (and may stand for another piece now) is
    // carried no more.
    Candy* carried = record._candy.get();
    // A piece queued with index 12 that now has index 30 is a different one, so the record falls
    // back to the piece at its cell.
    if (carried && carried->GetIndex() != record._candyIndex) carried = nullptr;
    if (carried) candy = carried;
    if (!candy) return;

    // Scoring and reserve activation may destroy the piece, so the Ref is tested again before each
    // later use.
    const engine::Ref<Candy> target(candy);
    // This path skips the checks for destroyable, chained and animating pieces made below.
    if (carried && record._unconditionalDelete) {
        candy->SetLowQualityEffect(true);
        // A carried piece scores its own pivot unless it adds no score (the butterflies of a
        // double-butterfly fusion).
        AddScore2(candy->GetBaseScore());
        if (target) RemoveCandy(candy, false, !candy->GetFusionChildActive(), 0, true, true);
        return;
    }
    candy->SetLowQualityEffect(true);
    // True means the reserve activation has taken the piece over, so it must not be scored and
    // removed here as well.
    const bool absorbed = candy->CheckActivateCandyReserve(record._linkCandyIndex, false);
    if (!target) return;
    if (!absorbed && !IsActivateChain(candy->GetIndex()) && candy->IsDestroyable() &&
        !candy->IsPlayingAnimation()) {
        AddScore2(ScorePivotOf(candy));
        if (target) RemoveCandy(candy, false, !candy->GetFusionChildActive(), 0, true, true);
    } else if (!candy->IsDestroyable() || candy->IsPlayingAnimation()) {
        // The piece stays, so the reduced effect is undone. One held back only because it was
        // absorbed or has a chain pending keeps the setting.
        candy->SetLowQualityEffect(false);
    }
}

// Looks the cell up only after the delay, so it acts on the piece that is there by then. The board
// comes before the falling pieces, the reverse of ApplyDelayRemove, and an animating piece is left
// alone.
engine::Routine StageManager::OnRemoveActionLinkCandy(int row, int column, float delayTime,
                                                      int /*preoccufiedOwnerIndex*/, bool /*isForced*/) {
    co_await engine::WaitSeconds(delayTime);
    PhaseState* board = _currPhaseState;
    if (!board) co_return;
    Candy* candy = board->GetCandy(row, column);
    if (!candy) candy = GetFindDropCandy(row, column);
    if (candy && !candy->IsPlayingAnimation()) candy->ActionRemoveCandy(-1, false);
}

// ---- Board utilities ----

void StageManager::SetNullCandy(int row, int column) {
    // AddVirtualCandy passes the piece's own position, which is negative once the piece has left
    // the board; there is no cell to release then.
    if (row < 0 || column < 0 || !_currPhaseState) return;
    if (_currPhaseState->GetCandy(row, column)) _currPhaseState->ReleaseCandyPos(row, column, -1);
}

void StageManager::SetVirtualCandyPos(int row, int column, Candy* candy) {
    if (row < 0 || column < 0 || !_currPhaseState) return;
    _currPhaseState->SetVirtualCandyPos(row, column, candy);
}

// Switches touch by column rather than hiding anything. With a window from 9 to 18, columns 0 to 8
// lose touch, while 9 to 17 gain it and are marked for a rule update.
void StageManager::SetOcclusionCullingCandy() {
    PhaseState* board = _currPhaseState;
    if (!board) return;
    SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    const int first = board->GetEnableColumnCount();
    const int end = board->GetEnableColumnMaxCount();
    const int rows = board->GetCandyRowCount();
    for (int c = 0; c < end; ++c) {
        for (int row = 0; row < rows; ++row) {
            Candy* candy = board->GetCandy(row, c);
            if (!candy) continue;
            if (c < first) {
                candy->SetTouchEnabled(false);
            } else {
                candy->SetTouchEnabled(true);
                if (rules) rules->SetMarkUpdate(row, c);
            }
        }
    }
}

// Clears the board's enabled pieces and then the falling and waiting ones. A piece found in both
// groups is cleared twice.
void StageManager::ClearAllCandyTurnValues() {
    if (PhaseState* board = _currPhaseState) {
        for (const CandyRef& ref : board->GetEnableCandyList())
            if (Candy* candy = ref.get()) candy->ClearTurnValues();
    }
    for (const CandyRef& ref : GetLstDropCandy())
        if (Candy* candy = ref.get()) candy->ClearTurnValues();
}
