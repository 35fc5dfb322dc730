/*
 * Counts what happens during a stage and turns the counts into text options for the finish report.
 * Boosters and start items share one map keyed by item code, while shuffles and made specials have
 * plain counters. InitIngameLog has to run before a stage's events are counted, or the previous
 * stage's numbers carry over. GetIngameFinishOption joins the counts with the limit, goal and
 * continue count that it reads from StageManager at the moment of the call.
 */
#include "shop/ServerLogManager.h"

#include "board/StageManager.h"
#include "core/ServerTag.h"

namespace {

constexpr std::string_view kBoosterCodes[] = {ServerTag::B_01_HAMMER, ServerTag::B_02_H_FIREWORK,
                                              ServerTag::B_03_V_FIREWORK, ServerTag::B_04_P_BRUSH,
                                              ServerTag::B_05_SHUFFLE};
constexpr std::string_view kStartItemCodes[] = {ServerTag::S_01_LADYBUG, ServerTag::S_02_RANDOM_FORK,
                                                ServerTag::S_03_LIGHTNINGBALL, ServerTag::S_04_SQUEEZER};

}  // namespace

// The two move counts keep their values here; SetTurn overwrites both.
void ServerLogManager::InitIngameLog() {
    _shuffleCount = 0;
    _ladybugMakeCount = 0;
    _rowForkMakeCount = 0;
    _columnForkMakeCount = 0;
    _lightningballMakeCount = 0;
    _squeezerMakeCount = 0;
    // Clearing first also drops codes outside the two lists, which UsedGameItemItem may have
    // added.
    _dicGameItemCount.clear();
    for (std::string_view code : kBoosterCodes)
        _dicGameItemCount[std::string(code)] = 0;
    for (std::string_view code : kStartItemCodes)
        _dicGameItemCount[std::string(code)] = 0;
}

void ServerLogManager::UsedGameItemItem(const std::string& itemCode) {
    ++_dicGameItemCount[itemCode];
}

int ServerLogManager::GetGameItemCount(const std::string& itemCode) const {
    const auto found = _dicGameItemCount.find(itemCode);
    return found == _dicGameItemCount.end() ? 0 : found->second;
}

int ServerLogManager::GetUseBoosterItemCount() const {
    int total = 0;
    // Start items are in the same map, so the sum follows the booster list instead of running over
    // the whole map.
    for (std::string_view code : kBoosterCodes)
        total += GetGameItemCount(std::string(code));
    return total;
}

void ServerLogManager::SetTurn(int totalMoveCount, int remainMoveCount) {
    _totalMoveCount = totalMoveCount;
    _temainMoveCount = remainMoveCount;
}

// For example, "1-20-3|2-5" gives "20,5", since a second dash ends the part taken; with bossGoal
// it gives "1-20-3".
std::string ServerLogManager::StageMissionOption(const std::string& remainLog, bool bossGoal) {
    if (remainLog.empty()) return {};
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t bar = remainLog.find('|', start);
        const std::string entry =
            remainLog.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (bossGoal) return entry;
        const size_t dash = entry.find('-');
        // start is 0 only for the first entry, so an empty entry still gets its comma and the
        // later ones keep their position: "a||b" gives "a,,b".
        if (start > 0) out += ',';
        if (dash == std::string::npos) {
            out += entry;
        } else {
            const size_t next = entry.find('-', dash + 1);
            out += entry.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

std::map<std::string, std::string> ServerLogManager::GetIngameFinishOption() const {
    // Without a StageManager the report is still built, with an empty mission and a continue count
    // of 0.
    const StageManager* manager = StageManager::PeekInstance();
    const StageInfo* stage = manager ? &manager->GetStageInfo() : nullptr;
    // Without a turn limit the moves left are reported as the text "null", so a 0 there means a
    // turn-limited stage with none left.
    const bool hasMoveLimit = stage && stage->GetLimitType() == Clear2Tag::COMPLETE2_TURN;
    const bool bossGoal = stage && stage->GetFinishType() == Clear1Tag::COMPLETE1_KILLGUARDIAN;
    const auto used = [this](std::string_view code) {
        return std::to_string(GetGameItemCount(std::string(code)));
    };
    return {
        {"UseHammer", used(ServerTag::B_01_HAMMER)},
        {"UseRowFork", used(ServerTag::B_02_H_FIREWORK)},
        {"UseColumnFork", used(ServerTag::B_03_V_FIREWORK)},
        {"UsePaintBrush", used(ServerTag::B_04_P_BRUSH)},
        {"UseShuffleitem", used(ServerTag::B_05_SHUFFLE)},
        {"ShuffleCount", std::to_string(_shuffleCount)},
        {"LadybugCount", std::to_string(_ladybugMakeCount)},
        {"RowForkCount", std::to_string(_rowForkMakeCount)},
        {"ColumnForkCount", std::to_string(_columnForkMakeCount)},
        {"LightningballCount", std::to_string(_lightningballMakeCount)},
        {"SqueezerCount", std::to_string(_squeezerMakeCount)},
        {"StageMission", StageMissionOption(stage ? stage->GetRemainMissionLog() : std::string(), bossGoal)},
        {"TotalMoveCount", std::to_string(_totalMoveCount)},
        {"RemainMoveCount", hasMoveLimit ? std::to_string(_temainMoveCount) : "null"},
        {"ContinueCount", std::to_string(manager ? manager->continueItemCount() : 0)},
    };
}
