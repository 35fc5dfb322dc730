/*
 * Fills one mailbox row from a mail record and carries a tap on it through to the server's reply.
 * SetData writes the texts, countdown, photo and button, and SetButtonState stores the mail kind's
 * handler in _onClick. A tap runs that handler, which leads to SendAccept, and the reply lands in
 * a static callback where AcceptResult reads the result. Ads take a longer path: OnClickADPlay
 * asks to start, StartADEvent plays the video, and ADShowCallback sends the accept. AutoSetting
 * has to run before SetData, because the setters skip widgets that were not found.
 */
#include "popups/UIMailItem.h"

#include <ctime>

#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/services/WebView.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/MailItemPopup.h"
#include "popups/MailPopup.h"
#include "popups/MailProcessData.h"
#include "shop/ADTypes.h"
#include "shop/AppsFlyerManager.h"
#include "social/FriendInfo.h"
#include "social/FriendsData.h"
#include "social/PhotoDownLoader.h"
#include "ui/ImageNameData.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// A missing child and a missing component both give an empty Ref, so users of these parts test
// get() first and a template without some part still works.
template <class T>
engine::Ref<T> PartOf(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void SetLabel(const engine::Ref<eui::Label>& label, const std::string& text) {
    if (eui::Label* l = label.get()) l->SetText(text);
}

// Null covers both a friend list that is not there and an id that is not in it; callers treat the
// two alike, as a sender who is not a friend.
const FriendInfo* Friend(const std::string& userId) {
    return LocalData::friendsData ? LocalData::friendsData->GetFriendInfo(userId) : nullptr;
}

// Replaces "{0}" with the value, as the text formatter does; the text itself when it does not
// format.
std::string FormatFirst(const std::string& text, const std::string& value) {
    return Util::FormatText(text, {value}).value_or(text);
}

}  // namespace

void UIMailItem::AutoSetting() {
    engine::GameObject* root = gameObject();
    btnAction = PartOf<eui::Button>(root, "btnAction");
    lblAction = PartOf<eui::Label>(root, "btnAction/lblAction");
    btnAd = PartOf<eui::Button>(root, "btnAd");
    lblAd = PartOf<eui::Label>(root, "btnAd/lblAd");
    imgIcon = PartOf<eui::Sprite>(root, "imgIcon");
    imgAdReward = PartOf<eui::Sprite>(root, "imgAdReward");
    lblText = PartOf<eui::Label>(root, "lblText");
    photo = engine::Ref<engine::GameObject>(root->Find("photo"));
    texPhoto = PartOf<eui::Texture>(root, "photo/texPhoto");
    imgDefault = PartOf<eui::Sprite>(root, "photo/imgDefault");
    expire = engine::Ref<engine::GameObject>(root->Find("expire"));
    lblTime = PartOf<eui::Label>(root, "expire/lblTime");
    adPicture = engine::Ref<engine::GameObject>(root->Find("adPicture"));
    imgFrame = PartOf<eui::Sprite>(root, "imgFrame");
    imgAdFrame = PartOf<eui::Sprite>(root, "imgAdFrame");
    const engine::Ref<UIMailItem> self(this);
    if (eui::Button* action = btnAction.get()) {
        // Without the clear, a second AutoSetting would stack another listener and one tap would
        // run the handler twice.
        action->onClick.clear();
        action->AddOnClick([self] {
            UIMailItem* row = self.get();
            // An empty _onClick is a button without meaning, so the tap makes no sound either.
            if (!row || !row->_onClick) return;
            SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
            // Runs from a copy because the handler may lead to SetButtonState, which reassigns
            // _onClick; replacing a function while it executes would destroy its captures under
            // it.
            const std::function<void()> click = row->_onClick;
            click();
        });
    }
    if (eui::Button* ad = btnAd.get()) {
        ad->onClick.clear();
        ad->AddOnClick([self] {
            if (UIMailItem* row = self.get()) {
                SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
                row->OnClickADPlay();
            }
        });
    }
    LanguageManager::SetListItemLocallize(root);
}

