#pragma once

#include "missions/FinishInfo.h"

// Goal: defeat the boss. No body: the boss's hit points come with the stage definition and its
// damage with the live stage counters.
class KillBossFinishInfo : public FinishInfo {
public:
    KillBossFinishInfo() : FinishInfo(Clear1Tag::COMPLETE1_KILLGUARDIAN) {}
    std::unique_ptr<FinishInfo> Clone() const override { return std::make_unique<KillBossFinishInfo>(*this); }

    using FinishInfo::CheckFinishInfo;
    using FinishInfo::GetRemainMissionLog;
    using FinishInfo::IsNeedWaitFinish;
    // Reached once the boss's remaining hit points are 0; asked in every phase.
    bool CheckFinishInfo(MissionBoard& board) override;
    // True while the boss plays its death or attack, or pieces still fly into its basket.
    bool IsNeedWaitFinish(MissionBoard& board) override;
    // The damage share in whole percent (halves to even), "99" while the boss still lives and
    // the share would round to 100; at most "100".
    std::string GetRemainMissionLog(const MissionBoard* board) override;
    static std::string BossDamageLog(float damage, int bossMaxHp);
};
