#pragma once

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shop/RewardData.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// One frame of the event reward popup ("small" or "medium"): its popup frame, description,
// close and OK buttons with the OK and receive texts.
class EventRewardFrame : public engine::Component {
public:
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblDescption;
    engine::Ref<engine::GameObject> btnClose;
    engine::Ref<engine::GameObject> btnOk;
    engine::Ref<engine::GameObject> imgOkText;
    engine::Ref<engine::GameObject> imgReceiveText;
    int _subType = 0;

    void AutoSetting(PopupFrame::SizeType size, engine::ui::Panel* root);
    void SetSubType(int subType);
    // The description's place for a reward count (3-4: -190, 5: -200, 6-7: -212).
    void SetDescptionPostion(int rewardCount);
    void OnClickOk();
    void OnClickClose();
};

// The event run's reward preview (view 26): one to seven reward balloons in a small (1-2) or a
// medium frame (3-7), with the description "915" in the preview subtype. `--popup
// EventRewardPoppup --popup-data` takes {"subType", "rewards": {"CODE": amount, ...} or
// [["CODE", amount], ...]}.
class EventRewardPopup : public UIPnlView {
public:
    enum class SubType : int { Notice = 0, GetRewarad = 1 };
    static constexpr int MinRewardCount = 1;
    static constexpr int MaxRewardCount = 7;

    engine::Ref<EventRewardFrame> smallFrame;
    engine::Ref<EventRewardFrame> mediumFrame;
    engine::Ref<engine::GameObject> transRewards;
    std::vector<engine::Ref<engine::GameObject>> rewards;
    std::vector<engine::Ref<engine::ui::Sprite>> imgRewards;
    std::vector<engine::Ref<engine::ui::Label>> lblAmounts;
    engine::Ref<engine::GameObject> transPositionInfos;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> positionInfos;
    std::vector<RewardData> _rewardDataList;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    engine::Routine ShowAnimation() override;
    void OnCompleteShowAction() override;
    void Hide() override;

    void SetSubType(SubType subType);
    void SetRewardDataList(std::vector<RewardData> list) { _rewardDataList = std::move(list); }
    void InitPositionInfos();
    void SetPosition(int rewardCount);

private:
    SubType _subType = SubType::Notice;
};
