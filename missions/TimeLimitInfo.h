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

    // The seconds allowed, as stored.
    int _goalTime = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
