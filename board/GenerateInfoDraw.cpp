/*
 * Picks the next piece from a preset in three steps: FromStage gathers the state of play,
 * IsCandidate filters the entries against it, and GetRandomCandyData makes a weighted choice among
 * those left. The preset itself is not changed. A draw takes one number from the random source,
 * and none when no entry qualifies, so changing the filter also shifts the numbers later draws
 * receive.
 */
#include <algorithm>
#include <cstdint>

#include "board/GenerateInfo.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/Random.h"
#include "engine/scene/World.h"
#include "pieces/MissionKey.h"

namespace {

constexpr int kPlainFirstKey = 110;
constexpr int kPlainLastKey = 116;

int Ask(const std::function<int()>& reader) {
    return reader ? reader() : 0;
}

int Ask(const std::function<int(int)>& reader, int key) {
    return reader ? reader(key) : 0;
}

}  // namespace

// Each early return leaves hasBoard false, which makes the draw return an empty record.
GenerateDrawContext GenerateDrawContext::FromStage() {
    GenerateDrawContext context;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return context;
    StageManager* found = StageManager::GetInstance();
    if (!found) return context;
    StageManager& manager = *found;
    PhaseState* board = manager.GetCurPhaseState();
    if (!board) return context;
    context.hasBoard = true;
    context.random = &world->random();
    context.enableColumn = board->GetEnableColumnCount();
    const StageManager::GameState state = manager.GetGameState();
    context.onlyPlainColor =
        state == StageManager::GameState::ScoringConvert || state == StageManager::GameState::ScoringActivate;
    context.finishReserved = manager.IsReservedFinishGame();
    context.remainLimitCount = manager.GetStageInfo().GetRemainLimitCount();
    // The readers below hold plain pointers to the stage and the board, so the context must not
    // outlive them. They count when asked, while the fields above are fixed at this moment.
    const StageState* stage = static_cast<const StageManager&>(manager).GetStageState();
    context.stageRemovedCount = [stage] { return stage->GetRemovedCandyCount(); };
    context.stageRemovedCountOf = [stage](int key) {
        return stage->GetRemovedCandyCount(static_cast<CandyType>(key));
    };
    context.phaseUsingCount = [board](int key) { return board->GetUsingCandyCount(key, false); };
    return context;
}

bool GenerateInfo::IsCandidate(const GenerateWeight& entry, const GenerateDrawContext& context) {
    if (entry.weight < 1) return false;
    if (context.onlyPlainColor && (entry.candyType < kPlainFirstKey || entry.candyType > kPlainLastKey))
        return false;
    bool holds = true;
    switch (entry.restrictType) {
        case RestrictType::RestrictType_ReachLine:
            // With value 3 the entry is open while the window's first column is 0 to 3, and closed
            // from 4 on.
            holds = entry.restrictValue >= context.enableColumn;
            break;
        case RestrictType::RestrictType_AnyCandyDestroyed:
            // Strictly more: value 10 opens the entry at the 11th removal, whereas
            // RemoveCandyCount below opens at the 10th.
            holds = Ask(context.stageRemovedCount) > entry.restrictValue;
            break;
        case RestrictType::RestrictType_AppearCountEnable:
            // With value 3 the entry still qualifies when three such pieces are present, but not
            // with four.
            holds = Ask(context.phaseUsingCount, entry.candyType) <= entry.restrictValue;
            break;
        case RestrictType::RestrictType_Turn:
            // Opens late in the stage: value 5 holds once 5 or fewer moves or seconds remain.
            holds = context.remainLimitCount <= entry.restrictValue;
            break;
        case RestrictType::RestrictType_RemoveCandyCount:
            holds = Ask(context.stageRemovedCountOf, entry._removeCandyType) >= entry.restrictValue;
            break;
        // RestrictType_None ends here, as does any unknown number cast from a record byte; both
        // count as unrestricted.
        default:
            break;
    }
    if (!holds) return false;
    const bool rescue = entry.candyType == static_cast<int>(CandyType::CandyType_RescueCandy) ||
                        entry.candyType == static_cast<int>(CandyType::CandyType_RescueCandyInCage);
    return !(rescue && context.finishReserved);
}

GenerateCandyData GenerateInfo::GetRandomCandyData(const GenerateDrawContext& context) const {
    GenerateCandyData data;
    if (!context.hasBoard || !context.random) return data;

    // Weights are summed wide so that large tables cannot overflow; the draw is within int.
    std::vector<const GenerateWeight*> candidates;
    int64_t sum = 0;
    for (const GenerateWeight& entry : _generateWeightVec) {
        if (!IsCandidate(entry, context)) continue;
        candidates.push_back(&entry);
        sum += entry.weight;
    }
    // Past this point there is at least one candidate, which back() below needs.
    if (sum <= 0) return data;
    // Range excludes its upper bound, so top + 1 is passed and must itself fit an int.
    const int64_t top = std::min<int64_t>(sum, INT32_MAX - 1);
    const int64_t r = context.random->Range(1, static_cast<int>(top) + 1);

    const GenerateWeight* chosen = candidates.back();
    int64_t total = 0;
    // Weights 5, 3 and 2 give a sum of 10: r from 1 to 5 picks the first, 6 to 8 the second, 9 and
    // 10 the third. For r = 7 the total goes 5, then 8, and stops there.
    for (const GenerateWeight* entry : candidates) {
        total += entry->weight;
        if (total >= r) {
            chosen = entry;
            break;
        }
    }
    // Kind and colour both come from the one entry key.
    data.candyType = MissionKey::ConvertCandyType(chosen->candyType);
    data.colorType = MissionKey::ConvertCandyColorType(chosen->candyType);
    data.iceCount = chosen->iceCount;
    data.lifeCount = chosen->lifeCount;
    data.timerCount = chosen->timerCount;
    data.lstNewData = chosen->_lstNewData;
    data.lstShareData = chosen->_lstShardData;
    return data;
}

GenerateCandyData GenerateInfo::GetRandomCandyData() const {
    return GetRandomCandyData(GenerateDrawContext::FromStage());
}
