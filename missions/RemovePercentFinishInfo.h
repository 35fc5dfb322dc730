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
    // The stage's removed percent; 0 without a board.
    static int GetRemovePercent(const MissionBoard* board);

    using FinishInfo::CheckFinishInfo;
    using FinishInfo::GetMissionData;
    using FinishInfo::GetRemainMissionLog;
    // Fails the stage (FailedLostCandy, reserved directly) once more than 100 - goal percent of
    // the pieces went uncounted while nothing is reserved; else reached once the removed percent
    // is at least the goal while success is not yet reserved. The phase's percentages for a
    // phase goal.
    bool CheckFinishInfo(MissionBoard& board) override;
    // "goal|removed percent" with the stage's percent.
    std::string GetMissionData(const MissionBoard* board) override;
    // "goal:removed percent" with the stage's percent.
    std::string GetRemainMissionLog(const MissionBoard* board) override;

    // The share of the board to remove, in percent.
    int _removePercent = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
