#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "popups/MailData.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/ScrollLists.h"

class UIMailItem;

// The mailbox (view MailPopup), opened by the lobby's mail button: the mails of the mail store in
// a scrolling list that reuses at most UiMaxList row objects (UIMailItem). Each show drops the
// expired mails and asks the server for the list; the rows are built when the list arrives
// ("RefreshMessageList"), which also clears the new-mail count.
class MailPopup : public PopupView {
public:
    static constexpr int UiMaxList = 8;
    // Height of one row in the list.
    static constexpr int kRowHeight = 130;
    static inline const engine::Vector3 kSpinePosWithMails{0.0f, -420.0f, 0.0f};
    static inline const engine::Vector3 kSpinePosEmpty{0.0f, -80.0f, 0.0f};

    // The rewarded-video service the "AD" rows use: the ad manager's rewarded video by default
    // (without one loaded, asking tells the player "6508" and nothing is shown).
    struct AdService {
        std::function<void()> rewardADLoad;
        // Whether a video is ready; false tells the player.
        std::function<bool()> isRewardADLoad;
        // Shows the video; the callback hears whether it rewarded and the ad network's name.
        std::function<void(std::function<void(bool rewarded, const std::string& network)>)> rewardADShow;
        std::function<void()> delayRewardLoad;
    };
    static AdService& adService();
    static void ResetAdService();

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<UIWrapContentEx> wrapContent;
    engine::Ref<engine::GameObject> itemTemplate;
    engine::Ref<engine::ui::Label> lblEmpty;
    engine::Ref<engine::ui::Label> lblDescription;
    engine::Ref<engine::anim::SkeletonAnimation> spine;

    // The mails on show, in display order.
    std::vector<MailData> _mailList;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void OnCompleteShowAction() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetMessageList();
    engine::Routine LoadMessageListEnumerator();
    void OnMessageInitializeItem(engine::GameObject* row, int wrapIndex, int realIndex);
    void SetSpineAni();
    void OnCompelteSpine(const std::string& animationName);
    void OnClickClose();

    // A row whose mail has expired asks for its deletion once per mail id.
    void RequestExpiredDelete(const std::string& mailId);
    // The row objects under the list.
    std::vector<UIMailItem*> Rows() const;

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    Messenger::ListenerId _listListener = 0;
    uint64_t _spineCompleteListener = 0;
    std::set<std::string> _expiredRequested;
    engine::RoutineHandle _listRoutine;
};
