#include "missions/DiceFinishInfo.h"

#include "board/RecordJson.h"

bool DiceFinishInfo::SetFinishInfo(DataReader& pReader) {
    _diceNum = pReader.ReadByte();
    return !pReader.overran();
}

void DiceFinishInfo::WriteFinishInfo(DataReader& writer) const {
    writer.WriteByte(_diceNum);
}

nlohmann::json DiceFinishInfo::ToJson() const {
    nlohmann::json json = FinishInfo::ToJson();
    json["_diceNum"] = _diceNum;
    return json;
}

bool DiceFinishInfo::ReadJsonFields(const nlohmann::json& json) {
    return FinishInfo::ReadJsonFields(json) &&
           RecordJson::Int(json, "_diceNum", RecordJson::kByteMin, RecordJson::kByteMax, _diceNum);
}
