#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// View 68: the progress of a bundle download, a bar and a percentage, following
// "SendConnectProgressbar" (done, total) while enabled. Complete, it becomes a notice ("6821")
// with an OK button that leads to the decoration map when the lobby is up.
class AssetBundleProcessPopup : public UIPnlView {
public:
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> _lblText;
    engine::Ref<engine::ui::Label> _lblPercent;
    engine::Ref<engine::ui::ProgressBar> _slider;
    engine::Ref<engine::ui::Button> _btnOk;
    engine::Ref<engine::ui::Label> _lblBtnOk;
    engine::Ref<engine::GameObject> _spinePos;
    engine::Ref<engine::GameObject> _spineObj;

    static constexpr const char* kTemplateName = "AssetBundleProcessPopup";
    static constexpr const char* kSpineName = "popup_notice";

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetSpine(const std::string& animationName);
    void SetProgressbar(int done, int total);
    void CompleteAssetBundleDownLoad();
    void OnClickOk();

    static engine::GameObject* Build(engine::GameObject* parent);
};
