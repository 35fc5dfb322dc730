#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/PopupFrame.h"
#include "ui/PopupView.h"
#include "ui/TweLabel.h"

// The image popup (view ImagePopup): a picture downloaded from the record's address, a close
// button, an action button by the button type ("Close" none, "Detail" "1501", "Play" "2306",
// others as before with "2303") and, with "NOTI_WAY" "AlwaysCheck", the no-view button. The
// queue shows the server's "IMG" notices and the event run's "EVENT_AREA" announcement in it.
class ImagePopup : public PopupView {
public:
    // How the popup asks for its picture: the texture widget, the address and the callback.
    // True means the picture is on the texture already; otherwise the callback comes with true
    // once it is (a failed download may never call).
    using PictureLoad =
        std::function<bool(engine::ui::Texture*, const std::string&, std::function<void(bool)>)>;
    // The popup's picture source; by default the photo cache (the texture's PhotoDownLoader).
    static PictureLoad& pictureLoad();

    engine::Ref<PopupFrame> popupFrame;
    engine::Ref<engine::GameObject> photoDownloader;
    engine::Ref<engine::ui::Texture> uitexture;
    engine::Ref<engine::ui::Sprite> textureLoading;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnDetail;
    engine::Ref<TweLabel> tweLbl;
    engine::Ref<engine::ui::Label> lblDetailTop;
    engine::Ref<engine::ui::Label> lblDetailBottom;
    engine::Ref<engine::ui::Button> btnNoview;
    engine::Ref<engine::ui::Sprite> imgCheck_NoView;

    void AutoSetting() override;
    void SetData(const std::shared_ptr<PopupData>& record) override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;
    void Update() override;

    void CallbackDownLoad(bool success);
    void OnClickClose();
    void OnClickDetail();
    void OnClickNoView();

    bool downloadStarted() const { return _initPhotoDownLoad; }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void StartDownload();

    std::string _url;
    bool _initPhotoDownLoad = true;
    bool _closing = false;
};
