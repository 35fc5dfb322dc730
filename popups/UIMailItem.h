#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/Messenger.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "popups/MailData.h"

class MailPopup;

// One row of the mailbox: the sender's photo (or the ad frame), the mail's text, its expiry
// countdown and one button whose meaning follows the mail's kind. The row reports each accept
// request's result: 0 "625" (kept), 1 the kind's feedback and the mail removed, 2 "626" (removed),
// anything else nothing.
class UIMailItem : public engine::Component {
public:
    static inline const engine::Vector3 btnOffset{150.0f, 0.0f, 0.0f};
    static inline const engine::Vector3 btnOffsetWithTime{150.0f, 7.4f, 0.0f};

    // The mail shown: the store's own record (the row rewrites its texts).
    MailData* _mailData = nullptr;
    // This row has started a rewarded video; only this row answers "StartShowAD".
    bool isShowAd = false;
    engine::Ref<MailPopup> owner;

    engine::Ref<engine::ui::Button> btnAction;
    engine::Ref<engine::ui::Label> lblAction;
    engine::Ref<engine::ui::Button> btnAd;
    engine::Ref<engine::ui::Label> lblAd;
    engine::Ref<engine::ui::Sprite> imgIcon;
    engine::Ref<engine::ui::Sprite> imgAdReward;
    engine::Ref<engine::ui::Label> lblText;
    engine::Ref<engine::GameObject> photo;
    engine::Ref<engine::ui::Texture> texPhoto;
    engine::Ref<engine::ui::Sprite> imgDefault;
    engine::Ref<engine::GameObject> expire;
    engine::Ref<engine::ui::Label> lblTime;
    engine::Ref<engine::GameObject> adPicture;
    engine::Ref<engine::ui::Sprite> imgFrame;
    engine::Ref<engine::ui::Sprite> imgAdFrame;

    // Finds the row's widgets and binds its two buttons.
    void AutoSetting();
    // Shows a mail: texts, expiry, photo and button, in this order. The callback is not used.
    void SetData(MailData* mail, std::function<void()> callback = {});
    void SetText();
    void SetExpireTime();
    void SetPhoto();
    // The friend's photo has been drawn: it shows instead of the default picture.
    void ShowPhoto();
    void SetButtonState();
    // Hearts the mail brings: the "LIFE" rewards, or 1 for a "LIFE" mail without one.
    int GetAddLifeCount() const;
    static int GetAddLifeCount(const MailData& mail);
    // The item mail's accept as its receive button sends it, for a mail shown without a row
    // (the life-full check, the request, then the reply's feedback).
    static void AcceptItemMail(const MailData& mail);
    // The address the photo loader was given (empty: the default picture shows).
    const std::string& photoAddress() const { return _photoAddress; }

    void OnClickGetLife();
    static void GetLifeCallBack(const MailData& mail, const std::string& packetName,
                                const std::string& replyJson);
    void OnClickReqLife();
    static void SendReqLifeMail(const MailData& mail, const std::string& packetName,
                                const std::string& replyJson);
    // Result 1 of an item, message or ad mail: its feedback, then the mail removed.
    static void CommonAccept(const MailData& mail, const std::string& packetName,
                             const std::string& replyJson);
    void OnClickItemView();
    void ItemReceiveCallback();
    void OnClickMessageView();
    void MessageViewCallback(const std::string& result);
    void OnClickADPlay();
    void StartADEvent(bool started);
    void ADShowCallback(bool rewarded, const std::string& adNetwork);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // True (and the life-full popup open) when the mail brings hearts and lives are full.
    static bool LifeFull(const MailData& mail);
    // The reply's `result` for an accept reply, nothing for any other reply; shows the popups of
    // results 0 and 2 and removes the mail on 2.
    static std::optional<int> AcceptResult(const MailData& mail, const std::string& packetName,
                                           const std::string& replyJson);
    // Sends the accept request for the row's mail; the reply goes to the handler with a copy of
    // the mail as it was sent, whatever became of the row meanwhile.
    void SendAccept(const std::string& adNetwork,
                    void (*handler)(const MailData&, const std::string&, const std::string&));
    static void DeleteMail(const MailData& mail);

    std::function<void()> _onClick;
    std::string _photoAddress;
    Messenger::ListenerId _adListener = 0;
};