void UIMailItem::SetData(MailData* mail, std::function<void()> callback) {
    (void)callback;
    // Records are compared by address. Refilling with the same mail keeps a pending video request,
    // so StartADEvent still answers for it; a different mail drops the request.
    if (_mailData != mail) isShowAd = false;
    _mailData = mail;
    // Each setter returns at once on a null mail, so filling with null leaves the widgets as they
    // were.
    SetText();
    SetExpireTime();
    SetPhoto();
    SetButtonState();
}

void UIMailItem::SetText() {
    if (!_mailData) return;
    // Edits below go into the stored record, not a copy, so a refill starts from text that the
    // previous fill already rewrote.
    MailData& mail = *_mailData;
    // The normal layout is restored first because a row can be refilled: one that last showed an
    // ad would otherwise keep the ad frame. The AD branch flips these four again.
    popup_template::SetPartActive(imgFrame, true);
    popup_template::SetPartActive(photo, true);
    popup_template::SetPartActive(imgAdFrame, false);
    popup_template::SetPartActive(adPicture, false);
    if (mail.mail_type == "LIFE" || mail.mail_type == "REQ_LIFE") {
        const std::string stranger = LocalizedString::GetString("612");
        // Searching for an empty string succeeds at position 0, so without the empty test a blank
        // localized text would put the name in front of the mail's text. A known friend's name
        // replaces just the placeholder; an unknown sender replaces the whole text.
        if (const auto at = mail.text.find(stranger); !stranger.empty() && at != std::string::npos) {
            if (const FriendInfo* info = Friend(mail.sender_id))
                mail.text.replace(at, stranger.size(), Util::ReduceString(info->userName, 12));
            else
                mail.text = LocalizedString::GetString("622");
        }
    } else if (mail.mail_type == "ITEM") {
        const auto grade = mail.options.find("GRADE");
        // A mail without GRADE counts as grade 0, so the text below always has a number to insert.
        const std::string gradeText =
            std::to_string(grade == mail.options.end() ? 0 : Util::StringToInt(grade->second));
        // Converting to a number and back must give the same characters. A value of "7" passes,
        // while "07" read as 7 comes back as "7" and is logged. The mail is shown either way.
        if (grade != mail.options.end() && std::to_string(Util::StringToInt(grade->second)) != grade->second)
            engine::Log::Warning("mailbox: mail ", mail.mail_id, " has a GRADE that is no number");
        if (mail.mail_subType == "ad_mail") {
            mail.text = LocalizedString::GetString("6507");
        } else if (mail.mail_subType == "league" || mail.mail_subType == "tournament") {
            // Only the message changes here, with "{0}" becoming "3" for grade 3. The row's label
            // shows mail.text; the message travels with the record that OnClickItemView hands to
            // the popup.
            mail.message = FormatFirst(mail.message, gradeText);
        }
    } else if (mail.mail_type == "AD") {
        popup_template::SetPartActive(imgFrame, false);
        popup_template::SetPartActive(photo, false);
        popup_template::SetPartActive(imgAdFrame, true);
        popup_template::SetPartActive(adPicture, true);
        mail.text = LocalizedString::GetString("6506");
    }
    SetLabel(lblText, mail.text);
}

// Runs from SetData and again on every Update, so each call first restores the look of a mail
// without expiry and then adds the countdown if there is one.
void UIMailItem::SetExpireTime() {
    if (!_mailData) return;
    popup_template::SetPartActive(expire, false);
    if (eui::Button* action = btnAction.get()) action->gameObject()->SetLocalPosition(btnOffset);
    // An end_time of 0 means the mail does not expire: the countdown stays hidden and the button
    // stays at height 0 instead of 7.4.
    if (_mailData->end_time == 0) return;
    popup_template::SetPartActive(expire, true);
    if (eui::Button* action = btnAction.get()) action->gameObject()->SetLocalPosition(btnOffsetWithTime);
    // The row does not remove an expired mail itself but asks the owning popup. Update comes back
    // here as long as the row holds the mail, so the popup can get the same mail_id more than
    // once. The time label is not rewritten.
    if (MailProcessData::CheckTimeOutMail(*_mailData)) {
        if (MailPopup* popup = owner.get()) popup->RequestExpiredDelete(_mailData->mail_id);
        return;
    }
    SetLabel(lblTime, Util::GetExpiredTimeString(MailData::GetLeftMailTime(_mailData->end_time)));
}

