/*
 * Condenses the saved stage results and the player record into one Progress value.
 * CheckAllAchievements counts the pass and runs four checks, each of which fills its own fields of
 * _progress. A check whose source in LocalData is absent returns early, so its fields keep their
 * earlier values.
 */
#include "app/AchievementsManager.h"

#include <cstdint>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageDataManager.h"
#include "core/StageProcess.h"
#include "core/StageProcessData.h"

namespace {

constexpr int kFirstCountedYear = 2017;

}  // namespace

void AchievementsManager::InitGameCenter() {
    _unLockAchievementDic.clear();
}

void AchievementsManager::CheckAllAchievements() {
    ++_checkCount;
    CheckTimeAttack();
    CheckClearLevel();
    CheckThreeStarClaer();
    CheckClearStar();
}

// Entries after the first match are counted without a test of their own. With 20 entries, the last
// as reference and a window of 15, the scan covers indexes 5 to 19; if index 8 is the first whose
// start fits, the result is 19 - 8 + 1 = 12.
int AchievementsManager::ClearsWithin(const std::vector<StageProcess>& sorted, int window, int hours) {
    int reference = -1;
    for (int i = static_cast<int>(sorted.size()) - 1; i >= 0; --i)
        if (sorted[i].firstClearEndTime && sorted[i].firstClearEndTime->year >= kFirstCountedYear) {
            reference = i;
            break;
        }
    if (reference < 0) return 0;
    const int64_t end = sorted[reference].firstClearEndTime->ToUnixSeconds();
    const int64_t earliest = end - static_cast<int64_t>(hours) * 3600;
    // Clamped at the front of the list: reference 3 with window 15 starts at 0, not at -11.
    const int from = reference - window + 1 < 0 ? 0 : reference - window + 1;
    for (int i = from; i <= reference; ++i) {
        const auto& start = sorted[i].firstClearStartTime;
        if (!start || start->year < kFirstCountedYear) continue;
        const int64_t startSeconds = start->ToUnixSeconds();
        if (startSeconds >= earliest && startSeconds <= end) return reference - i + 1;
    }
    return 0;
}

void AchievementsManager::CheckTimeAttack() {
    if (!LocalData::stageProcessData) return;
    const std::vector<StageProcess>& sorted = LocalData::stageProcessData->GetSortedStageProcessList();
    _progress.clearsWithin12h = ClearsWithin(sorted, 15, 12);
    _progress.clearsWithin24h = ClearsWithin(sorted, 35, 24);
    // A platform connection unlocks TIME_ATTACK_15S_12H at 15 and TIME_ATTACK_35S_24H at 35.
}

void AchievementsManager::CheckClearLevel() {
    if (!LocalData::playerData) return;
    // The stages before the head stage are cleared (LEVEL_CLEAR_50 to LEVEL_CLEAR_500): its
    // index in the stage sequence.
    const StageDataManager* stages = StageDataManager::PeekInstance();
    const int index = stages ? stages->GetStageIndexBySequenceNum(LocalData::playerData->headStage()) : -1;
    // The -1 used when there is no stage manager becomes 0 here, so the count is never negative.
    _progress.clearedStages = index > 0 ? index : 0;
}

void AchievementsManager::CheckThreeStarClaer() {
    if (!LocalData::stageProcessData) return;
    _progress.threeStarStages = LocalData::stageProcessData->GetThreeStarStageCount();
}

void AchievementsManager::CheckClearStar() {
    if (!LocalData::stageProcessData) return;
    _progress.stars = LocalData::stageProcessData->GetMyStarSum();
}
