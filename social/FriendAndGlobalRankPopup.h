#pragma once

#include <vector>

#include "app/Messenger.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "net/Payloads.h"
#include "ui/PopupFrame.h"
#include "ui/ScrollLists.h"
#include "ui/TweLabel.h"
#include "ui/UIPnlView.h"

class EffectControl;
class UICommonRankItem;
class UIFriendsDragTab;

// View FriendAndGlobalRankPopup (51), the lobby's ranking: the server's ranking (ToS_GET_RANK,
// drawn on "RefreshFriendRankingList" from the shared ranking list) in three tabs, friends "F",
// all "G" and best "H", chosen by the tab buttons or the knob; at most UiMaxList row objects
// reused as the list scrolls; each tab with its character animation ("popup_ranking") and effects.
class FriendAndGlobalRankPopup : public UIPnlView {
public:
    enum class SubTab : int { FriendRank = 0, AllRank = 1, BestRank = 2 };

    static constexpr int UiMaxList = 8;
    static constexpr int kRowHeight = 110;
    static inline const engine::Vector3 kTabAnimationPos{0.0f, -430.0f, 0.0f};
    static inline const engine::Vector3 kSecondAnimationPos{0.0f, -80.0f, 0.0f};

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnAllFriends;
    engine::Ref<engine::ui::Button> btnCandyFriends;
    engine::Ref<engine::ui::Button> btnBestRank;
    engine::Ref<TweLabel> lblAllFriend;
    engine::Ref<TweLabel> lblCandyRank;
    engine::Ref<TweLabel> lblBestRank;
    engine::Ref<TweLabel> lblTitle;
    engine::Ref<engine::ui::Label> m_desc;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<UIWrapContentEx> wrapContent;
    engine::Ref<engine::GameObject> textureLoading;
    engine::Ref<engine::GameObject> m_commonRankItem;
    engine::Ref<UIFriendsDragTab> dragTab;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetMessageList();
    void SetSubType(SubTab tab);
    // Whether the list is still being built (after the show animation, a frame apart), up to the
    // frame after it is placed, when the wrapped rows are shown.
    bool ListSettling() const;
    void SetFacebookFriendRank();
    void SetAllRank();
    void SetBestRank();
    void OnClickClose();
    void OnMessageInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex);
    void SetFriendsDragTab();

    SubTab subTab() const { return _subTab; }
    // The row objects under the list.
    std::vector<UICommonRankItem*> Rows() const;
    engine::anim::SkeletonAnimation* tabAnimation() const { return _tabAnimation.get(); }
    engine::anim::SkeletonAnimation* secondAnimation() const { return _secondAnimation.get(); }
    const std::string& aniStartName() const { return _aniStartName; }
    EffectControl* effect(int which) const;

    // The mode a tab asks the server for.
    static const char* ModeOf(SubTab tab);

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine LoadRankListEnumerator();
    void ChangeTab(SubTab tab);
    void PlayTabAnimation(const std::string& startName, const std::string& idleName);
    void OnCompleteTabAnimation(const std::string& animationName);
    void SetRankingEffect();
    void PlaySecondAnimation();
    void HideSpine(const engine::Ref<engine::anim::SkeletonAnimation>& animation);
    engine::anim::SkeletonAnimation* LoadAnimation(engine::Ref<engine::anim::SkeletonAnimation>& held);

    SubTab _subTab = SubTab::FriendRank;
    const std::vector<P_RankInfo>* m_rankInfoList = nullptr;
    Messenger::ListenerId _listListener = 0;
    engine::RoutineHandle _listRoutine;
    // The frame the list routine placed the list in; -1 before.
    int64_t _listPlacedFrame = -1;
    engine::Ref<engine::anim::SkeletonAnimation> _tabAnimation;
    engine::Ref<engine::anim::SkeletonAnimation> _secondAnimation;
    std::string _aniStartName;
    std::string _aniIdleName;
    bool _startPlayed = false;
    uint64_t _completeListener = 0;
    engine::Ref<EffectControl> _effectKorea;
    engine::Ref<EffectControl> _effectLegend;
    engine::Ref<EffectControl> _effectLegend_etc;
};
