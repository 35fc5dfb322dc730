#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "social/FriendInfo.h"
#include "ui/PopupFrame.h"
#include "ui/ScrollLists.h"
#include "ui/TweLabel.h"
#include "ui/UIPnlView.h"

class UIFriendItem;

// View FriendContentsPopup (16): the heart request. Every friend (by name) is listed with a check
// mark, all selected when it opens, in at most UiMaxList reused UIFriendItem rows built half a
// second after the opening; select all flips every mark; Send asks the selected friends for a
// heart in one ToS_SEND_MAIL "REQ_LIFE" and closes on its reply; Invite shares the text "1707"
// through the share sheet (hidden on the store-review server).
class FriendContentsPopup : public UIPnlView {
public:
    static constexpr int UiMaxList = 8;
    static constexpr int kRowHeight = 104;

    std::vector<std::shared_ptr<FriendInfo>> _allFriendList;
    std::map<std::string, bool> _checkSpriteList;
    std::vector<std::string> _sendInviteUserId;
    bool isSelectAll = true;

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<TweLabel> lblTitle;
    engine::Ref<engine::GameObject> imgLoading;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<UIWrapContentEx> wrapContent;
    engine::Ref<engine::ui::Button> btnSelectAll;
    engine::Ref<engine::ui::Label> lblSelectAll;
    engine::Ref<engine::GameObject> imgSelectAllCheck;
    engine::Ref<engine::ui::Button> btnSend;
    engine::Ref<engine::ui::Sprite> sprSend;
    engine::Ref<engine::ui::Label> lblSendEnable;
    engine::Ref<engine::ui::Label> lblSendDisable;
    engine::Ref<engine::ui::Button> btnInvite;
    engine::Ref<engine::ui::Label> lblInvite;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::GameObject> m_rowTemplate;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;

    void SetData();
    void SetHeartData();
    void LoadFriendDatas();
    void OnFriendInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex);
    // A row's mark changed.
    void OnSendCheck(int index, bool selected);
    void OnClickSelectAll();
    void SetSendButtonState();
    void OnClickSend();
    void HeartSendCallback(const std::string& packetName, const std::string& result);
    void OnclickFriendInvite();
    void OnClickClose();

    bool IsCheckAll() const;
    std::vector<UIFriendItem*> Rows() const;

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine LoadListEnumerator();
    void SetCheckSprite(bool value);

    engine::RoutineHandle _listRoutine;
    engine::Ref<engine::anim::SkeletonAnimation> _spine;
};
