#pragma once

#include "missions/FinishInfo.h"

// Goal: defeat the boss. No body: the boss's hit points come with the stage definition and its
// damage with the live stage counters.
class KillBossFinishInfo : public FinishInfo {
public:
    KillBossFinishInfo() : FinishInfo(Clear1Tag::COMPLETE1_KILLGUARDIAN) {}
    std::unique_ptr<FinishInfo> Clone() const override { return std::make_unique<KillBossFinishInfo>(*this); }
};
