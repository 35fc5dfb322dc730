#pragma once

#include <vector>

#include "core/VariableRecords.h"
#include "ui/UIPnlView.h"

// The decoration unlock popup (view 69) after a stage clear: up to six of the decorations the
// stage opened, "6822" and the confirm button "6113". However it is hidden (confirm or the back
// key), every opened decoration is recorded as new and the stage leads back to the lobby.
class IngameDecoUnlockPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "IngameDecoUnlockPopup";
    static constexpr int MAX_SLOT = 6;
    // The sentence under the slots.
    static constexpr const char* kDescText = "7046";

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnCompleteHideAction() override;
    void OnClickConfirm();
    int visibleSlots() const;

private:
    void SetSlotSpine(const DecorationTableData& entry, engine::GameObject* slot, size_t index);
    void RecordNotices();

    std::vector<DecorationTableData> _unLockDataList;
    std::vector<engine::Ref<engine::GameObject>> _slotSpines;
    engine::Ref<engine::GameObject> _effect;
    bool _recorded = false;
};
