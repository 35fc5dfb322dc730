#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "ui/UIPnlView.h"

// The ruby shop (view 14, "RubyShopPopup"): the store packages first, then the ruby packs
// "RUBY01", "RUBY02"... up to the number of packs, one row each, rebuilt at every showing once
// the show animation has ended. A paid ruby pack is confirmed by its receive popup.
class RubyshopPopup : public UIPnlView {
public:
    engine::Ref<engine::ui::Label> _tweLblTitle;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::GameObject> trCoin;
    engine::Ref<engine::ui::Label> lblCoin;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<engine::ui::Panel> _panelScrollView;
    engine::Ref<engine::ui::Table> uiTable;
    engine::Ref<engine::GameObject> textureLoading;
    // Runs once when the shop hides, then cleared.
    std::function<void()> callBack;
    std::vector<std::string> _lstEventInfo;
    bool _specialShopListInit = false;
    bool isAnchor = false;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;
    void SetRubyAmount();
    void OnClickClose();
    void LoadItemlist();
    // The rows are still being made (after the first row's wait).
    bool RowsSettling() const { return _rowsRoutine.IsRunning(); }

    // The receive popup after a paid ruby pack: "CLIENT_REV_ITEM" titled "502", text "504" with
    // the pack's amount, the pack's reward keys; nothing when the held purchase names no pack.
    static void OpenRevItemPopup();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine BuildRows();
    void updateAnchor();
    void RemoveRows();
    engine::RoutineHandle _rowsRoutine;
    Messenger::ListenerId _rubyListener = 0;
};
