#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "ui/UIPnlView.h"

// The exit confirmation (view 37), opened by the pause popup's exit button: text "1", Yes (text
// 2303) gives the stage up, No (2304) and the close button play on. On a stage that carries the
// lady-bug crown, Yes first opens the crown warning (view 55). While it is enabled the stage
// controller knows an option popup is up.
class IngameExitPopup : public UIPnlView {
public:
    static constexpr int kSortingOrder = 133;

    // The confirmation's tree under root when missing ("lblText", "btnYes", "btnNo",
    // "btnClose", "posIcon", "imgFrame"); the crown warning has the same.
    static void BuildTree(engine::GameObject* root);

    void AutoSetting() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;

    // The small bubble of an exit popup: made once under the popup at the world origin, drawn in
    // front of its frame "imgFrame" at the popup's sorting order, re-activated on later shows.
    static void ShowBubble(UIPnlView& popup, engine::Ref<engine::GameObject>& bubble);
    engine::GameObject* popupBubble() const { return _popupBubble.get(); }

    void OnClickOK();
    void OnClickNO();
    // Ends the stage as given up (FinishStageWithResult with false).
    static void SendExitStageGame();

private:
    engine::Ref<engine::ui::Label> _lblText;
    engine::Ref<engine::ui::Label> _tweOk;
    engine::Ref<engine::ui::Label> _tweCancel;
    engine::Ref<engine::GameObject> _posIcon;
    engine::Ref<engine::anim::SkeletonAnimation> _spine;
    engine::Ref<engine::GameObject> _popupBubble;
};
