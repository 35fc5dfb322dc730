/*
 * Keeps decoration notices in a map keyed by layer text; the edits finish changing the map before
 * they ask for a save, since the hook reads it back through GetSaveData.
 */
#include "deco/DecoNotiData.h"

#include <utility>

namespace {

DecoNotiData::Hooks& HookSlot() {
    static DecoNotiData::Hooks hooks;
    return hooks;
}

void RequestSave() {
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (HookSlot().requestSave) HookSlot().requestSave();
}

}  // namespace

void DecoNotiData::SetHooks(Hooks hooks) {
    HookSlot() = std::move(hooks);
}

void DecoNotiData::ResetForTests() {
    HookSlot() = Hooks{};
}

void DecoNotiData::SetDecoNotiData(const std::vector<DecorationTableData>* rows) {
    decoNotiSaveData.clear();
    if (rows) {
        // A row of layer 3 goes under "3", the same text the lookup and the delete take.
        for (const DecorationTableData& row : *rows)
            decoNotiSaveData[std::to_string(row.layer)].push_back(SaveDecoNotiData{row.decoId});
    }
    RequestSave();
}

void DecoNotiData::DeleteDecoNotiData(const std::string& layer) {
    decoNotiSaveData.erase(layer);
    RequestSave();
}

bool DecoNotiData::IsDecoNotiData() const {
    // A loaded record can hold a layer with an empty list, so a key alone does not count.
    for (const auto& [layer, notices] : decoNotiSaveData) {
        if (!notices.empty()) return true;
    }
    return false;
}

const std::vector<SaveDecoNotiData>* DecoNotiData::GetDecoNotiList(const std::string& layer) const {
    const auto found = decoNotiSaveData.find(layer);
    return found == decoNotiSaveData.end() ? nullptr : &found->second;
}

SaveDecoNotiDataDictionary DecoNotiData::GetSaveData() const {
    return SaveDecoNotiDataDictionary{decoNotiSaveData};
}

void DecoNotiData::LoadSaveData(const SaveDecoNotiDataDictionary& record) {
    decoNotiSaveData = record.items;
}
