#include "ui/CommonPopup.h"

#include "core/Util.h"
#include "engine/io/AssetKey.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;

namespace {

// The value of an entry that names an asset, or the empty text when absent or not a plain key.
std::string AssetEntry(const PopupData& record, const char* key) {
    const auto it = record.add_info.find(key);
    if (it == record.add_info.end() || !engine::io::IsAssetKey(it->second)) return {};
    return it->second;
}

void SetShown(const engine::Ref<eui::Sprite>& sprite, const std::string& name) {
    if (!sprite) return;
    if (!name.empty()) sprite->SetSpriteName(name);
    sprite->gameObject()->SetActive(!name.empty());
}

}  // namespace

CommonPopup::ButtonTexts CommonPopup::ButtonTextsOf(const std::string& buttonType) {
    if (buttonType == PopupButtonType::Close) return {"", "Close"};
    if (buttonType == PopupButtonType::YESNO) return {"Yes", "No"};
    if (buttonType == PopupButtonType::CONFIRM) return {"Confirm", "Cancel"};
    if (buttonType == PopupButtonType::ACCEPT) return {"Accept", "Cancel"};
    if (buttonType == PopupButtonType::DELETE) return {"Delete", "Cancel"};
    if (buttonType == PopupButtonType::PERMISSION) return {"Allow", "Cancel"};
    if (buttonType == PopupButtonType::BUY) return {"Buy", "Cancel"};
    if (buttonType == PopupButtonType::Play) return {"Play", ""};
    if (buttonType == PopupButtonType::Detail) return {"Detail", ""};
    return {"OK", ""};
}

void CommonPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    frame = Part<PopupFrame>("frame");
    lblTitle = Part<eui::Label>("lblTitle");
    lblText = Part<eui::Label>("lblText");
    imgTitle = Part<eui::Sprite>("imgTitle");
    imgTitleDeco = Part<eui::Sprite>("imgTitleDeco");
    imgIcon = Part<eui::Sprite>("imgIcon");
    texContent = Part<eui::Texture>("texContent");
    BtnOk = Part<eui::Button>("BtnOk");
    BtnCancel = Part<eui::Button>("BtnCancel");
    BtnClose = Part<eui::Button>("BtnClose");
    lblOk = Part<eui::Label>("BtnOk/lblOk");
    lblCancel = Part<eui::Label>("BtnCancel/lblCancel");
    if (PopupFrame* f = frame.get()) f->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());

    CloseOnClick(BtnOk.get(), PopupButtonResult::OK);
    CloseOnClick(BtnCancel.get(), PopupButtonResult::CLOSE);
    CloseOnClick(BtnClose.get(), PopupButtonResult::CLOSE);
}

void CommonPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    if (!record) return;
    if (lblTitle) lblTitle->SetText(record->title);
    if (lblText) lblText->SetText(record->message);
    SetContent(*record);
    SetButtons(record->buttonType);
    _stayOnBackKey = record->actionType == PopupActionType::RESTART;
}

void CommonPopup::SetContent(const PopupData& record) {
    const std::string titleImage = AssetEntry(record, "title_image");
    SetShown(imgTitle, titleImage);
    if (lblTitle) lblTitle->gameObject()->SetActive(titleImage.empty());
    if (imgTitleDeco) imgTitleDeco->gameObject()->SetActive(!record.isOrangeDecoNoUse);
    if (PopupFrame* f = frame.get())
        f->SetCommonPopupBgSprite(record.isOrangeDecoNoUse ? CommonPopupBgType::CommonBg
                                                           : CommonPopupBgType::OrangeBg);
    SetShown(imgIcon, AssetEntry(record, "icon"));
    if (eui::Texture* texture = texContent.get()) {
        const std::string name = AssetEntry(record, "Texture");
        texture->SetTexture(name);
        texture->gameObject()->SetActive(!name.empty());
    }

    const std::string spineName = AssetEntry(record, "spine");
    if (engine::anim::SkeletonAnimation* old = _spine.get()) {
        engine::Destroy(old->gameObject());
        _spine = {};
    }
    if (!spineName.empty()) {
        engine::GameObject* object = engine::GameObject::Create("spine", gameObject());
        auto* animation = object->AddComponent<engine::anim::SkeletonAnimation>(spineName);
        animation->Initialize(true);
        const std::string aniName = AssetEntry(record, "spine_ani_name");
        if (!aniName.empty()) animation->state().SetAnimation(0, aniName, true);
        float offsetY = 0.0f;
        if (const auto it = record.add_info.find("spine_offset_y"); it != record.add_info.end())
            offsetY = Util::StringToFloat(it->second);
        object->SetLocalPosition(engine::Vector3(0.0f, offsetY, 0.0f));
        _spine = engine::Ref<engine::anim::SkeletonAnimation>(animation);
    }
}

void CommonPopup::SetButtons(const std::string& buttonType) {
    const ButtonTexts texts = ButtonTextsOf(buttonType);
    const bool ok = texts.ok[0] != '\0';
    const bool cancel = texts.cancel[0] != '\0';
    if (BtnOk) {
        BtnOk->gameObject()->SetActive(ok);
        BtnOk->gameObject()->SetLocalPosition(engine::Vector3(cancel ? -120.0f : 0.0f, -130.0f, 0.0f));
    }
    if (BtnCancel) {
        BtnCancel->gameObject()->SetActive(cancel);
        BtnCancel->gameObject()->SetLocalPosition(engine::Vector3(ok ? 120.0f : 0.0f, -130.0f, 0.0f));
    }
    if (lblOk) lblOk->SetText(texts.ok);
    if (lblCancel) lblCancel->SetText(texts.cancel);
}

void CommonPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (PopupFrame* f = frame.get()) f->SetEffect();
}

void CommonPopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    if (PopupFrame* f = frame.get()) f->SetUpsidePerEffect();
}

void CommonPopup::Hide() {
    if (PopupFrame* f = frame.get()) f->Hide();
    PopupView::Hide();
}

bool CommonPopup::CallAndoirdBackKey() {
    return !_stayOnBackKey;
}

engine::GameObject* CommonPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("CommonPopup", parent);
    root->AddComponent<CommonPopup>();
    engine::GameObject* frameObject = popup_template::AddFrame(root, 560, 420);
    frameObject->AddComponent<PopupFrame>();
    AddSprite(root, "imgTitleDeco", engine::Vector3(0.0f, 200.0f, 0.0f), 300, 60, 1);
    AddSprite(root, "imgTitle", engine::Vector3(0.0f, 160.0f, 0.0f), 300, 60, 2)
        ->gameObject()
        ->SetActive(false);
    AddLabel(root, "lblTitle", engine::Vector3(0.0f, 160.0f, 0.0f), 440, 50, 34);
    AddLabel(root, "lblText", engine::Vector3(0.0f, 20.0f, 0.0f), 480, 180, 26);
    AddSprite(root, "imgIcon", engine::Vector3(0.0f, 40.0f, 0.0f), 120, 120, 4)
        ->gameObject()
        ->SetActive(false);
    engine::GameObject* texture = engine::GameObject::Create("texContent", root);
    texture->AddComponent<eui::Texture>()->SetDimensions(400, 200);
    texture->SetActive(false);
    AddButton(root, "BtnOk", engine::Vector3(0.0f, -130.0f, 0.0f), 200, 80, "lblOk");
    AddButton(root, "BtnCancel", engine::Vector3(120.0f, -130.0f, 0.0f), 200, 80, "lblCancel");
    AddButton(root, "BtnClose", engine::Vector3(250.0f, 180.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
