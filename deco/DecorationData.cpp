/*
 * Fills the held ids and the plates from a decoration reply, then answers what is held, equipped,
 * unlocked or offered in the shop by joining those ids with the catalogue rows of VariableManager.
 * LoadDecoData replaces the lists, while SetEqupDecoByPlate and AddHoldDecoItem change them one
 * entry at a time. Asset checks go through one hook slot shared by the whole process, so SetHooks
 * affects every holder.
 */
#include "deco/DecorationData.h"

#include <algorithm>
#include <utility>

#include "core/StageDataManager.h"
#include "core/VariableManager.h"

namespace {

DecorationData::Hooks& HookSlot() {
    static DecorationData::Hooks hooks;
    return hooks;
}

bool IsAssetPresent(const std::string& assetName) {
    const DecorationData::Hooks& hooks = HookSlot();
    return hooks.isDecorationAssetCheck ? hooks.isDecorationAssetCheck(assetName) : true;
}

}  // namespace

void DecorationData::SetHooks(Hooks hooks) {
    HookSlot() = std::move(hooks);
}

void DecorationData::ResetForTests() {
    HookSlot() = Hooks{};
}

void DecorationData::LoadDecoData(const ToC_GET_DECO* reply) {
    if (!reply) return;
    _lockTableData.clear();
    _dicHoldDeco.clear();
    _dicPlateDeco.clear();
    isDataLoad = true;
    // The value stays empty here, while AddHoldDecoItem stores the id as its own value; the checks
    // in this class read the key alone.
    for (const std::string& id : reply->hold)
        _dicHoldDeco.try_emplace(id, std::string());
    for (const auto& [plate, layers] : reply->equip)
        _dicPlateDeco.emplace(plate, std::vector<std::string>(layers.begin(), layers.end()));
}

void DecorationData::SetTutorialDataSetting() {
    const auto plate = _dicPlateDeco.find(std::string(cShownPlate));
    if (plate == _dicPlateDeco.end()) return;
    plate->second.assign(plate->second.size(), std::string());
}

// The pointer refers into the plate map, so it is good until LoadDecoData clears the map; do not
// keep it across a reply.
const std::vector<std::string>* DecorationData::GetEquipDecoByPlate(const std::string& plateName) const {
    const auto plate = _dicPlateDeco.find(plateName);
    return plate == _dicPlateDeco.end() ? nullptr : &plate->second;
}

void DecorationData::SetEqupDecoByPlate(const std::string& plateName, int layer, const std::string& decoId) {
    const auto plate = _dicPlateDeco.find(plateName);
    // A layer of -1 must not get past this test: cast to size_t it is the largest value, adding 1
    // wraps to 0, and the write would land outside the emptied list.
    if (plate != _dicPlateDeco.end() && layer >= 0) {
        std::vector<std::string>& layers = plate->second;
        // With 2 layers and layer 4, the list grows to 5 and layers 2 and 3 are empty.
        if (static_cast<size_t>(layer) >= layers.size()) layers.resize(static_cast<size_t>(layer) + 1);
        layers[static_cast<size_t>(layer)] = decoId;
    }
    AddHoldDecoItem(decoId);
}

std::string DecorationData::GetEquipByPlateNameAndLayer(const std::string& plateName, int layer) const {
    const std::vector<std::string>* layers = GetEquipDecoByPlate(plateName);
    if (!layers || layer < 0 || static_cast<size_t>(layer) >= layers->size()) return {};
    return (*layers)[static_cast<size_t>(layer)];
}

bool DecorationData::IsHoldDecoItem(const std::string& decoId) const {
    return _dicHoldDeco.contains(decoId);
}

void DecorationData::AddHoldDecoItem(const std::string& decoId) {
    _dicHoldDeco.try_emplace(decoId, decoId);
}

bool DecorationData::IsEquipBtnVisible(const std::string& decoId) const {
    const std::vector<std::string>* layers = GetEquipDecoByPlate(std::string(cShownPlate));
    if (!layers) return true;
    return std::find(layers->begin(), layers->end(), decoId) == layers->end();
}

void DecorationData::CheckLockTableData(int stageIndex) {
    _lockTableData.clear();
    // A stage whose index is 6 selects the rows with openStage 8.
    const int openStage = StageDataManager::GetInstance()->GetStageIndexBySequenceNum(stageIndex) + 2;
    const VariableManager& variables = *VariableManager::GetInstance();
    for (const std::string& id : variables.GetDecorationIdOrder()) {
        const DecorationTableData* row = variables.GetDecoTableDataByLayer(id);
        if (row && row->openStage == openStage && IsAssetPresent(row->fileName))
            _lockTableData.push_back(*row);
    }
}

bool DecorationData::IsAssetBundleCheckByHoldData() const {
    const VariableManager& variables = *VariableManager::GetInstance();
    for (const auto& [id, value] : _dicHoldDeco) {
        // An id with no catalogue row has no file name to test, so it cannot fail the check.
        const DecorationTableData* row = variables.GetDecoTableDataByLayer(id);
        if (row && !IsAssetPresent(row->fileName)) return false;
    }
    return true;
}

std::vector<DecorationTableData> DecorationData::GetShopDecoTableListDataByLayer(int layer) const {
    std::vector<DecorationTableData> list;
    const auto& shop = VariableManager::GetInstance()->GetDecorationShop();
    const auto it = shop.find(layer);
    if (it == shop.end()) return list;
    bool packageSkipped = false;
    for (const DecorationTableData& row : it->second) {
        if (!IsAssetPresent(row.fileName)) continue;
        // Rows without their asset are dropped first and do not use up the one skip, nor do held
        // rows. For unheld rows of types 3, 1, 3 the first is left out and the other two are
        // listed.
        if (row.purchaseType == 3 && !packageSkipped && !IsHoldDecoItem(row.decoId)) {
            packageSkipped = true;
            continue;
        }
        list.push_back(row);
    }
    return list;
}

std::string DecorationData::GetCurrentBusDecoId() const {
    return GetEquipByPlateNameAndLayer(std::string(cShownPlate), 0);
}
