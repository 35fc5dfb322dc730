#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "shop/RewardData.h"
#include "ui/PopupView.h"

// The reward box (view RewardBoxEventPopup): a gift box opens by itself two frames after the
// show, its rewards fly out of it one by one onto their places, and the final receive button
// closes it. It grants nothing: its openers set the rewards, the box look (1 to 4, 0 the theme
// skin's box) and what to do once received, then show it with the plain view options. The back
// key is ignored while the box opens and receives like the button afterwards.
class RewardBoxEventPopup : public PopupView {
public:
    // Where the open effect sits, from the box.
    static inline const engine::Vector3 kEffectOffset{0.0f, -270.0f, 0.0f};
    static constexpr float kFlightTime = 0.5f;

    engine::Ref<engine::ui::Button> btnReceiveStep1;
    engine::Ref<engine::ui::Button> btnReceiveStep2;
    engine::Ref<engine::ui::Label> lblbtnReceive;
    engine::Ref<engine::GameObject> transGiftbox;
    engine::Ref<engine::GameObject> transGixBoxPositionInfos;
    // The reward places by (reward count - 1), then by place index.
    std::vector<std::vector<engine::Ref<engine::GameObject>>> gixBoxPositionInfos;
    int _boxNumber = 1;
    bool _debugTest = false;
    std::vector<RewardData> _rewardDataList;
    std::vector<engine::Ref<engine::GameObject>> _uiRewardList;
    std::vector<engine::Ref<engine::GameObject>> _lstEffect;
    engine::Ref<engine::GameObject> _buyItemEffect;
    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAni;
    engine::Ref<engine::GameObject> _openEffect;
    bool openEventClear = false;
    bool eventSpineEnable = false;
    bool championsReward = false;
    std::function<void()> onReceived;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnDisable() override;

    void SetGiftBoxNum(int boxNumber, bool hideFirstButton);
    void SetRewardData(const std::vector<RewardData>& rewards);
    // One record per entry, in the map's order; an amount that is not a number reads 0.
    void SetRewardData(const std::vector<std::pair<std::string, std::string>>& rewards);
    void OnClickReceiveStep1();
    void OnClickReceiveStep2();
    void FinishMove(int index);
    void InitPositionInfos();
    // The back key: true when handled here (ignored in flight, or received).
    bool OnBackKey();
    // The idle animation of the box look ("idle_02"; the skin box's "idle_01_" + code).
    std::string IdleAnimationName() const;
    std::string OpenAnimationName() const;
    std::string OpenEffectName() const;
    // The largest number of rewards the view lays out.
    int MaxRewardCount() const { return static_cast<int>(gixBoxPositionInfos.size()); }

    static engine::GameObject* Build(engine::GameObject* parent);
    // Lets view 42's back key go to the popup on top.
    static void RegisterBackKeyRule();

private:
    engine::Routine FirstStep();
    engine::Routine OpenRoutine();
    engine::Routine Flight(int index, engine::Vector3 from, engine::Vector3 to);
    engine::Routine DestroyLater(engine::Ref<engine::GameObject> object, float seconds);
    void LoadResource();
    void DestroyEffects();
    std::string SkinCode() const;

    bool _shown = false;
    float _lastArrival = 0.0f;
    engine::RoutineHandle _openRoutine;
};
