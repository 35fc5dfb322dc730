#pragma once

#include "missions/LimitInfo.h"

// A time limit. Body: int16, the seconds allowed.
class TimeLimitInfo : public LimitInfo {
public:
    TimeLimitInfo() : LimitInfo(Clear2Tag::COMPLETE2_TIME) {}
    std::unique_ptr<LimitInfo> Clone() const override { return std::make_unique<TimeLimitInfo>(*this); }

    bool SetLimitInfo(DataReader& pReader) override;
    void WriteLimitInfo(DataReader& writer) const override;
    nlohmann::json ToJson() const override;

    using LimitInfo::CheckLimitInfo;
    using LimitInfo::GetRemain;
    // Reserves FailedTimeOver once the seconds of play reach the allowance plus the extra
    // seconds, when nothing is reserved and the boss is not playing its death or attack.
    bool CheckLimitInfo(MissionBoard& board) override;
    // Allowance plus extra seconds less seconds of play, cut to a whole number, at least 0.
    int GetRemain(const MissionBoard* board) override;

    // The seconds allowed, as stored.
    int _goalTime = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
