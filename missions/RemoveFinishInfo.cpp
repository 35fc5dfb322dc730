/*
 * Reads, copies and writes the target list of the remove-pieces goal, as a fixed-size binary body
 * and as JSON. Both readers filter through IsKept, so the list has the same content whichever form
 * it came from, and the binary writer pads it back to the full slot count.
 */
#include "missions/RemoveFinishInfo.h"

#include "board/RecordJson.h"

bool RemoveFinishInfo::SetFinishInfo(DataReader& pReader) {
    _finishRemoveCollectVec.clear();
    _finishRemoveCollectVec.reserve(kTargetSlots);
    for (int slot = 0; slot < kTargetSlots; ++slot) {
        FinishRemoveCollect target;
        // Unselected slots are read as well, so that the reader moves past the whole body and not
        // just the kept targets.
        if (!target.SetDataBytes(pReader)) return false;
        if (target.IsKept()) _finishRemoveCollectVec.push_back(target);
    }
    return true;
}

void RemoveFinishInfo::SetFinishInfo(const FinishInfo& other) {
    const auto* remove = dynamic_cast<const RemoveFinishInfo*>(&other);
    // A goal of another kind leaves the present targets unchanged.
    if (!remove) return;
    _finishRemoveCollectVec = remove->_finishRemoveCollectVec;
}

void RemoveFinishInfo::WriteFinishInfo(DataReader& writer) const {
    int written = 0;
    for (const FinishRemoveCollect& target : _finishRemoveCollectVec) {
        if (written == kTargetSlots) break;
        if (!target.IsKept()) continue;
        target.WriteDataBytes(writer);
        ++written;
    }
    // Two kept targets, for example, give two real entries and then two default ones, so the body
    // has the four slots that the reader expects.
    for (; written < kTargetSlots; ++written)
        FinishRemoveCollect{}.WriteDataBytes(writer);
}

nlohmann::json RemoveFinishInfo::ToJson() const {
    nlohmann::json json = FinishInfo::ToJson();
    json["_finishRemoveCollectVec"] = _finishRemoveCollectVec;
    return json;
}

bool RemoveFinishInfo::ReadJsonFields(const nlohmann::json& json) {
    if (!FinishInfo::ReadJsonFields(json)) return false;
    bool ok = true;
    const nlohmann::json* list = RecordJson::List(json, "_finishRemoveCollectVec", kTargetSlots, ok);
    if (!ok) return false;
    // No list, with ok still true, counts as success and keeps the present targets.
    if (!list) return true;
    std::vector<FinishRemoveCollect> targets;
    for (const nlohmann::json& entry : *list) {
        // A target written without "isSelected" is taken as selected.
        FinishRemoveCollect target;
        target.isSelected = true;
        if (!RecordJson::Bool(entry, "isSelected", target.isSelected) ||
            !RecordJson::Int(entry, "taeget", RecordJson::kShortMin, RecordJson::kShortMax, target.taeget) ||
            !RecordJson::Int(entry, "count", RecordJson::kShortMin, RecordJson::kShortMax, target.count))
            return false;
        // The same rule as the binary read: only selected targets with a count are kept.
        if (target.IsKept()) targets.push_back(target);
    }
    // Replaced only after the whole list has been read, so a bad entry returns false with the old
    // targets intact.
    _finishRemoveCollectVec = std::move(targets);
    return true;
}
