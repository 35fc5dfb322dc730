#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/PopupView.h"
#include "ui/TweLabel.h"

// The special reward popup (view SpecialRewardPopup): one reward shown large (icon, amount or
// duration, title, message, two glows). In Attendance mode the attendance popup fills it, shows it
// over itself for 2 s without an OK button, and fades its own dim layer with the shared backdrop
// while it is up; in Quest mode a queued record fills it and OK closes it. It never takes the
// shared backdrop for itself.
class SpecialRewardPopup : public PopupView {
public:
    enum class SubType : int { Quest = 0, Attendance = 1 };
    static inline const engine::Vector3 iconScale{1.3f, 1.3f, 1.3f};

    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<TweLabel> lblBtnOK;
    engine::Ref<engine::GameObject> transReward;
    engine::Ref<engine::ui::Sprite> imgRewardIcon;
    engine::Ref<engine::ui::Label> lblRewardAmount;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::GameObject> _effect_item_01;
    engine::Ref<engine::GameObject> _effect_item_02;
    SubType _subType = SubType::Quest;

    void AutoSetting() override;
    void SetAttendanceData(const std::string& message, const std::map<std::string, std::string>& rewards);
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void SetTitle();
    void SetText(const std::string& message);
    void SetRewardIcon(const std::map<std::string, std::string>& rewards);
    void SetEffect();
    void Show(const VIEW_OPTIONS& showOptions) override;
    engine::Routine HideAnimation() override;
    void OnCompleteHideAction() override;
    void OnClickOk();
    void OnClick();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    // Tells the attendance popup under this one to fade its dim layer with the backdrop.
    void FadeAttendance(float srcFrontAlpha, float dstFrontAlpha);
};
