#pragma once

#include "missions/FinishInfo.h"

// Goal: reach a score. Body: int32, the goal score.
class ScoreFinishInfo : public FinishInfo {
public:
    ScoreFinishInfo() : FinishInfo(Clear1Tag::COMPLETE1_SCORE) {}
    std::unique_ptr<FinishInfo> Clone() const override { return std::make_unique<ScoreFinishInfo>(*this); }

    using FinishInfo::SetFinishInfo;
    bool SetFinishInfo(DataReader& pReader) override;
    void WriteFinishInfo(DataReader& writer) const override;
    nlohmann::json ToJson() const override;

    int GetGoalScoret() const { return goalScore; }

    using FinishInfo::CheckFinishInfo;
    using FinishInfo::GetMissionData;
    using FinishInfo::GetRemainMissionLog;
    // Reached once the score (the phase's for a phase goal) is at least the goal score.
    bool CheckFinishInfo(MissionBoard& board) override;
    // "goal|score" with the stage's score.
    std::string GetMissionData(const MissionBoard* board) override;
    // "goal:score" with the stage's score.
    std::string GetRemainMissionLog(const MissionBoard* board) override;

    // The score to reach.
    int goalScore = 0;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};
