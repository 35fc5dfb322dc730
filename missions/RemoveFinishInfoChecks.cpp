// The remove-pieces goal on the board: its checks, texts and goal slots.
#include <algorithm>
#include <string>

#include "missions/GoalCounters.h"
#include "missions/RemoveFinishInfo.h"

namespace {

// Numbers on view fall towards the goal while removal counts rise. Turning 0 into 1000 lets both
// use the same "value < count" test: with a count of 20, none left reads as 1000 and passes, while
// 5 left reads as 5 and does not.
int OnViewOrNone(int count) {
    return count == 0 ? RemoveFinishInfo::kNoneOnView : count;
}

// The fusion goal reads the fusions of every kind: each is recorded once, under its kind.
int Removed(const CandyRemoveCountState& counters, int key) {
    return RemoveFinishInfo::ReadTarget(key,
                                        [&](int k) { return counters.GetRemovedCandyCount(KeyAsType(k)); });
}

int ShownRemoved(const CandyRemoveCountState& counters, int key) {
    // The same sum as Removed, but from the counters kept for the display. These can be behind the
    // real ones, and IsNeedWaitFinish compares the two.
    return RemoveFinishInfo::ReadTarget(
        key, [&](int k) { return counters.GetRemovedCandyCountForUI(KeyAsType(k)); });
}

// A target's value as the check compares it with its count.
int CheckValue(const MissionBoard& board, const CandyRemoveCountState& counters, bool isPhaseMission,
               int key) {
    // The current phase is dereferenced without a test, so it has to exist before this is called.
    // IsNeedWaitFinish makes that check itself.
    switch (key) {
        case RemoveFinishInfo::kKeyBadBlock:
            return OnViewOrNone(board.GetCurPhaseState()->GetViewBadBlockCount());
        case RemoveFinishInfo::kKeyIceAll:
            // A phase goal counts the iced pieces of its phase, other goals those in the counters
            // passed in.
            return OnViewOrNone(isPhaseMission ? board.GetCurPhaseState()->GetViewIceCount()
                                               : counters.GetViewIceCount());
        case RemoveFinishInfo::kKeyIce:
            return counters.GetRemoveIceCount();
        case RemoveFinishInfo::kKeyEater:
            // Removals under both keys add up: 3 of 1020 and 2 of 2001 make 5.
            return Removed(counters, key) + Removed(counters, RemoveFinishInfo::kKeyMonsterEater);
        default:
            return Removed(counters, key);
    }
}

}  // namespace

bool RemoveFinishInfo::CheckFinishInfo(MissionBoard& board) {
    if (!CanCheck(board)) return false;
    const CandyRemoveCountState* counters = GoalCounters(board, _isPhaseMission);
    if (!counters) return false;
    for (const FinishRemoveCollect& target : _finishRemoveCollectVec) {
        // One target short of its count ends the check. The success below is therefore reported
        // only after the whole list has passed.
        if (CheckValue(board, *counters, _isPhaseMission, target.taeget) < target.count) return false;
    }
    OnFinishMission(ReservedFinishType::FinishSuccessed);
    return true;
}

bool RemoveFinishInfo::IsNeedWaitFinish(MissionBoard& board) {
    if (!board.GetCurPhaseState()) return false;
    const CandyRemoveCountState* counters = GoalCounters(board, _isPhaseMission);
    const StageState* stage = board.GetStageState();
    if (!counters || !stage) return false;
    bool shownBehind = false;
    for (const FinishRemoveCollect& target : _finishRemoveCollectVec) {
        const int key = target.taeget;
        int real = 0;
        // Bad blocks are read from the stage here, not from the phase, and the eater target by its
        // own key alone. The other keys use the value that CheckFinishInfo compares.
        if (key == kKeyBadBlock)
            real = OnViewOrNone(stage->GetViewBadBlockCount());
        else if (key == kKeyEater)
            real = Removed(*counters, key);
        else
            real = CheckValue(board, *counters, _isPhaseMission, key);
        // A target that is really short means the goal is not met, so there is nothing to wait
        // for.
        if (real < target.count) return false;
        // These keys have no separate display counter in this check. Their real value stands in,
        // so they cannot cause a wait. For other keys a count of 10 with 10 removed but 8 shown
        // does.
        const bool countedOnView = key == kKeyBadBlock || key == kKeyIceAll || key == kKeyIce;
        const int shown = countedOnView ? real : ShownRemoved(*counters, key);
        if (shown < target.count) shownBehind = true;
    }
    return shownBehind || board.IsDropCandyPending();
}

