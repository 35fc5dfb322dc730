#include "missions/RemovePercentFinishInfo.h"

#include "board/RecordJson.h"

bool RemovePercentFinishInfo::SetFinishInfo(DataReader& pReader) {
    _removePercent = pReader.ReadByte();
    return !pReader.overran();
}

void RemovePercentFinishInfo::WriteFinishInfo(DataReader& writer) const {
    writer.WriteByte(_removePercent);
}

nlohmann::json RemovePercentFinishInfo::ToJson() const {
    nlohmann::json json = FinishInfo::ToJson();
    json["_removePercent"] = _removePercent;
    return json;
}

bool RemovePercentFinishInfo::ReadJsonFields(const nlohmann::json& json) {
    return FinishInfo::ReadJsonFields(json) && RecordJson::Int(json, "_removePercent", RecordJson::kByteMin,
                                                               RecordJson::kByteMax, _removePercent);
}
