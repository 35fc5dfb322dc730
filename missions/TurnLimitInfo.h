#pragma once

#include "missions/LimitInfo.h"

// A move limit. Body: int16, the moves allowed.
class TurnLimitInfo : public LimitInfo {
public:
    TurnLimitInfo() : LimitInfo(Clear2Tag::COMPLETE2_TURN) {}
    std::unique_ptr<LimitInfo> Clone() const override { return std::make_unique<TurnLimitInfo>(*this); }

    bool SetLimitInfo(DataReader& pReader) override;
    void WriteLimitInfo(DataReader& writer) const override;
    nlohmann::json ToJson() const override;

    using LimitInfo::CheckLimitInfo;
    using LimitInfo::GetRemain;
    // The moves allowed in this play: the stored moves less those the board takes off.
    int GetGoalTurn(const MissionBoard* board) const;
    // Reserves FailedTurnOver once the moves used reach the allowance plus the extra moves,
    // when nothing is reserved and nothing of the last move is still under way (falling pieces,
    // the boss, copies flying to its basket, butterflies, flying copies, octopus shots).
    bool CheckLimitInfo(MissionBoard& board) override;
    // Allowance plus extra moves less moves used, at least 0.
    int GetRemain(const MissionBoard* board) override;

    // The moves allowed, as stored.
    int _goalTurn = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
