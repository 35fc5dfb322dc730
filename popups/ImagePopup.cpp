/*
 * A new record sets the buttons, their label and the address; the picture is asked for in the next
 * Update after that. It is then either on the texture at once or arrives later through
 * CallbackDownLoad, with the loading sprite in its place until then. The close, action and no-view
 * buttons each end the showing with a result and share _closing, so the first click counts and
 * later ones do nothing until SetData runs again. Build names its objects by the paths that
 * AutoSetting looks up, so the two must change together.
 */
#include "popups/ImagePopup.h"

#include <tuple>
#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TweenAlpha.h"
#include "fx/SoundManager.h"
#include "popups/NoticePopupNoviewData.h"
#include "social/PhotoDownLoader.h"
#include "ui/AnimatedAlphaEffect.h"
#include "ui/AnimatedAlphaPopup.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UILanguageUtil.h"

namespace eui = engine::ui;

namespace {

void SetActive(const engine::Component* part, bool active) {
    if (part) part->gameObject()->SetActive(active);
}

// The pointer leads into the record's own map, so it holds only while the record lives. Null means
// the key is missing, which is not the same as an empty value.
const std::string* Entry(const PopupData& record, const char* key) {
    const auto it = record.add_info.find(key);
    return it == record.add_info.end() ? nullptr : &it->second;
}

void ClickSound() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
}

}  // namespace

// Returns a reference to one static function shared by all image popups, so assigning to it swaps
// the picture source for every later request.
ImagePopup::PictureLoad& ImagePopup::pictureLoad() {
    // Through the photo cache, by the photo loader on the texture's object.
    static PictureLoad load = [](eui::Texture* texture, const std::string& address,
                                 std::function<void(bool)> done) {
        PhotoDownLoader* loader = texture ? texture->GetComponent<PhotoDownLoader>() : nullptr;
        // Without a loader nothing is requested and done is not called, so the popup stays on its
        // loading sprite.
        if (!loader) return false;
        loader->init(address);
        return loader->LoadImageAndAddList(address, std::move(done));
    };
    return load;
}

void ImagePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    popupFrame = Part<PopupFrame>("frame");
    photoDownloader = engine::Ref<engine::GameObject>(gameObject()->Find("photoDownloader"));
    uitexture = Part<eui::Texture>("photoDownloader");
    textureLoading = Part<eui::Sprite>("textureLoading");
    btnClose = Part<eui::Button>("btn/btnClose");
    btnDetail = Part<eui::Button>("btnDetail");
    tweLbl = Part<TweLabel>("btnDetail/tweLbl");
    lblDetailTop = Part<eui::Label>("btnDetail/tweLbl/lblTop");
    lblDetailBottom = Part<eui::Label>("btnDetail/tweLbl/lblShadow");
    btnNoview = Part<eui::Button>("btnNoView");
    imgCheck_NoView = Part<eui::Sprite>("btnNoView/Check");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    AddButtonAction(btnClose.get(), this, &ImagePopup::OnClickClose);
    AddButtonAction(btnDetail.get(), this, &ImagePopup::OnClickDetail);
    AddButtonAction(btnNoview.get(), this, &ImagePopup::OnClickNoView);
}

