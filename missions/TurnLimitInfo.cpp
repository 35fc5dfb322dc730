#include "missions/TurnLimitInfo.h"

#include "board/RecordJson.h"

bool TurnLimitInfo::SetLimitInfo(DataReader& pReader) {
    _goalTurn = pReader.ReadShort();
    return !pReader.overran();
}

void TurnLimitInfo::WriteLimitInfo(DataReader& writer) const {
    writer.WriteShort(_goalTurn);
}

nlohmann::json TurnLimitInfo::ToJson() const {
    nlohmann::json json = LimitInfo::ToJson();
    json["_goalTurn"] = _goalTurn;
    return json;
}

bool TurnLimitInfo::ReadJsonFields(const nlohmann::json& json) {
    return RecordJson::Int(json, "_goalTurn", RecordJson::kShortMin, RecordJson::kShortMax, _goalTurn);
}