void UIMailItem::SetPhoto() {
    if (!_mailData) return;
    // Cleared before anything else so that a photo still loading for the previous mail no longer
    // matches and cannot be drawn over this one, even when the new sender has no photo.
    _photoAddress.clear();
    const FriendInfo* info = Friend(_mailData->sender_id);
    const auto showDefault = [this](const std::string& sprite) {
        popup_template::SetPartActive(texPhoto, false);
        popup_template::SetPartActive(imgDefault, true);
        if (eui::Sprite* s = imgDefault.get()) s->SetSpriteName(sprite);
    };
    if (!info) {
        // Senders who are not friends get a fixed picture by kind: profile_00 for the two heart
        // kinds, profile_02 for the rest.
        const bool heart = _mailData->mail_type == "LIFE" || _mailData->mail_type == "REQ_LIFE";
        showDefault(heart ? "profile_00" : "profile_02");
        return;
    }
    // The friend's guest picture shows until the photo is drawn over it; a friend without a photo
    // (or whose address the photo cache does not take) keeps it.
    showDefault(Util::GetGuestPicture(info->imgIndex));
    if (info->pictureUrl.empty() || !engine::services::IsHttpsAddressWithHost(info->pictureUrl)) return;
    eui::Texture* picture = texPhoto.get();
    PhotoDownLoader* loader = picture ? picture->GetComponent<PhotoDownLoader>() : nullptr;
    if (!loader) return;
    // Set before the load starts, because the loader may answer during the call and its answer is
    // compared with this address. If the row asked for A and was refilled with B, the answer for A
    // finds B here and is dropped.
    _photoAddress = info->pictureUrl;
    // The photo's object is switched on while its Texture stays disabled, so the guest picture
    // remains visible until ShowPhoto swaps the two.
    popup_template::SetPartActive(texPhoto, true);
    picture->SetEnabled(false);
    loader->init(_photoAddress);
    const engine::Ref<UIMailItem> self(this);
    loader->LoadImageAndAddList(_photoAddress, [self, asked = _photoAddress](bool drawn) {
        // A row refilled meanwhile keeps the picture of its new mail.
        if (UIMailItem* row = self.get(); row && drawn && row->_photoAddress == asked) row->ShowPhoto();
    });
}

void UIMailItem::ShowPhoto() {
    if (eui::Texture* picture = texPhoto.get()) picture->SetEnabled(true);
    popup_template::SetPartActive(imgDefault, false);
}

