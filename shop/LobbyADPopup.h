#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Messenger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "ui/PopupFrame.h"
#include "ui/UIPnlView.h"

// The lobby ad popup (view 63, "LobbyADpopup"): the lobby video's reward and a button that runs
// the server-gated ad session of the lobby placement. After a rewarded video the popup closes, the
// reward popup "6504" shows what the server paid and the rubies fly into the lobby's counter.
// Closed by its button or the back key, no reward popup follows.
class LobbyADPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "LobbyADpopup";
    static constexpr const char* kSpineName = "popup_ad";

    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<engine::GameObject> trAdShowInfo1;
    engine::Ref<engine::GameObject> trAdShowInfo2;
    engine::Ref<engine::ui::Label> lblReward1;
    engine::Ref<engine::ui::Label> lblReward2;
    engine::Ref<engine::ui::Button> btnShow1;
    engine::Ref<engine::ui::Button> btnShow2;
    engine::Ref<engine::ui::Label> lblBtnShow1;
    engine::Ref<engine::ui::Label> lblBtnShow2;
    engine::Ref<engine::ui::Label> lblCount;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Label> lblDesc;
    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Panel> tempPanel;
    // The popup was closed without a reward to show (button, back key, refused start).
    bool isCloseButtonClick = false;
    // An ad session of this popup runs (from the press until the session ends).
    bool isShowAD = false;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    void OnCompleteHideAction() override;

    void SetSpine();
    void SetData();
    void OnClickADShow();
    void OnClickClose();
    void StartADEvent(bool granted);
    void EndADEvent(bool accepted);
    void ADRewardCallback(bool rewarded, const std::string& adNetworkName);

private:
    engine::Ref<engine::GameObject> _spine;
    engine::Ref<engine::GameObject> _effectBtnAd;
    std::vector<std::pair<std::string_view, Messenger::ListenerId>> _listeners;
};
