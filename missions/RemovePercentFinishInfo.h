#pragma once

#include "missions/FinishInfo.h"

// Goal: remove a share of the board. Body: one byte, the percent.
class RemovePercentFinishInfo : public FinishInfo {
public:
    RemovePercentFinishInfo() : FinishInfo(Clear1Tag::COMPLETE1_BLOCKPERCENT) {}
    std::unique_ptr<FinishInfo> Clone() const override {
        return std::make_unique<RemovePercentFinishInfo>(*this);
    }

    using FinishInfo::SetFinishInfo;
    bool SetFinishInfo(DataReader& pReader) override;
    void WriteFinishInfo(DataReader& writer) const override;
    nlohmann::json ToJson() const override;

    int GetGoalPercent() const { return _removePercent; }

    // The share of the board to remove, in percent.
    int _removePercent = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