// Has to run before each showing. _closing stays true after a click and _initPhotoDownLoad starts
// out true, so without this call a reused popup ignores its buttons and no picture is requested.
void ImagePopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    _closing = false;
    // No picture of an earlier showing is seen.
    if (eui::Texture* texture = uitexture.get()) texture->SetEnabled(false);
    const auto label = [this](const char* textId) {
        if (TweLabel* detail = tweLbl.get()) detail->SetString(LocalizedString::GetString(textId));
    };
    // Set before the type is looked at, so a record of unknown type gets this text and not the one
    // left by the previous record.
    label("2303");
    const std::string buttonType = record ? record->buttonType : std::string();
    if (buttonType == PopupButtonType::Close) {
        SetActive(btnDetail.get(), false);
    } else if (buttonType == PopupButtonType::Detail) {
        SetActive(btnDetail.get(), true);
        label("1501");
    } else if (buttonType == PopupButtonType::Play) {
        SetActive(btnDetail.get(), true);
        label("2306");
    } else {
        engine::Log::Debug("image popup: button type \"", buttonType, "\" keeps the action button as it was");
    }
    // A missing record, a missing entry and any other value all hide the no-view button.
    const std::string* way = record ? Entry(*record, "NOTI_WAY") : nullptr;
    SetActive(btnNoview.get(), way && *way == "AlwaysCheck");
    SetActive(imgCheck_NoView.get(), false);
    _url = record ? record->url : std::string();
    // Lets the next Update start the load, now that _url belongs to this record.
    _initPhotoDownLoad = false;
}

void ImagePopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) {
        frame->SetEffect();
        // Collected after SetEffect, so renderers that the frame's effect brings in can fade with
        // the popup.
        if (auto* effects = frame->gameObject()->GetComponent<AnimatedAlphaEffect>())
            effects->CollectRenderers();
    }
}

void ImagePopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

void ImagePopup::Update() {
    // Asked on every update, but the flag lets through one request per SetData.
    if (!_initPhotoDownLoad) StartDownload();
}

void ImagePopup::StartDownload() {
    // Set before anything can go wrong, so an empty address or a failed request is not tried again
    // on each update. With an empty address the texture stays hidden, as SetData left it.
    _initPhotoDownLoad = true;
    if (_url.empty()) return;
    eui::Texture* texture = uitexture.get();
    // The download may end after the popup is gone, so the callback holds a Ref and checks it
    // instead of using this.
    const engine::Ref<ImagePopup> self(this);
    const bool drawn = pictureLoad()(texture, _url, [self](bool success) {
        if (ImagePopup* popup = self.get()) popup->CallbackDownLoad(success);
    });
    if (drawn) {
        // Takes the same path as a finished download. Running it twice does no harm, since it only
        // sets two visible states.
        CallbackDownLoad(true);
    } else {
        if (texture) texture->SetEnabled(false);
        SetActive(textureLoading.get(), true);
    }
}

void ImagePopup::CallbackDownLoad(bool success) {
    // A failed download leaves the loading sprite up and the texture hidden; the buttons work as
    // before.
    if (!success) return;
    if (eui::Texture* texture = uitexture.get()) texture->SetEnabled(true);
    SetActive(textureLoading.get(), false);
}

void ImagePopup::OnClickClose() {
    if (_closing) return;
    // Stays set while the popup fades out, so a second click on any of the three buttons cannot
    // close it again with another result.
    _closing = true;
    ClickSound();
    Close(PopupButtonResult::CLOSE);
}

void ImagePopup::OnClickDetail() {
    if (_closing) return;
    _closing = true;
    ClickSound();
    // "Detail" and "Play" both end here with the same OK; what follows from it is left to whoever
    // receives the result.
    Close(PopupButtonResult::OK);
}

void ImagePopup::OnClickNoView() {
    if (_closing) return;
    _closing = true;
    ClickSound();
    SetActive(imgCheck_NoView.get(), true);
    // The local shared pointer keeps the record alive while the pointer from Entry into its map is
    // in use. Without a record or a "NOTI_KEY" entry, null is passed on.
    const std::shared_ptr<PopupData> shown = record();
    NoticePopupNoviewData::RememberNoView(shown ? Entry(*shown, "NOTI_KEY") : nullptr, "image popup");
    Close(PopupButtonResult::CLOSE);
}

