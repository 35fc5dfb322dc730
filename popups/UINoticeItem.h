#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "popups/NoticeServerData.h"

// One row of the notice board: the notice's banner ("object/photoDownLoader", with the loading
// marker "object/textureLoading" until it is drawn), the "new" marker "object/new", and the row's
// button, which opens what the notice links to and records it as read.
class UINoticeItem : public engine::Component {
public:
    // Draws a banner picture by address on the row's picture object; `done` hears whether it
    // was drawn. The default asks the photo cache through the object's PhotoDownLoader (https
    // addresses with a host only; others are refused and logged, and `done` never comes).
    using BannerLoader = std::function<void(engine::GameObject* photo, const std::string& address,
                                            std::function<void(bool)> done)>;
    static BannerLoader& bannerLoader();
    static void ResetBannerLoader();

    engine::Ref<engine::GameObject> _photo;
    engine::Ref<engine::ui::Button> _btnLink;
    engine::Ref<engine::GameObject> _loading;
    engine::Ref<engine::GameObject> _newObject;
    bool _readyDownloadPicture = true;
    // The notice shown (an element of the board's list); null when the row is unfilled.
    NoticeServerData* _noticeData = nullptr;

    void AutoSetting();
    void SetData(NoticeServerData* notice);
    void OnClickLink();
    void Update() override;
    void UpdateDownLoadPhoto();
    void FinishDownLoad(bool success);
    // The banner's picture widget shows only once the banner is drawn on it.
    void ShowBanner(bool shown);

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<UINoticeItem>(*this);
    }
};
