#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "shop/RewardData.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/TweLabel.h"

class UIDimmedArea;

// The attendance popup (view AttandancePopup), shown by the popup queue for a server record of
// type "ATTENDANCE": seven day slots with their rewards and the period. Earlier days are stamped;
// today's slot is stamped by a routine after the show, and today's reward then shows for 2 s in
// the special reward popup (the close button stays disabled meanwhile). Close reports "OK"; every
// hide destroys the view, so each record gets fresh slots.
class AttendancePopup : public PopupView {
public:
    static constexpr int kDays = 7;
    // The text alpha product the dimming keeps: (1 - backdrop) x (1 - dim layer) = 55/255.
    static constexpr float kDimmedProduct = 55.0f / 255.0f;
    static inline const engine::Vector3 kCharacterPosition{200.0f, 225.0f, 0.0f};

    engine::Ref<TweLabel> title;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<TweLabel> tweLblCloce;
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> lblPeriod;
    engine::Ref<engine::ui::Label> lblDescription;
    engine::Ref<engine::ui::Panel> characterPanel;
    engine::Ref<engine::ui::Panel> pnlDimmed;
    engine::Ref<engine::ui::Texture> textureDimmed;

    std::array<engine::Ref<engine::GameObject>, kDays> days;
    std::array<engine::Ref<engine::anim::Animator>, kDays> dayAnimators;
    std::array<engine::Ref<engine::GameObject>, kDays> transDayContents;
    std::array<engine::Ref<engine::ui::Sprite>, kDays> imgDays;
    std::array<engine::Ref<engine::ui::Sprite>, kDays> imgCheck;
    std::array<engine::Ref<engine::GameObject>, kDays> dayNormal;
    std::array<engine::Ref<engine::GameObject>, kDays> dayComplete;
    std::array<engine::Ref<engine::ui::Sprite>, kDays> imgComplete;
    std::array<engine::Ref<engine::ui::Sprite>, kDays> imgRewards;
    std::array<engine::Ref<engine::ui::Label>, kDays> lblAmounts;

    // Today's day; 1 until "DAY_COUNT" is applied. Outside 1 to 7 it stamps nothing.
    int _dayCount = 1;
    std::array<std::optional<RewardData>, kDays> _rewards;
    engine::Ref<engine::anim::SkeletonAnimation> _character;
    engine::Ref<engine::GameObject> _effectAttendacne_bubble;
    engine::Ref<UIDimmedArea> _dimmedArea;
    float _srcFrontAlpha = 0.0f;
    float _dstFrontAlpha = 0.0f;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    engine::Routine ShowAnimation() override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnCompleteHideAction() override;

    void SetPeriod(const std::string& startDateText);
    void SetReward(const std::string& rewardText);
    void SetDayCount(int day);
    void SetSpineCharacter();
    void OnCompelteSpine(const std::string& animationName);
    void SetEffects();
    void PlayRewardAnimation();
    void OnFade(UIDimmedArea* dimmedArea, float srcFrontAlpha, float dstFrontAlpha);
    void OnClickClose();

    // Whether the reward routine (stamp and reward display) runs.
    bool rewarding() const { return _rewarding; }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine RewardRoutine();
    engine::Routine DimmedRoutine();
    bool TodayInRange() const { return _dayCount >= 1 && _dayCount <= kDays; }

    bool _rewarding = false;
    uint64_t _characterListener = 0;
    engine::RoutineHandle _dimmedRoutine;
};
