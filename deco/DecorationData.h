#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/VariableRecords.h"
#include "net/Packets.h"

// The client's copy of the player's decorations: the held ids, the id equipped on each layer of
// each plate, the decorations that the stage being played unlocks, and the tutorial flags. The
// game server owns holdings and equipment; this mirrors its decoration reply.
class DecorationData {
public:
    // The plate that the client shows; layer 0 of it carries the bus.
    static constexpr std::string_view cShownPlate = "g0";

    // What the holder needs of the resource loader. Unplugged, every asset counts as present.
    struct Hooks {
        // A decoration asset can be shown on this device (ResourceLoaderManager.IsDecorationAssetCheck).
        std::function<bool(const std::string& assetName)> isDecorationAssetCheck;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();

    // Applies a decoration reply; a null reply changes nothing. Empties the unlock list, the held
    // set and the plates, marks the data loaded, holds every id of `hold` once and takes `equip` as
    // the plates (none when the reply has no `equip`).
    void LoadDecoData(const ToC_GET_DECO* reply);
    // Empties every layer of plate "g0" (keeping its length), so the tutorial starts on an empty
    // plate. The held set is unchanged.
    void SetTutorialDataSetting();

    // The ids by layer of a plate, or null for a plate the server did not send.
    const std::vector<std::string>* GetEquipDecoByPlate(const std::string& plateName) const;
    // Equips an id on a layer of a plate the map holds (a list shorter than the layer is filled
    // with empty layers first; a negative layer equips nothing), and holds the id in every case.
    void SetEqupDecoByPlate(const std::string& plateName, int layer, const std::string& decoId);
    // The id on a layer; empty for a missing plate, a layer outside the list or an empty layer.
    std::string GetEquipByPlateNameAndLayer(const std::string& plateName, int layer) const;

    bool IsHoldDecoItem(const std::string& decoId) const;
    void AddHoldDecoItem(const std::string& decoId);
    // False when the id is equipped on a layer of plate "g0"; true otherwise.
    bool IsEquipBtnVisible(const std::string& decoId) const;

    // Replaces the unlock list with the catalogue rows (VariableManager, in id order) that
    // clearing the stage unlocks: openStage equal to the stage's 0-based index plus 2
    // (StageDataManager::GetStageIndexBySequenceNum) and an asset present on the device.
    void CheckLockTableData(int stageIndex);
    const std::vector<DecorationTableData>& GetUnLockTableData() const { return _lockTableData; }
    // Replaces the unlock list (the popup tool shows view 69 with rows of its choosing).
    void SetUnLockTableData(std::vector<DecorationTableData> rows) { _lockTableData = std::move(rows); }
    bool IsCheckUnLockData() const { return !_lockTableData.empty(); }
    // Every held id that has a catalogue row has its asset on the device (true when none held).
    bool IsAssetBundleCheckByHoldData() const;
    // The shop entries of a layer: the catalogue's rows of that layer in table order whose asset
    // can be shown, less the first purchase-type-3 row the player does not hold.
    std::vector<DecorationTableData> GetShopDecoTableListDataByLayer(int layer) const;
    // Layer 0 of plate "g0"; empty when that plate is missing or has no layers.
    std::string GetCurrentBusDecoId() const;

    // The held decorations (by id) and what each plate ("g0", ...) has on its layers, in order.
    const std::map<std::string, std::string>& HoldDecos() const { return _dicHoldDeco; }
    const std::map<std::string, std::vector<std::string>>& PlateDecos() const { return _dicPlateDeco; }

    // A decoration reply has been applied; never false again.
    bool IsDecoDataLoad() const { return isDataLoad; }
    // The server reports the decoration tutorial as done.
    bool IsTutorial() const { return _isTutorial; }
    void IsTutorial(bool value) { _isTutorial = value; }
    // The tutorial is being played in this visit to the decoration map.
    bool IsPlayTutorial() const { return _isPlayTutorial; }
    void IsPlayTutorial(bool value) { _isPlayTutorial = value; }

private:
    std::map<std::string, std::string> _dicHoldDeco;
    std::map<std::string, std::vector<std::string>> _dicPlateDeco;
    std::vector<DecorationTableData> _lockTableData;
    bool isDataLoad = false;
    bool _isTutorial = false;
    bool _isPlayTutorial = false;
};
