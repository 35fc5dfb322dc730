/*
 * Loads, stores and judges a goal of reaching a score. CheckFinishInfo takes its counters from
 * GoalCounters according to _isPhaseMission, while the two text methods go through StageScore and
 * so show the stage's score even for a phase goal.
 */
#include "missions/ScoreFinishInfo.h"

#include <string>

#include "board/RecordJson.h"
#include "missions/GoalCounters.h"

bool ScoreFinishInfo::SetFinishInfo(DataReader& pReader) {
    goalScore = pReader.ReadInt();
    return !pReader.overran();
}

void ScoreFinishInfo::WriteFinishInfo(DataReader& writer) const {
    writer.WriteInt(goalScore);
}

nlohmann::json ScoreFinishInfo::ToJson() const {
    nlohmann::json json = FinishInfo::ToJson();
    json["goalScore"] = goalScore;
    return json;
}

bool ScoreFinishInfo::ReadJsonFields(const nlohmann::json& json) {
    return FinishInfo::ReadJsonFields(json) &&
           RecordJson::Int(json, "goalScore", RecordJson::kIntMin, RecordJson::kIntMax, goalScore);
}

namespace {

// Gives 0 without a board or a stage, so the texts can be built before play starts: a goal of 5000
// then reads "5000|0".
int StageScore(const MissionBoard* board) {
    const StageState* stage = board ? board->GetStageState() : nullptr;
    return stage ? stage->GetScore() : 0;
}

}  // namespace

bool ScoreFinishInfo::CheckFinishInfo(MissionBoard& board) {
    if (!CanCheck(board)) return false;
    const CandyRemoveCountState* counters = GoalCounters(board, _isPhaseMission);
    // Missing counters leave the goal open. Equality meets it: with a goal of 5000, a score of
    // 4999 returns false and 5000 goes on to report success.
    if (!counters || goalScore > counters->GetScore()) return false;
    OnFinishMission(ReservedFinishType::FinishSuccessed);
    return true;
}

std::string ScoreFinishInfo::GetMissionData(const MissionBoard* board) {
    return std::to_string(goalScore) + "|" + std::to_string(StageScore(board));
}

std::string ScoreFinishInfo::GetRemainMissionLog(const MissionBoard* board) {
    return std::to_string(goalScore) + ":" + std::to_string(StageScore(board));
}
