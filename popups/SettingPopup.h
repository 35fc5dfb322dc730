#pragma once

#include <string>

#include "app/Messenger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"

class VideoSizeRefresh;

// The settings popup (view SettingPopup), opened by the lobby's settings button: music, sound
// effects and push switches, the user id and the client version, the Facebook button, the guide,
// terms, support and intro-movie buttons, the user id's copy and, in test builds, the language
// row. Each setting is stored by its owner; push also goes to the server with ToS_SETTING, and a
// reply other than "ToC_SETTING" puts the old push value back and says so ("6254").
class SettingPopup : public PopupView {
public:
    static inline const engine::Vector3 soundOffset{-93.0f, 235.0f, 0.0f};
    static inline const engine::Vector3 bgmOffset{93.0f, 235.0f, 0.0f};

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::ui::Label> _title;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::GameObject> _touchLock;
    engine::Ref<engine::GameObject> trSound;
    engine::Ref<engine::ui::Toggle> toggleSound;
    engine::Ref<engine::GameObject> trBgm;
    engine::Ref<engine::ui::Toggle> toggleBgm;
    engine::Ref<engine::ui::Button> btnTwitter;
    engine::Ref<engine::ui::Button> _btnPush;
    engine::Ref<engine::ui::Label> _lblPush;
    engine::Ref<engine::GameObject> _pushOn;
    engine::Ref<engine::GameObject> _pushOff;
    engine::Ref<engine::ui::Label> _lblPushOn;
    engine::Ref<engine::ui::Label> _lblPushOff;
    engine::Ref<engine::ui::Label> lblAccountNum;
    engine::Ref<engine::ui::Label> lblVersion;
    engine::Ref<engine::ui::Button> btnGuide;
    engine::Ref<engine::ui::Button> btnTerams;
    engine::Ref<engine::ui::Button> btnContactUs;
    engine::Ref<engine::ui::Button> btnVdieo;
    engine::Ref<engine::ui::Button> btnFbLogin;
    engine::Ref<engine::GameObject> fbLoginReward;
    engine::Ref<engine::ui::Label> lblRewardCount;
    engine::Ref<engine::ui::Button> btnFbLogout;
    engine::Ref<engine::GameObject> trSelectLanguage;
    engine::Ref<engine::ui::Button> btnCopy;
    engine::Ref<VideoSizeRefresh> _video;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void Hide() override;
    bool CallAndoirdBackKey() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetFacebookButtons();
    void OnChangeBgm(bool on);
    void OnChangeSound(bool on);
    void OnClickTwitter();
    void OnClickServerPush();
    void OnResultServer(const std::string& packetName, bool sent);
    void OnClickGuide();
    void OnClickTerams();
    void OnClickQNA();
    void OnClickVdieo();
    void OnClickClose();
    // Either Facebook button: logs out when logged in, else starts a login.
    void OnClickFaceBook();
    void OnLogoutEvent();
    void OnLoginEvent();
    void LoginSuccess(bool firstAccount);
    void OnClickLanguage(int language);
    void OnClickCopy();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void SetPushMarkers(bool on);

    bool _pushBound = false;
    Messenger::ListenerId _loginListener = 0;
};