void UIMailItem::SetButtonState() {
    if (!_mailData) return;
    // Starts from the ordinary one-button look so nothing is left over from an earlier mail; only
    // an ad or an unknown kind departs from it below.
    popup_template::SetPartActive(imgIcon, true);
    popup_template::SetPartActive(btnAction, true);
    popup_template::SetPartActive(imgAdReward, false);
    popup_template::SetPartActive(btnAd, false);
    const std::string& kind = _mailData->mail_type;
    // Ties icon, label and handler together so that they cannot drift apart. The handler is a
    // member function called through a Ref, which is tested at the time of the tap.
    const auto set = [this](const char* icon, const char* label, void (UIMailItem::*handler)()) {
        if (eui::Sprite* sprite = imgIcon.get()) sprite->SetSpriteName(icon);
        SetLabel(lblAction, LocalizedString::GetString(label));
        _onClick = [self = engine::Ref<UIMailItem>(this), handler] {
            if (UIMailItem* row = self.get()) (row->*handler)();
        };
    };
    // Emptied before the choice, since the AD and unknown branches set no handler and would
    // otherwise keep the one of the mail shown before.
    _onClick = {};
    // Branch order matters: an ITEM mail with subtype invite_heart must be caught before the
    // general ITEM case, or it would open the item popup instead of being accepted directly like a
    // heart.
    if (kind == "LIFE") {
        set("img_heart_S", "317", &UIMailItem::OnClickGetLife);
    } else if (kind == "REQ_LIFE") {
        set("img_heart_S", "414", &UIMailItem::OnClickReqLife);
    } else if (kind == "ITEM" && _mailData->mail_subType == "invite_heart") {
        set("img_heart_S", "317", &UIMailItem::OnClickGetLife);
    } else if (kind == "ITEM") {
        set("mail_box", "616", &UIMailItem::OnClickItemView);
    } else if (kind == "MESSAGE") {
        set("mail_box", "616", &UIMailItem::OnClickMessageView);
    } else if (kind == "AD") {
        // Ads use their own button, bound once in AutoSetting to OnClickADPlay, so _onClick stays
        // empty here.
        popup_template::SetPartActive(imgIcon, false);
        popup_template::SetPartActive(btnAction, false);
        popup_template::SetPartActive(imgAdReward, true);
        popup_template::SetPartActive(btnAd, true);
        // Shows the last entry of the rewards as the picture. The empty test is needed because
        // there is no last entry to read in an empty container.
        if (eui::Sprite* reward = imgAdReward.get(); reward && !_mailData->rewards.empty())
            reward->SetSpriteName(ImageNameData::GetIconName(_mailData->rewards.rbegin()->first));
        SetLabel(lblAd, LocalizedString::GetString("6502"));
    } else {
        // A kind not known here can be read but not acted on, as it has neither a visible button
        // nor a handler.
        popup_template::SetPartActive(btnAction, false);
    }
}

int UIMailItem::GetAddLifeCount() const {
    return _mailData ? GetAddLifeCount(*_mailData) : 0;
}

// A stated amount wins; the fallback covers both a missing and a zero entry. An ITEM mail with
// LIFE 3 gives 3, a LIFE mail with no rewards gives 1, and a REQ_LIFE mail with no rewards gives
// 0, which LifeFull lets through.
int UIMailItem::GetAddLifeCount(const MailData& mail) {
    int count = 0;
    if (const auto life = mail.rewards.find("LIFE"); life != mail.rewards.end()) count = life->second;
    if (count == 0 && mail.mail_type == "LIFE") count = 1;
    return count;
}

// True tells the caller to stop, as the player has already been answered with a popup. Mails
// without hearts and a missing player record both pass. A running free-life period counts as full,
// even when the life count is below the maximum.
bool UIMailItem::LifeFull(const MailData& mail) {
    const PlayerData* player = LocalData::playerData.get();
    if (GetAddLifeCount(mail) <= 0 || !player) return false;
    if (player->lifeCount() < PlayerData::cMaxLife && !player->IsLifeFree()) return false;
    PopupManager::OpenLifeFullPopup(nullptr);
    return true;
}

void UIMailItem::AcceptItemMail(const MailData& mail) {
    if (LifeFull(mail)) return;
    NetworkConnector::GetInstance()->SendAcceptMail(
        mail.mail_id, "",
        [mail](const std::string& name, const std::string& reply) { CommonAccept(mail, name, reply); });
}

void UIMailItem::SendAccept(const std::string& adNetwork,
                            void (*handler)(const MailData&, const std::string&, const std::string&)) {
    if (!_mailData) return;
    // adNetwork is empty except after a rewarded video. The handler is a plain function pointer to
    // a static method, so it needs no living row when the reply comes.
    NetworkConnector::GetInstance()->SendAcceptMail(
        _mailData->mail_id, adNetwork,
        [mail = *_mailData, handler](const std::string& name, const std::string& reply) {
            handler(mail, name, reply);
        });
}