std::string RemoveFinishInfo::GetMissionData(const MissionBoard* board) {
    const StageState* stage = board ? board->GetStageState() : nullptr;
    std::string text;
    for (const FinishRemoveCollect& target : _finishRemoveCollectVec) {
        // Targets 110 with count 20 and 83 with 6 bad blocks on view give "110-20|83-6". Without a
        // stage the two on-view keys report 0, and the others still report their count.
        int number = target.count;
        if (target.taeget == kKeyBadBlock) number = stage ? stage->GetViewBadBlockCount() : 0;
        if (target.taeget == kKeyIceAll) number = stage ? stage->GetViewIceCount() : 0;
        if (!text.empty()) text += "|";
        text += std::to_string(target.taeget) + "-" + std::to_string(number);
    }
    return text;
}

std::string RemoveFinishInfo::GetRemainMissionLog(const MissionBoard* board) {
    const StageState* stage = board ? board->GetStageState() : nullptr;
    std::string text;
    for (const FinishRemoveCollect& target : _finishRemoveCollectVec) {
        const int key = target.taeget;
        int number = 0;
        if (key == kKeyBadBlock) {
            number = stage ? stage->GetViewBadBlockCount() : 0;
        } else if (key == kKeyIceAll) {
            number = stage ? stage->GetViewIceCount() : 0;
        } else {
            int removed = stage ? Removed(*stage, key) : 0;
            if (key == kKeyEater && stage) removed += Removed(*stage, kKeyMonsterEater);
            // Extra removals must not give a negative number: 23 removed of 20 reports 0. Without
            // a stage nothing counts as removed, so the full count is reported.
            number = std::max(0, target.count - removed);
        }
        if (!text.empty()) text += "|";
        text += std::to_string(key) + "-" + std::to_string(number);
    }
    return text;
}

int RemoveFinishInfo::GetMissionIndex(const MissionBoard* board, CandyType type, ColorType color) {
    const StageState* stage = board ? board->GetStageState() : nullptr;
    const int kind = static_cast<int>(type);
    // A target may name the bare kind or the kind plus colour. Kind 110 with colour value 3
    // matches a target 110 as well as a target 113.
    const int key = kind + static_cast<int>(color);
    for (size_t index = 0; index < _finishRemoveCollectVec.size(); ++index) {
        const FinishRemoveCollect& target = _finishRemoveCollectVec[index];
        const int removed = stage ? Removed(*stage, target.taeget) : 0;
        // A completed target is passed over, so a later target that matches the same piece can
        // still take it. If none does, the result is -1.
        if ((target.taeget == kind || target.taeget == key) && removed < target.count)
            return static_cast<int>(index);
        if (kind == kKeyMonsterEater && target.taeget == kKeyEater) return static_cast<int>(index);
    }
    return -1;
}

bool RemoveFinishInfo::IsMissionCandyType(CandyType type, ColorType color) {
    // Compares the sum only. A target that names the bare kind therefore matches here just for
    // colour value 0, unlike in GetMissionIndex.
    const int key = static_cast<int>(type) + static_cast<int>(color);
    return std::any_of(_finishRemoveCollectVec.begin(), _finishRemoveCollectVec.end(),
                       [key](const FinishRemoveCollect& target) { return target.taeget == key; });
}

bool RemoveFinishInfo::IsMissionCandyType(CandyType type) {
    const int kind = static_cast<int>(type);
    static constexpr int kBaseKinds[] = {110, 130, 140, 160, 170, 1010, 1020};
    const bool isBase = std::find(std::begin(kBaseKinds), std::end(kBaseKinds), kind) != std::end(kBaseKinds);
    return std::any_of(_finishRemoveCollectVec.begin(), _finishRemoveCollectVec.end(),
                       [kind, isBase](const FinishRemoveCollect& target) {
                           // For a base kind the target's last digit is dropped, so target 113
                           // becomes 110 and matches kind 110. A kind outside the list, such as
                           // 115, needs an equal target.
                           return target.taeget == kind || (isBase && target.taeget / 10 * 10 == kind);
                       });
}
