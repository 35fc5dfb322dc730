/*
 * Shows a notice's banner in a row and opens what the notice points to when tapped. SetData only
 * arms the download; a later Update starts it, and FinishDownLoad replaces the loading marker with
 * the picture. A tap sorts the notice into one kind, records it as read and then opens a game
 * screen, a web page or an image popup. The function that fetches banners is shared by all rows
 * and can be replaced.
 */
#include "popups/UINoticeItem.h"

#include "core/LocalData.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Texture.h"
#include "fx/SoundManager.h"
#include "net/Payloads.h"
#include "popups/NoticeDataGroup.h"
#include "social/PhotoDownLoader.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/WebviewPopup.h"

namespace {

// The banner through the photo cache, by the row's photo loader; the picture widget shows once
// the banner is drawn on it.
UINoticeItem::BannerLoader DefaultBannerLoader() {
    return [](engine::GameObject* photo, const std::string& address, std::function<void(bool)> done) {
        PhotoDownLoader* loader = photo ? photo->GetComponent<PhotoDownLoader>() : nullptr;
        // Without a loader on the object, done is not called and the row keeps its loading marker.
        if (!loader) return;
        loader->init(address);
        loader->LoadImageAndAddList(address, std::move(done));
    };
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

// An image popup of the queue: "NOTICE" with "NOTI_TYPE" "IMG", at the head of the queue.
void OpenImagePopup(const NoticeServerData& notice, const char* buttonType, const char* linkType,
                    const std::string& link) {
    P_PopupInfo popup;
    popup.type = "NOTICE";
    popup.add_info["IMG_URL"] = notice._popupImg;
    popup.add_info["BUTTON_TYPE"] = buttonType;
    popup.add_info["NOTI_TYPE"] = "IMG";
    // A plain image passes null here, and both link keys are then left out rather than sent empty.
    if (linkType) {
        popup.add_info["LINK_TYPE"] = linkType;
        popup.add_info["LINK_URL"] = link;
    }
    popup.add_info["MOVE_TO"] = "HEAD";
    PopupManager::GetInstance()->OpenPopupServerData(popup, nullptr);
}

}  // namespace

UINoticeItem::BannerLoader& UINoticeItem::bannerLoader() {
    // Created on first use and returned by reference, so assigning to the result changes the
    // loader for every row until ResetBannerLoader restores it.
    static BannerLoader loader = DefaultBannerLoader();
    return loader;
}

void UINoticeItem::ResetBannerLoader() {
    bannerLoader() = DefaultBannerLoader();
}

void UINoticeItem::AutoSetting() {
    engine::GameObject* root = gameObject();
    _photo = engine::Ref<engine::GameObject>(root->Find("object/photoDownLoader"));
    _loading = engine::Ref<engine::GameObject>(root->Find("object/textureLoading"));
    _newObject = engine::Ref<engine::GameObject>(root->Find("object/new"));
    auto* button = root->GetComponent<engine::ui::Button>();
    _btnLink = engine::Ref<engine::ui::Button>(button);
    if (button) {
        // Keeps a repeated AutoSetting from adding a second listener, which would open the link
        // twice per tap.
        button->onClick.clear();
        button->AddOnClick([self = engine::Ref<UINoticeItem>(this)] {
            if (UINoticeItem* row = self.get()) row->OnClickLink();
        });
    }
}

// Puts the row back into its waiting state; the "new" marker also waits until the banner is drawn,
// whatever the notice says.
void UINoticeItem::SetData(NoticeServerData* notice) {
    _noticeData = notice;
    _readyDownloadPicture = true;
    SetActive(_loading, true);
    SetActive(_newObject, false);
    ShowBanner(false);
}

void UINoticeItem::ShowBanner(bool shown) {
    engine::GameObject* photo = _photo.get();
    // Switches just the Texture component, leaving the object active with the loader that sits on
    // it.
    if (auto* picture = photo ? photo->GetComponent<engine::ui::Texture>() : nullptr)
        picture->SetEnabled(shown);
}

void UINoticeItem::Update() {
    UpdateDownLoadPhoto();
}

void UINoticeItem::UpdateDownLoadPhoto() {
    // An empty banner address leaves the flag raised, so an address filled in later is still
    // picked up by a following Update.
    if (!_readyDownloadPicture || !_noticeData || _noticeData->_bannerImg.empty()) return;
    // Lowered before the load, giving one attempt per SetData. A banner that fails is not asked
    // for again until the row is refilled.
    _readyDownloadPicture = false;
    SetActive(_loading, true);
    // Kept only to compare addresses and never read through, so it does no harm if that record is
    // gone when the answer comes.
    const NoticeServerData* asked = _noticeData;
    if (const BannerLoader& load = bannerLoader())
        load(_photo.get(), _noticeData->_bannerImg, [self = engine::Ref<UINoticeItem>(this), asked](bool ok) {
            // A row refilled meanwhile ignores the earlier banner.
            if (UINoticeItem* row = self.get(); row && row->_noticeData == asked) row->FinishDownLoad(ok);
        });
}

void UINoticeItem::FinishDownLoad(bool success) {
    // A failed banner changes nothing: the loading marker stays, and the picture and "new" marker
    // stay hidden.
    if (!success) return;
    ShowBanner(true);
    SetActive(_loading, false);
    SetActive(_newObject, _noticeData && _noticeData->_newAlarm);
}

void UINoticeItem::OnClickLink() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (!_noticeData) return;
    NoticeServerData& notice = *_noticeData;
    // Cleared in the record as well as on screen; otherwise a banner finishing after the tap would
    // bring the marker back through FinishDownLoad.
    notice._newAlarm = false;
    SetActive(_newObject, false);
    const std::string code = notice._code;
    // The first matching test decides. A notice that matches none keeps "none": it is still
    // recorded as read, but nothing opens.
    std::string kind = "none";
    if (notice.IsOnlyNoticeDeepLink()) {
        kind = "deepLink";
    } else if (notice.IsOnlyWebView()) {
        kind = "web";
    } else if (notice.IsOnlyImageUrl()) {
        kind = "image";
    } else if (notice.IsImageUrlAndDeepLink()) {
        kind = "imageGame";
    } else if (notice.IsImageUrlAndWebView()) {
        kind = "imageWeb";
    }
    // Copies first: recording the read may rebuild nothing, but the row must not rely on it.
    const NoticeServerData shown = notice;
    engine::Trace::Event("notice.open", {{"code", code}, {"kind", kind}});
    // From here on only code and shown are used, not the notice reference.
    if (LocalData::_noticeDataGrop) LocalData::_noticeDataGrop->ReadNoticeAndSave(code);
    if (kind == "deepLink") {
        UIManager::GetInstance()->ActionGameUI(shown._deepLink);
    } else if (kind == "web") {
        WebviewPopup::OpenWebView(shown._linkUrl);
    } else if (kind == "image") {
        // An image without a link gets a "Close" button; the two linked kinds get "Detail" with
        // the target for the button.
        OpenImagePopup(shown, "Close", nullptr, {});
    } else if (kind == "imageGame") {
        OpenImagePopup(shown, "Detail", "Game", shown._deepLink);
    } else if (kind == "imageWeb") {
        OpenImagePopup(shown, "Detail", "Web", shown._linkUrl);
    }
}
