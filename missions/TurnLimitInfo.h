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

    // The moves allowed, as stored.
    int _goalTurn = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
