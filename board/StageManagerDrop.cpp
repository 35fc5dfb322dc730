// Gravity and drops: where a piece may fall to, the falls of one column level per settle call,
// the lists of falling and waiting pieces and the queries about them.

#include <algorithm>
#include <utility>
#include <vector>

#include "board/CandyRefList.h"
#include "board/DelayRemovePos.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "pieces/Candy.h"

namespace {

using CandyRef = StageManager::CandyRef;
using CandyRefList::Contains;
using CandyRefList::EraseFirst;

engine::Vector3 LocalPos(const Candy* candy) {
    return candy->gameObject()->localPosition();
}

// Other pieces may fall through the cell of a passable piece (and of an empty-kind piece).
bool IsPassableCandy(const Candy* candy) {
    return candy->IsPassable() || candy->GetCandyType() == CandyType::CandyType_Empty;
}

// The listed piece of a board index; null for -1 or a piece not listed.
const Candy* FindDropCandyByIndex(const std::vector<CandyRef>& list, int index) {
    if (index == -1) return nullptr;
    for (const CandyRef& ref : list)
        if (ref && ref->GetIndex() == index) return ref.get();
    return nullptr;
}

// Lowest drawn height first; pieces of equal height keep their order. Each height is read once and
// the (height, place) pairs are sorted stably with the same comparison (StageManager::SortDropColumn),
// which gives the order sorting the pieces themselves gives, without moving handles at every step.
void SortByHeight(std::vector<CandyRef>& list) {
    std::erase_if(list, [](const CandyRef& ref) { return !ref; });
    if (list.size() < 2) return;
    static std::vector<std::pair<float, size_t>> keys;
    keys.clear();
    for (size_t i = 0; i < list.size(); ++i)
        keys.emplace_back(LocalPos(list[i].get()).y, i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CandyRef> sorted;
    sorted.reserve(list.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(list[key.second]));
    list = std::move(sorted);
}

}  // namespace

int StageManager::SortDropColumn(Candy* a, Candy* b) {
    const float ay = LocalPos(a).y;
    const float by = LocalPos(b).y;
    if (ay > by) return 1;
    if (ay < by) return -1;
    return 0;
}

int StageManager::GetCandyDropableColumn(int row, int column, const engine::Vector3& pos, int candyIndex) {
    // A falling piece lands on its own board: a phase goal reached while pieces still fall makes
    // the next phase current before they arrive.
    const Candy* self = FindDropCandyByIndex(_lstDropCandy, candyIndex);
    PhaseState* board = self ? GetPhaseState(self->GetPhaseStateIndex()) : nullptr;
    if (!board) board = _currPhaseState;
    if (!board) return column;
    const int phaseIndex = self ? self->GetPhaseStateIndex() : _phaseIndex;
    const int first = board->GetEnableColumnCount();
    const int end = board->GetEnableColumnMaxCount();

    // Delayed removals wait on the current board only.
    const bool current = board == _currPhaseState;

    // A piece whose own cell waits for a delayed removal stays.
    for (const DelayRemovePos& pending : _delayRemoveVec) {
        if (!current) break;
        if (pending._removeRow == row && pending._removeColumn == column) return column;
    }

    // A piece still above the window comes from the row's generator, whose pieces enter under
    // the fixed blocks that stand at the top of the row: it passes them.
    int enterBelow = end;
    if (column >= end) {
        while (enterBelow - 1 >= std::max(first, 0)) {
            const Candy* candy = board->GetCandy(row, enterBelow - 1);
            if (!candy || candy->GetCandyType() != CandyType::CandyType_FixedCandy) break;
            --enterBelow;
        }
    }
    const auto passes = [enterBelow](const Candy* candy, int c) {
        return IsPassableCandy(candy) || c >= enterBelow;
    };

    // The lowest empty cell reachable downward through empty and passable cells.
    int target = column;
    for (int c = column - 1; c >= first && c >= 0; --c) {
        const Candy* candy = board->GetCandy(row, c);
        if (!candy) {
            target = c;
            continue;
        }
        if (passes(candy, c)) continue;
        break;
    }

    // Pieces falling in the row: never pass a piece falling just below, and leave a cell free for
    // each piece below that is still on its way down.
    int holes = 0;
    float closestHeight = 0.0f;
    if (const std::vector<CandyRef>* falling = GetDropCandyRow(row)) {
        for (const CandyRef& ref : *falling) {
            const Candy* other = ref.get();
            if (!other || other->GetRow() != row) continue;
            if (candyIndex != -1 && other->GetIndex() == candyIndex) continue;
            // Pieces still falling on another phase's board are not in the way.
            if (other->GetPhaseStateIndex() != phaseIndex) continue;
            const int viewColumn = other->GetViewColumn();
            const engine::Vector3 otherPos = LocalPos(other);
            if (viewColumn >= column) {
                const float below = pos.y - otherPos.y;
                if (otherPos.y > closestHeight && below > 0.0f && below < PhaseState::kCellHeight) {
                    target = viewColumn + 1;
                    closestHeight = otherPos.y;
                    holes = 0;
                }
            } else if (target < viewColumn + 1) {
                if (other->GetMovedEndPos() == otherPos) {
                    target = viewColumn + 1;
                    holes = 0;
                } else {
                    ++holes;
                }
            }
        }
    }

    // Upward from the target: the first empty cell once the holes are left.
    for (int c = std::max(target, 0); c < end; ++c) {
        const Candy* candy = board->GetCandy(row, c);
        if (candy) {
            if (passes(candy, c)) continue;
            if (c >= column) {
                target = column;
                continue;
            }
            break;
        }
        if (holes <= 0) {
            target = c;
            break;
        }
        --holes;
    }

    // Never past a cell below that waits for a delayed removal.
    for (const DelayRemovePos& pending : _delayRemoveVec) {
        if (!current) break;
        if (pending._removeRow == row && pending._removeColumn > target && pending._removeColumn <= column)
            target = pending._removeColumn;
    }
    return target;
}

bool StageManager::CheckDropableCandy() {
    PhaseState* board = _currPhaseState;
    if (!board || !GetCurPhaseInfo() || !_lstActivityCandy.empty()) return false;
    if (DropToWaitingDropCandy()) return true;

    bool pushing = false;
    const int end = board->GetEnableColumnMaxCount();
    const int rows = board->GetCandyRowCount();
    for (int c = std::max(board->GetEnableColumnCount(), 0); c < end; ++c) {
        bool started = false;
        for (int row = 0; row < rows; ++row) {
            Candy* candy = board->GetCandy(row, c);
            if (!candy) continue;
            if (!candy->IsPlayingAnimation() && !candy->IsSubDirectioAniamtion() && candy->IsDropable()) {
                const int target = GetCandyDropableColumn(row, c, LocalPos(candy), -1);
                if (target < c) {
                    MoveCandy(row, c, row, target, AnimationType::AnimationType_Slide, false, {});
                    started = true;
                }
            } else if (candy->IsSubDirectioAniamtion() || candy->IsPushAnimation()) {
                pushing = true;
            }
        }
        // The columns above wait for the next call, so a stack falls bottom first.
        if (started) {
            _playCheckDropableCandy = true;
            return true;
        }
    }
    _playCheckDropableCandy = false;
    return pushing;
}

bool StageManager::DropToWaitingDropCandy() {
    while (!_lstWaitingDropCandy.empty()) {
        const CandyRef first = _lstWaitingDropCandy.front();
        _lstWaitingDropCandy.erase(_lstWaitingDropCandy.begin());
        Candy* candy = first.get();
        if (!candy) continue;
        const int row = candy->GetRow();
        const int column = candy->GetColumn();
        const int target = GetCandyDropableColumn(row, column, LocalPos(candy), -1);
        if (target < column)
            MoveCandy(row, column, row, target, AnimationType::AnimationType_Slide, false, {});
        return true;
    }
    return false;
}

void StageManager::DropMoveUpdate(float delta) {
    // A snapshot: a piece's frame may land it, list it as waiting or start another fall.
    const std::vector<CandyRef> falling = _lstDropCandy;
    for (const CandyRef& ref : falling) {
        Candy* candy = ref.get();
        if (!candy || !Contains(_lstDropCandy, candy)) continue;
        candy->DropMoveUpdate(delta);
        if (ref && candy->IsDropListRemove()) {
            candy->SetDropListRemove(false);
            RemoveDropCandy(candy);
        }
    }
    std::erase_if(_lstDropCandy, [](const CandyRef& ref) { return !ref; });
}

void StageManager::AddDropCandy(Candy* candy) {
    if (!candy) return;
    // A piece that starts another fall while still falling is listed once, so it is moved once
    // a frame.
    if (!Contains(_lstDropCandy, candy)) _lstDropCandy.emplace_back(candy);
    std::vector<CandyRef>& rowList = _dicDropCandy[candy->GetRow()];
    if (!Contains(rowList, candy)) rowList.emplace_back(candy);
    SortByHeight(rowList);
    SortByHeight(_lstDropCandy);
}

void StageManager::AddWaitingDropCandy(Candy* candy) {
    if (!candy) return;
    if (!Contains(_lstWaitingDropCandy, candy)) _lstWaitingDropCandy.emplace_back(candy);
    SortByHeight(_lstWaitingDropCandy);
}

void StageManager::RemoveDropCandy(Candy* candy) {
    if (!candy) return;
    EraseFirst(_lstDropCandy, candy);
    // Every row's list, not only the current row's: a piece reset for its pool has lost its row.
    for (auto it = _dicDropCandy.begin(); it != _dicDropCandy.end();) {
        EraseFirst(it->second, candy);
        std::erase_if(it->second, [](const CandyRef& ref) { return !ref; });
        it = it->second.empty() ? _dicDropCandy.erase(it) : std::next(it);
    }
}

void StageManager::RemoveWaitingDropCandy(Candy* candy) {
    if (!candy) return;
    EraseFirst(_lstWaitingDropCandy, candy);
}

const std::vector<StageManager::CandyRef>* StageManager::GetDropCandyRow(int row) const {
    const auto found = _dicDropCandy.find(row);
    if (found == _dicDropCandy.end() || found->second.empty()) return nullptr;
    return &found->second;
}

std::vector<StageManager::CandyRef> StageManager::GetLstDropCandy() const {
    std::vector<CandyRef> all;
    all.reserve(_lstDropCandy.size() + _lstWaitingDropCandy.size());
    for (const CandyRef& ref : _lstDropCandy)
        if (ref) all.push_back(ref);
    for (const CandyRef& ref : _lstWaitingDropCandy)
        if (ref) all.push_back(ref);
    return all;
}

Candy* StageManager::GetFindDropCandy(int row, int column) const {
    for (const std::vector<CandyRef>* list : {&_lstDropCandy, &_lstWaitingDropCandy}) {
        for (const CandyRef& ref : *list) {
            Candy* candy = ref.get();
            if (candy && candy->GetRow() == row && candy->GetViewColumn() == column) return candy;
        }
    }
    return nullptr;
}

int StageManager::GetGenerateDropCandyUpCount(int row, int enableColumnNum) const {
    int count = 0;
    for (const std::vector<CandyRef>* list : {&_lstDropCandy, &_lstWaitingDropCandy}) {
        for (const CandyRef& ref : *list) {
            const Candy* candy = ref.get();
            if (!candy || !candy->GetMovingVertical()) continue;
            const engine::Vector3 pos = LocalPos(candy);
            if (static_cast<int>(pos.x / PhaseState::kCellWidth) == row &&
                static_cast<int>(pos.y / PhaseState::kCellHeight) >= enableColumnNum)
                ++count;
        }
    }
    return count;
}

bool StageManager::IsDropCandyHoney(int row) const {
    for (const std::vector<CandyRef>* list : {&_lstDropCandy, &_lstWaitingDropCandy}) {
        for (const CandyRef& ref : *list) {
            const Candy* candy = ref.get();
            if (candy && candy->GetRow() == row && candy->GetCandyType() == CandyType::CandyType_Honey)
                return true;
        }
    }
    return false;
}

void StageManager::ClearRowDelay() {
    if (_lastRowDelay < 0) return;
    _lastRowDelay = -1;
    std::fill(_rowDelayVec.begin(), _rowDelayVec.end(), -1);
}

bool StageManager::IsDropRow(int row, int column) {
    PhaseState* board = _currPhaseState;
    if (!board) return false;
    for (int c = std::max(column, 0); c < board->GetEnableColumnMaxCount(); ++c) {
        const Candy* candy = board->GetCandy(row, c);
        if (!candy) continue;
        if (candy->IsPlayingAnimation() || candy->IsSubDirectioAniamtion()) return true;
        if (candy->IsFixed() || candy->GetPrezelCount() > 0) return false;
    }
    return false;
}

bool StageManager::IsDropableRow(int row, int column) {
    PhaseState* board = _currPhaseState;
    if (!board) return false;
    for (int c = std::max(column, 0); c < board->GetEnableColumnMaxCount(); ++c) {
        const Candy* candy = board->GetCandy(row, c);
        if (!candy) continue;
        if (!candy->IsFixed() && candy->GetPrezelCount() <= 0) return true;
        if (!IsPassableCandy(candy)) return false;
    }
    return false;
}

bool StageManager::CheckActiviteForkDown(const engine::Vector3& pos) const {
    for (const CandyRef& ref : _lstActivityCandy) {
        const Candy* candy = ref.get();
        if (!candy) continue;
        const engine::Vector3 at = LocalPos(candy);
        const CandyType type = candy->GetCandyType();
        const bool toward = (type == CandyType::CandyType_LeftDestroyer && at.x > pos.x) ||
                            (type == CandyType::CandyType_RightDestroyer && at.x < pos.x);
        if (toward && at.y > pos.y) return true;
    }
    return false;
}

int StageManager::GetStopColumnActivityCandy(const engine::Vector3& pos) const {
    int column = -1;
    for (const CandyRef& ref : _lstActivityCandy) {
        const Candy* candy = ref.get();
        if (!candy) continue;
        const engine::Vector3 at = LocalPos(candy);
        const CandyType type = candy->GetCandyType();
        const bool line =
            (type == CandyType::CandyType_LeftDestroyer || type == CandyType::CandyType_RightDestroyer) &&
            at.y <= pos.y;
        const bool bomb = type == CandyType::CandyType_Bomb && std::abs(at.x - pos.x) < 132.0f &&
                          std::abs(at.y - pos.y) < 140.0f;
        if (line || bomb) column = candy->GetColumn();
    }
    return column;
}
