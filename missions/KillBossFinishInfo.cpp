/*
 * Decides whether the boss is beaten from its remaining hit points, and turns the damage dealt
 * into a percentage text.
 */
#include "missions/KillBossFinishInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "missions/GoalCounters.h"

// Without a stage state the goal counts as not reached and no finish is passed on.
bool KillBossFinishInfo::CheckFinishInfo(MissionBoard& board) {
    const StageState* stage = board.GetStageState();
    if (!stage || stage->GetBossHp() > 0.0f) return false;
    OnFinishMission(ReservedFinishType::FinishSuccessed);
    return true;
}

bool KillBossFinishInfo::IsNeedWaitFinish(MissionBoard& board) {
    return board.GetIsPlayingBossStateDieOrAttack() || board.IsBossWaittingCandy();
}

std::string KillBossFinishInfo::GetRemainMissionLog(const MissionBoard* board) {
    const StageState* stage = board ? board->GetStageState() : nullptr;
    if (!stage) return BossDamageLog(0.0f, 0);
    return BossDamageLog(stage->GetDamage(), stage->GetBossMaxHp());
}

std::string KillBossFinishInfo::BossDamageLog(float damage, int bossMaxHp) {
    // Without hit points there is no share to give: the boss counts as untouched.
    if (bossMaxHp <= 0) return "0";
    // 5 damage of 200 is 2.5 percent, which the rounding below turns into 2.
    const float share = damage / static_cast<float>(bossMaxHp) * 100.0f;
    // Halves go to the even neighbour (the default rounding mode).
    const double rounded = std::nearbyint(static_cast<double>(share));
    // 996 of 1000 is 99.6 percent and would round to 100, so it reads "99" until the damage
    // reaches the full 1000.
    if (rounded >= 100.0 && damage < static_cast<float>(bossMaxHp)) return "99";
    // Damage beyond the maximum stays at 100: 300 of 200 gives 150, cut to 100.
    const double capped = std::clamp(rounded, 0.0, 100.0);
    return std::to_string(static_cast<int>(capped));
}
