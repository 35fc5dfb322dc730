/*
 * Builds and drives a popup with a title, an optional picture, a message and a choice of buttons.
 * Build creates the object tree, AutoSetting binds its parts by name and hooks up the clicks, and
 * SetData turns one PopupData record into calls to the setters, taking the optional settings from
 * add_info. Show fills in the localized button texts and starts the frame effect. A click plays a
 * sound and closes the popup with the result OK or CLOSE. A loaded skeletal animation outlasts
 * Hide and is destroyed when the hide action completes.
 */
#include "popups/MediumNoticePopup.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

namespace eui = engine::ui;

namespace {

// Accepts null, so SetButton also works on a layout that lacks one of the buttons.
void SetActive(const engine::Component* part, bool active) {
    if (part) part->gameObject()->SetActive(active);
}

// A missing entry and an empty one both come back as an empty string; callers treat either as not
// given.
std::string Text(const PopupData& record, const char* key) {
    const auto it = record.add_info.find(key);
    return it == record.add_info.end() ? std::string() : it->second;
}

// A value that is no asset name is logged and emptied, so SetData handles it like an absent entry,
// also when it picks the default message height.
std::string AssetText(const PopupData& record, const char* key) {
    std::string value = Text(record, key);
    if (!value.empty() && !engine::io::IsAssetKey(value)) {
        engine::Log::Warning("medium notice: ignored \"", key, "\": not an asset name");
        value.clear();
    }
    return value;
}

// A number entry: the default when absent; a value that is no number also reads as the default.
float Number(const PopupData& record, const char* key, float fallback) {
    const auto it = record.add_info.find(key);
    if (it == record.add_info.end()) return fallback;
    const std::optional<float> value = popup_template::ParseDecimal(it->second);
    if (!value) engine::Log::Warning("medium notice: \"", key, "\" is not a number: \"", it->second, "\"");
    return value.value_or(fallback);
}

}  // namespace

// The names looked up here must match those Build gives to the children; a renamed child would
// leave its reference unbound.
void MediumNoticePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    popupFrame = Part<PopupFrame>("frame");
    tweLblTitle = Part<eui::Label>("title");
    imgIcon = Part<eui::Sprite>("imgIcon");
    textureIcon = Part<eui::Texture>("textureIcon");
    pnlSpine = Part<eui::Panel>("pnlSpine");
    lblMessage = Part<eui::Label>("lblMessage");
    btnClose = Part<eui::Button>("btnClose");
    btnOk = Part<eui::Button>("btnOk");
    btnYes = Part<eui::Button>("btnYes");
    btnNo = Part<eui::Button>("btnNo");
    if (PopupFrame* f = popupFrame.get()) f->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
    AddButtonAction(btnOk.get(), this, &MediumNoticePopup::OnClickOk);
    AddButtonAction(btnYes.get(), this, &MediumNoticePopup::OnClickYes);
    // The no button shares its handler with btnClose, so both end in the same result.
    AddButtonAction(btnNo.get(), this, &MediumNoticePopup::OnClickClose);
    AddButtonAction(btnClose.get(), this, &MediumNoticePopup::OnClickClose);
}

void MediumNoticePopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    // With a null record only the base class is told; the parts keep what they showed before.
    if (!record) return;
    const PopupData& data = *record;
    const std::string icon = AssetText(data, "icon");
    const std::string texture = AssetText(data, "Texture");
    const std::string spine = AssetText(data, "spine");
    const float imageY = Number(data, "imageY", _defineImageY);
    // The default height depends on the picture: with an icon or a spine the message sits at -15,
    // with a texture alone or no picture at -140. A "messageY" of "20" overrides both and gives
    // 20. The test uses the checked names, so a rejected icon does not move the message.
    const float messageY =
        Number(data, "messageY", !icon.empty() || !spine.empty() ? _defineMessageY : _defineImageMessageY);
    SetTitle(data.title, Text(data, "title_image"));
    SetIcon(icon, imageY);
    SetTexture(texture, imageY);
    SetSpine(spine, AssetText(data, "spine_ani_name"), Number(data, "spine_offset_y", 0.0f),
             Number(data, "spine_scale", 1.0f));
    SetMessage(data.message, messageY);
    SetButton(data.buttonType);
}

