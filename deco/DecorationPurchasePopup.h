#pragma once

#include <functional>
#include <optional>

#include "core/VariableRecords.h"
#include "ui/UIPnlView.h"

// The decoration purchase popup (view 75): the previewed decoration, "522" and its price in rubies
// or oranges; OK sends the equip request that buys it and closes the shop, close refuses.
class DecorationPurchasePopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "DecorationPurchasePopup";

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;

    // Fills the popup; nothing for a null entry.
    void SetData(const DecorationTableData* entry, int groupId, std::function<void(bool)> callback);
    void OnClickOk();
    void OnClickClose();
    void DecoEquipCallback(const std::string& packetName, const std::string& reply);
    engine::GameObject* spineObject() const { return _spineObj.get(); }

private:
    engine::Ref<engine::GameObject> _spineObj;
    std::function<void(bool)> networkCallback;
    int curGroupId = 0;
    std::optional<DecorationTableData> curTableData;
};

// The no-orange popup (view 74): "6805", "6806" and a close button "914"; it only closes.
class DecorationNoOrangePopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "DecorationNoOrangePopup";

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnClickClose();

private:
    engine::Ref<engine::GameObject> _spineObj;
};