// Callers compare the result with 1. An empty optional never equals 1, so a foreign or unreadable
// reply ends there without feedback or removal.
std::optional<int> UIMailItem::AcceptResult(const MailData& mail, const std::string& packetName,
                                            const std::string& replyJson) {
    if (packetName != ToC_ACCEPT_MAIL::kName) return std::nullopt;
    ToC_ACCEPT_MAIL reply;
    if (!ParseReply(replyJson, reply)) {
        engine::Log::Warning("mailbox: an unreadable accept reply; the mail stays");
        return std::nullopt;
    }
    if (reply.result == 0 || reply.result == 2) {
        PopupManager::GetInstance()->OpenPopup(std::string(PopupType::ANOTHER_COMMON), "",
                                               reply.result == 0 ? "625" : "626",
                                               std::string(PopupButtonType::CONFIRM), nullptr, nullptr);
        // Result 2 is removed here, so callers handle removal only for result 1.
        if (reply.result == 2) DeleteMail(mail);
    }
    return reply.result;
}

// Removal goes by mail_id because the argument is usually a copy taken when the request was sent,
// not the stored record.
void UIMailItem::DeleteMail(const MailData& mail) {
    if (LocalData::mailProcessData) LocalData::mailProcessData->DeleteMail(mail.mail_id);
}

void UIMailItem::OnClickGetLife() {
    // Checked before the request, so a mail with hearts stays in the box until there is room for
    // them.
    if (!_mailData || LifeFull(*_mailData)) return;
    SendAccept("", &UIMailItem::GetLifeCallBack);
}

void UIMailItem::GetLifeCallBack(const MailData& mail, const std::string& packetName,
                                 const std::string& replyJson) {
    if (AcceptResult(mail, packetName, replyJson) != 1) return;
    AppsFlyerManager::GetInstance()->TrekkingGetHeart(GetAddLifeCount(mail));
    UIManager::GetInstance()->OpenSliderPopup(LocalizedString::GetString("606"), false, 2.0f);
    DeleteMail(mail);
}

// Answering a heart request does not look at the player's own lives. SendAccept itself handles a
// row without a mail.
void UIMailItem::OnClickReqLife() {
    SendAccept("", &UIMailItem::SendReqLifeMail);
}

void UIMailItem::SendReqLifeMail(const MailData& mail, const std::string& packetName,
                                 const std::string& replyJson) {
    if (AcceptResult(mail, packetName, replyJson) == 1) DeleteMail(mail);
}

// Opening only shows the mail; the accept waits until the popup runs the callback. If the popup's
// view is not there, the tap has no effect.
void UIMailItem::OnClickItemView() {
    if (!_mailData) return;
    UIManager* views = UIManager::GetInstance();
    auto* popup = views->GetpnlView<MailItemPopup>(UI_VIEW::MailItemPopup);
    if (!popup) return;
    views->ShowPanel(UI_VIEW::MailItemPopup);
    popup->SetData(_mailData, [self = engine::Ref<UIMailItem>(this)] {
        if (UIMailItem* row = self.get()) row->ItemReceiveCallback();
    });
}

void UIMailItem::ItemReceiveCallback() {
    // The life check sits here and not in OnClickItemView, so the mail can be opened with full
    // lives and the count is judged at the moment of receiving.
    if (!_mailData || LifeFull(*_mailData)) return;
    SendAccept("", &UIMailItem::CommonAccept);
}

void UIMailItem::CommonAccept(const MailData& mail, const std::string& packetName,
                              const std::string& replyJson) {
    if (AcceptResult(mail, packetName, replyJson) != 1) return;
    // An item mail shows its rewards and an ad mail a short dated text; a message mail matches
    // neither branch and is just removed.
    if (mail.mail_type == "ITEM") {
        std::vector<std::pair<std::string, std::string>> items;
        for (const auto& [code, amount] : mail.rewards)
            items.emplace_back(code, std::to_string(amount));
        const PopupManager::AddInfo rewards = PopupManager::GetRewardAddInfoFromServerItems(items);
        // rewards is a local of this branch, so the pointer handed over is valid only until the
        // branch ends.
        PopupManager::GetInstance()->OpenPopup(std::string(PopupType::CLIENT_REV_ITEM), "613", "",
                                               std::string(PopupButtonType::NONE), &rewards, nullptr);
    } else if (mail.mail_type == "AD") {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // localtime_r fills a struct of our own instead of the shared one that localtime returns.
        // Years count from 1900 and months from 0, so tm_year 100 and tm_mon 0 are shown as 2000
        // and 1.
        localtime_r(&now, &local);
        UIManager::GetInstance()->OpenSliderPopup(
            LocalizedString::GetString(
                "6511", {std::to_string(local.tm_year + 1900), std::to_string(local.tm_mon + 1),
                         std::to_string(local.tm_mday)}),
            false, 2.0f);
    }
    DeleteMail(mail);
}