void MediumNoticePopup::SetTitle(const std::string& title, const std::string& titleImage) {
    // A title image replaces the title text: title "Event" with a "title_image" entry hides the
    // label and empties it, and without that entry the label shows "Event".
    const bool shown = !title.empty() && titleImage.empty();
    if (eui::Label* label = tweLblTitle.get()) {
        label->SetText(shown ? title : std::string());
        label->gameObject()->SetActive(shown);
    }
}

void MediumNoticePopup::SetIcon(const std::string& name, float y) {
    eui::Sprite* icon = imgIcon.get();
    if (!icon) return;
    icon->gameObject()->SetActive(!name.empty());
    // An empty name only hides the sprite. Its old sprite name and position stay until the next
    // non-empty name replaces both.
    if (name.empty()) return;
    icon->SetSpriteName(name);
    icon->gameObject()->SetLocalPosition(engine::Vector3(0.0f, y, 0.0f));
}

void MediumNoticePopup::SetTexture(const std::string& name, float y) {
    eui::Texture* texture = textureIcon.get();
    if (!texture) return;
    // The object is switched on before the picture is set, and an empty name leaves it off with
    // its former picture.
    texture->gameObject()->SetActive(!name.empty());
    if (name.empty()) return;
    texture->SetTexture(name);
    texture->gameObject()->SetLocalPosition(engine::Vector3(0.0f, y, 0.0f));
}

void MediumNoticePopup::SetSpine(const std::string& asset, const std::string& aniName, float offsetY,
                                 float scale) {
    if (asset.empty()) return;
    // The former object goes at once rather than through Destroy, so old and new never stand side
    // by side. The reference is cleared before loading, so a failed load leaves none to the
    // destroyed object.
    if (engine::GameObject* old = _spine.get()) engine::DestroyImmediate(old);
    _spine = {};
    // The loader is a replaceable service and may be unset; that case ends in the same warning and
    // early return as a load that yields null.
    const auto& load = PopupFrame::services().loadSpineObject;
    engine::GameObject* object = load ? load(asset, gameObject()) : nullptr;
    if (!object) {
        engine::Log::Warning("medium notice: no skeletal animation \"", asset, "\"");
        return;
    }
    _spine = engine::Ref<engine::GameObject>(object);
    object->SetLocalPosition(engine::Vector3(0.0f, offsetY, 0.0f));
    object->SetLocalScale(engine::Vector3(scale, scale, scale));
    // One above the popup's highest sorting order, so that the animation is drawn over the popup's
    // own parts.
    RenderQueueModifier::SetSortingOrder(object, GetHighSortingOrder() + 1);
    if (auto* animation = object->GetComponent<engine::anim::SkeletonAnimation>()) {
        // A given name wins and loops. Otherwise "start" plays once with "idle" queued behind it
        // on the same track, or "idle" loops alone if there is no "start". With none of these no
        // animation is set here.
        if (!aniName.empty()) {
            animation->state().SetAnimation(0, aniName, true);
        } else if (animation->HasAnimation("start")) {
            animation->state().SetAnimation(0, "start", false);
            animation->state().AddAnimation(0, "idle", true, 0.0f);
        } else if (animation->HasAnimation("idle")) {
            animation->state().SetAnimation(0, "idle", true);
        }
    }
}

void MediumNoticePopup::SetMessage(const std::string& text, float y) {
    // Unlike the title, the message label is not hidden for an empty text.
    if (eui::Label* label = lblMessage.get()) {
        label->SetText(text);
        label->gameObject()->SetLocalPosition(engine::Vector3(0.0f, y, 0.0f));
    }
}

void MediumNoticePopup::SetButton(const std::string& buttonType) {
    // All three main buttons go off first, so each branch only has to switch on its own and
    // nothing remains from an earlier record's layout.
    SetActive(btnOk.get(), false);
    SetActive(btnYes.get(), false);
    SetActive(btnNo.get(), false);
    if (buttonType == PopupButtonType::NONE) {
        // NONE still offers the OK button; unlike CONFIRM it leaves btnClose alone.
        SetActive(btnOk.get(), true);
    } else if (buttonType == PopupButtonType::CONFIRM) {
        SetActive(btnOk.get(), true);
        // CONFIRM takes the close button away, so OK is the one button left to press.
        SetActive(btnClose.get(), false);
    } else if (buttonType == PopupButtonType::YESNO) {
        SetActive(btnYes.get(), true);
        SetActive(btnNo.get(), true);
    } else {
        // An unknown type is not fatal: the popup still opens, with the three main buttons hidden.
        engine::Log::Warning("medium notice: unknown button type \"", buttonType, "\"; no main button");
    }
}

void MediumNoticePopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    // Each pair is a child path and a text id. The lookup runs at every Show, and a label that is
    // not found is skipped.
    for (const auto& [path, textId] : {std::pair{"btnOk/Label", "2303"}, std::pair{"btnYes/Label", "2301"},
                                       std::pair{"btnNo/Label", "2302"}})
        if (auto label = Part<eui::Label>(path)) label->SetText(LocalizedString::GetString(textId));
    if (PopupFrame* f = popupFrame.get()) f->SetEffect();
}

void MediumNoticePopup::Hide() {
    if (PopupFrame* f = popupFrame.get()) f->Hide();
    PopupView::Hide();
}

void MediumNoticePopup::OnCompleteHideAction() {
    // Done here rather than in Hide, so the animation stays on the popup while it is closing.
    // Clearing the reference keeps the next SetSpine from destroying the same object again.
    if (engine::GameObject* spine = _spine.get()) engine::Destroy(spine);
    _spine = {};
    if (eui::Panel* panel = pnlSpine.get())
        for (const std::unique_ptr<engine::GameObject>& child : panel->gameObject()->children())
            engine::Destroy(child.get());
    PopupView::OnCompleteHideAction();
}

void MediumNoticePopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close(PopupButtonResult::OK);
}

// Yes is reported as OK, so whoever opened the popup handles CONFIRM and YESNO alike.
void MediumNoticePopup::OnClickYes() {
    OnClickOk();
}

// Serves both the no button and the close button; the result CLOSE does not tell which one was
// pressed.
void MediumNoticePopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close(PopupButtonResult::CLOSE);
}

// Creates the tree only. The click handlers are attached and the references bound when AutoSetting
// runs.
engine::GameObject* MediumNoticePopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot("MediumNoticePopup", parent);
    root->AddComponent<MediumNoticePopup>();
    popup_template::AddFrame(root, 600, 640)->AddComponent<PopupFrame>();
    engine::GameObject* title = engine::GameObject::Create("title", root);
    title->SetLocalPosition(engine::Vector3(0.0f, 270.0f, 0.0f));
    auto* titleLabel = title->AddComponent<eui::Label>();
    titleLabel->SetDimensions(480, 56);
    titleLabel->SetFontSize(34);
    titleLabel->alignment = eui::Label::Alignment::Center;
    titleLabel->depth = 5;
    // The icon, like the texture below, starts hidden and appears only when its setter receives a
    // name.
    popup_template::AddSprite(root, "imgIcon", engine::Vector3(0.0f, _defineImageY, 0.0f), 200, 200, 4)
        ->gameObject()
        ->SetActive(false);
    engine::GameObject* texture = engine::GameObject::Create("textureIcon", root);
    texture->AddComponent<eui::Texture>()->SetDimensions(480, 260);
    texture->SetLocalPosition(engine::Vector3(0.0f, _defineImageY, 0.0f));
    texture->SetActive(false);
    engine::GameObject* spinePanel = engine::GameObject::Create("pnlSpine", root);
    spinePanel->AddComponent<eui::Panel>();
    AddLabel(root, "lblMessage", engine::Vector3(0.0f, _defineImageMessageY, 0.0f), 500, 160, 26);
    // The OK button takes the middle of the row where yes and no stand. Those two are 240 apart
    // and 200 wide, which leaves a gap of 40, so OK would overlap both; SetButton never shows it
    // together with them.
    AddButton(root, "btnOk", engine::Vector3(0.0f, -250.0f, 0.0f), 220, 80, "Label");
    AddButton(root, "btnYes", engine::Vector3(-120.0f, -250.0f, 0.0f), 200, 80, "Label");
    AddButton(root, "btnNo", engine::Vector3(120.0f, -250.0f, 0.0f), 200, 80, "Label");
    AddButton(root, "btnClose", engine::Vector3(270.0f, 290.0f, 0.0f), 64, 64, nullptr);
    // SetButton decides which of these appear, so none is visible before a record arrives.
    for (const char* name : {"btnOk", "btnYes", "btnNo"})
        root->Find(name)->SetActive(false);
    popup_template::AddShowHideTweens(root);
    return root;
}
