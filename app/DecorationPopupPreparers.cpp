#include "app/DecorationPopupPreparers.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PopupTool.h"
#include "core/LocalData.h"
#include "core/VariableManager.h"
#include "deco/DecorationData.h"
#include "deco/DecorationPatchSystemManager.h"
#include "deco/DecorationPurchasePopup.h"
#include "engine/scene/Trace.h"
#include "ui/UIManager.h"

namespace {

using json = nlohmann::json;

// The catalogue row of an id; null (and the reason) for an id the stage data file does not have.
const DecorationTableData* Row(const std::string& id, std::string& error) {
    const DecorationTableData* row = VariableManager::GetInstance()->GetDecoTableDataByLayer(id);
    if (!row) error = "no decoration \"" + id + "\" in the stage data file";
    return row;
}

// View 69 {"decoIds": [id, ...]}: the list a cleared stage unlocked, then the popup as the stage
// popup opens it.
bool PrepareUnlock(const json& data, std::string& error) {
    const auto it = data.find("decoIds");
    if (it == data.end() || !it->is_array() || it->empty()) {
        error = "the data needs {\"decoIds\": [decoration id, ...]}";
        return false;
    }
    std::vector<DecorationTableData> rows;
    for (const json& id : *it) {
        if (!id.is_string()) {
            error = "\"decoIds\" holds decoration ids (texts)";
            return false;
        }
        const DecorationTableData* row = Row(id.get<std::string>(), error);
        if (!row) return false;
        rows.push_back(*row);
    }
    if (!LocalData::decorationData) {
        error = "no decoration data";
        return false;
    }
    LocalData::decorationData->SetUnLockTableData(std::move(rows));
    UIManager::GetInstance()->ShowPanel(UI_VIEW::IngameDecoUnlockPopup);
    return true;
}

// View 70 {"size": bytes}: the offer of the content check; OK starts the decoration download.
bool PrepareUpdate(const json& data, std::string& error) {
    const auto it = data.find("size");
    if (it == data.end() || !it->is_number_integer() || it->get<int64_t>() < 1) {
        error = "the data needs {\"size\": bytes to download, a whole number above 0}";
        return false;
    }
    UIManager* views = UIManager::GetInstance();
    views->ShowPanel(UI_VIEW::DecorationUpdatePopup);
    auto* popup = views->GetpnlView<DecorationUpdatePopup>(UI_VIEW::DecorationUpdatePopup);
    if (!popup) {
        error = "this build cannot make the view DecorationUpdatePopup";
        return false;
    }
    popup->SetData(it->get<int64_t>(), [] { DecorationPatchSystemManager::GetInstance()->StartPatch(); });
    return true;
}

// View 75 {"decoId"}: the purchase of a decoration for plate "g0", as the plate's equip opens it.
bool PreparePurchase(const json& data, std::string& error) {
    const auto it = data.find("decoId");
    if (it == data.end() || !it->is_string()) {
        error = "the data needs {\"decoId\": decoration id}";
        return false;
    }
    const DecorationTableData* row = Row(it->get<std::string>(), error);
    if (!row) return false;
    UIManager* views = UIManager::GetInstance();
    views->ShowPanel(UI_VIEW::DecorationPurchasePopup);
    auto* popup = views->GetpnlView<DecorationPurchasePopup>(UI_VIEW::DecorationPurchasePopup);
    if (!popup) {
        error = "this build cannot make the view DecorationPurchasePopup";
        return false;
    }
    popup->SetData(row, 0, [](bool bought) {
        engine::Trace::Event("deco.equip", {{"what", "purchased"}, {"bought", bought}});
    });
    return true;
}

}  // namespace

void RegisterDecorationPopupPreparers() {
    PopupTool::RegisterPreparer(UI_VIEW::IngameDecoUnlockPopup, &PrepareUnlock);
    PopupTool::RegisterPreparer(UI_VIEW::DecorationUpdatePopup, &PrepareUpdate);
    PopupTool::RegisterPreparer(UI_VIEW::DecorationPurchasePopup, &PreparePurchase);
}
