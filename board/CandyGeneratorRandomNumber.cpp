#include "board/CandyGeneratorRandomNumber.h"

#include <algorithm>

#include "board/RecordJson.h"

namespace {

// One table entry of file version 3: int16 count, int32 ratio.
constexpr size_t kRatioEntryBytes = 6;

}  // namespace

void CandyGeneratorRandomNumber::ClearRatios() {
    _lstRatioData.clear();
    _randomCountMin = INT_MAX;
    _randomCountMax = 0;
    _rationSum = 0;
}

void CandyGeneratorRandomNumber::AddRatio(int count, int ration) {
    _lstRatioData.push_back({count, ration});
    _randomCountMin = std::min(_randomCountMin, count);
    _randomCountMax = std::max(_randomCountMax, count);
    if (ration > 0) _rationSum = ration > INT_MAX - _rationSum ? INT_MAX : _rationSum + ration;
}

bool CandyGeneratorRandomNumber::SetDropGenerateInfoBytes(DataReader& pReader, const StageFormat& format) {
    ClearRatios();
    if (format.IsVersion(VersionList::cVersion0003)) {
        const int entryCount = pReader.ReadShort();
        if (pReader.overran()) return false;
        if (entryCount <= 0) return true;
        if (static_cast<size_t>(entryCount) * kRatioEntryBytes > pReader.Remaining()) return false;
        for (int i = 0; i < entryCount; ++i) {
            const int count = pReader.ReadShort();
            const int ration = pReader.ReadInt();
            if (count != 0) AddRatio(count, ration);
        }
    } else {
        const int minCount = pReader.ReadShort();
        const int maxCount = pReader.ReadShort();
        if (pReader.overran()) return false;
        // Both are 16-bit, so the run is bounded.
        for (int count = minCount; count <= maxCount; ++count)
            AddRatio(count, 1);
    }
    return !pReader.overran();
}

void CandyGeneratorRandomNumber::WriteDropGenerateInfoBytes(DataReader& writer,
                                                            const StageFormat& format) const {
    if (format.IsVersion(VersionList::cVersion0003)) {
        const size_t count = std::min<size_t>(_lstRatioData.size(), RecordJson::kShortMax);
        writer.WriteShort(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            writer.WriteShort(_lstRatioData[i]._count);
            writer.WriteInt(_lstRatioData[i]._ration);
        }
        return;
    }
    // The older form is a run of counts from the minimum to the maximum; an empty table is an
    // empty run.
    if (_lstRatioData.empty()) {
        writer.WriteShort(1);
        writer.WriteShort(0);
        return;
    }
    writer.WriteShort(_randomCountMin);
    writer.WriteShort(_randomCountMax);
}

std::string CandyGeneratorRandomNumber::GetGenerateInfo() const {
    return std::to_string(_randomCountMin) + "~" + std::to_string(_randomCountMax);
}

void CandyGeneratorRandomNumber::GetGenerateInfo(int& min, int& max) const {
    min = _randomCountMin;
    max = _randomCountMax;
}

nlohmann::json CandyGeneratorRandomNumber::ToJson() const {
    nlohmann::json json = CandyGenerator::ToJson();
    json["_lstRatioData"] = _lstRatioData;
    return json;
}

bool CandyGeneratorRandomNumber::ReadJsonFields(const nlohmann::json& json) {
    bool ok = true;
    const nlohmann::json* list = RecordJson::List(json, "_lstRatioData", RecordJson::kShortMax, ok);
    if (!ok) return false;
    ClearRatios();
    if (!list) return true;
    // The same rule as the binary read under the versions being read: from file version 3 on,
    // entries of count 0 are not kept; the older run of counts keeps a count of 0.
    const bool dropCountZero = StageFormat::Current().IsVersion(VersionList::cVersion0003);
    for (const nlohmann::json& item : *list) {
        RatioData entry;
        if (!RecordJson::Int(item, "_count", RecordJson::kShortMin, RecordJson::kShortMax, entry._count) ||
            !RecordJson::Int(item, "_ration", RecordJson::kIntMin, RecordJson::kIntMax, entry._ration))
            return false;
        if (entry._count != 0 || !dropCountZero) AddRatio(entry._count, entry._ration);
    }
    return true;
}