void UIMailItem::OnClickMessageView() {
    if (!_mailData) return;
    PopupManager::GetInstance()->OpenPopup(std::string(PopupType::ANOTHER_COMMON), _mailData->text,
                                           _mailData->message, std::string(PopupButtonType::DELETE), nullptr,
                                           [self = engine::Ref<UIMailItem>(this)](const std::string& result) {
                                               if (UIMailItem* row = self.get())
                                                   row->MessageViewCallback(result);
                                           });
}

void UIMailItem::MessageViewCallback(const std::string& result) {
    // Deleting a message is also an accept request: the mail disappears when the server answers 1,
    // not at the tap. Any other popup result keeps it.
    if (result == PopupButtonResult::OK) SendAccept("", &UIMailItem::CommonAccept);
}

void UIMailItem::OnClickADPlay() {
    // A second tap is ignored while a video is being requested or shown.
    if (isShowAd || !_mailData) return;
    const MailPopup::AdService& ads = MailPopup::adService();
    if (!ads.isRewardADLoad || !ads.isRewardADLoad()) return;
    // Raised before the request, since StartADEvent ignores rows without the flag and an answer
    // could come during the call.
    isShowAd = true;
    NetworkConnector::GetInstance()->StartAD(ADType::MAIL_AD_REWARD, ADMaxCount::NONE, ADUse::NONE, nullptr);
}

void UIMailItem::StartADEvent(bool started) {
    // Only the row that asked for the video answers.
    if (!isShowAd || !_mailData || _mailData->mail_type != "AD") return;
    // Lowering the flag after a refused start, or when no player is set below, lets the user tap
    // again.
    if (!started) {
        isShowAd = false;
        return;
    }
    const MailPopup::AdService& ads = MailPopup::adService();
    if (!ads.rewardADShow) {
        isShowAd = false;
        return;
    }
    // The flag stays up while the video runs; ADShowCallback lowers it.
    ads.rewardADShow([self = engine::Ref<UIMailItem>(this)](bool rewarded, const std::string& network) {
        if (UIMailItem* row = self.get()) row->ADShowCallback(rewarded, network);
    });
}

void UIMailItem::ADShowCallback(bool rewarded, const std::string& adNetwork) {
    // The row may have been refilled during the video, so the kind is tested again before anything
    // is accepted.
    if (!_mailData || _mailData->mail_type != "AD") return;
    // The next video is requested whether or not this one earned the reward. Without a reward no
    // accept is sent, so the mail stays and can be tried again.
    if (const auto& reload = MailPopup::adService().delayRewardLoad) reload();
    isShowAd = false;
    if (rewarded) SendAccept(adNetwork, &UIMailItem::CommonAccept);
}

void UIMailItem::OnEnable() {
    // The id is kept because OnDisable needs it to remove this listener; a disabled row therefore
    // hears no ad events.
    _adListener = Messenger::AddListener<bool>(MessengerEvent::StartShowAD,
                                               [self = engine::Ref<UIMailItem>(this)](bool started) {
                                                   if (UIMailItem* row = self.get())
                                                       row->StartADEvent(started);
                                               });
}

void UIMailItem::OnDisable() {
    if (_adListener != 0) Messenger::RemoveListener(MessengerEvent::StartShowAD, _adListener);
    // Zero stands for no listener, so a repeated OnDisable removes nothing twice.
    _adListener = 0;
}

void UIMailItem::Update() {
    SetExpireTime();
}
