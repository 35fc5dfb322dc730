#include "missions/TimeLimitInfo.h"

#include "board/RecordJson.h"

bool TimeLimitInfo::SetLimitInfo(DataReader& pReader) {
    _goalTime = pReader.ReadShort();
    return !pReader.overran();
}

void TimeLimitInfo::WriteLimitInfo(DataReader& writer) const {
    writer.WriteShort(_goalTime);
}

nlohmann::json TimeLimitInfo::ToJson() const {
    nlohmann::json json = LimitInfo::ToJson();
    json["_goalTime"] = _goalTime;
    return json;
}

bool TimeLimitInfo::ReadJsonFields(const nlohmann::json& json) {
    return RecordJson::Int(json, "_goalTime", RecordJson::kShortMin, RecordJson::kShortMax, _goalTime);
}
