#include "missions/ScoreFinishInfo.h"

#include "board/RecordJson.h"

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