engine::GameObject* ImagePopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("ImagePopup", parent);
    root->AddComponent<ImagePopup>();
    engine::GameObject* frame = popup_template::AddFrame(root, 600, 860);
    frame->AddComponent<PopupFrame>();
    // The popup fades in and out with its frame's effects.
    auto* effects = frame->AddComponent<AnimatedAlphaEffect>();
    engine::GameObject* fadeObject = engine::GameObject::Create("alphaAnimation", root);
    auto* fade = fadeObject->AddComponent<AnimatedAlphaPopup>();
    fade->widgetAlpha = engine::Ref<eui::Panel>(root->GetComponent<eui::Panel>());
    fade->effectAlpha = engine::Ref<AnimatedAlphaEffect>(effects);
    // Both tweens sit on one object and are told apart by tweenGroup: showing goes from 0 to 1 in
    // 0.2 seconds, hiding from 1 to 0 in 0.1.
    for (const auto& [group, from, to, seconds] : {std::tuple{UITweenGroup::SHOW, 0.0f, 1.0f, 0.2f},
                                                   std::tuple{UITweenGroup::HIDE, 1.0f, 0.0f, 0.1f}}) {
        auto* tween = fadeObject->AddComponent<eui::TweenAlpha>();
        tween->from = from;
        tween->to = to;
        tween->duration = seconds;
        tween->tweenGroup = static_cast<int>(group);
    }
    AddSprite(root, "textureLoading", engine::Vector3(0.0f, 40.0f, 0.0f), 120, 120, 3);
    // Shares its centre with the loading sprite but has depth 4 against 3, so the picture covers
    // the sprite. Only the widget is disabled below; the object with the loader stays active.
    engine::GameObject* picture = engine::GameObject::Create("photoDownloader", root);
    picture->SetLocalPosition(engine::Vector3(0.0f, 40.0f, 0.0f));
    auto* texture = picture->AddComponent<eui::Texture>();
    texture->SetDimensions(540, 680);
    texture->depth = 4;
    texture->SetEnabled(false);
    picture->AddComponent<PhotoDownLoader>();
    engine::GameObject* corner = engine::GameObject::Create("btn", root);
    AddButton(corner, "btnClose", engine::Vector3(270.0f, 400.0f, 0.0f), 64, 64, nullptr);
    eui::Button* detail =
        AddButton(root, "btnDetail", engine::Vector3(0.0f, -360.0f, 0.0f), 240, 80, nullptr);
    engine::GameObject* twoLayers = engine::GameObject::Create("tweLbl", detail->gameObject());
    // Longer words of some languages take a smaller size; the shadow sits under the top layer.
    UILanguageUtil::LanguageSetting layer;
    layer._font_color = engine::Color::White();
    // Copied from the base setting, so only the size differs: 24 instead of the label's 30.
    UILanguageUtil::LanguageSetting longWords = layer;
    longWords._font_size = 24;
    const auto addLayer = [&](const char* name, engine::Vector3 position, int depth, engine::Color color) {
        eui::Label* label = AddLabel(twoLayers, name, position, 220, 60, 30);
        label->depth = depth;
        auto* util = label->gameObject()->AddComponent<UILanguageUtil>();
        UILanguageUtil::LanguageSetting base = layer;
        base._font_color = color;
        UILanguageUtil::LanguageSetting shrunk = longWords;
        shrunk._font_color = color;
        // SetAll comes first because it fills every language; called later it would undo the three
        // smaller settings.
        util->SetAll(base);
        util->ger = shrunk;
        util->rus = shrunk;
        util->spa = shrunk;
    };
    addLayer("lblShadow", engine::Vector3(0.0f, -3.0f, 0.0f), 6, engine::Color{0.45f, 0.2f, 0.0f, 1.0f});
    addLayer("lblTop", engine::Vector3::Zero(), 7, engine::Color::White());
    twoLayers->AddComponent<TweLabel>();
    eui::Button* noView =
        AddButton(root, "btnNoView", engine::Vector3(-200.0f, -440.0f, 0.0f), 200, 64, "lblTop");
    AddSprite(noView->gameObject(), "Check", engine::Vector3(-80.0f, 0.0f, 0.0f), 40, 40, 8)
        ->gameObject()
        ->SetActive(false);
    noView->gameObject()->SetActive(false);
    popup_template::AddShowHideTweens(root);
    return root;
}
