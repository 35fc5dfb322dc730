/*
 * Turns a popup record into a dialog with a frame, title, icon, message, skeletal animation,
 * effect and buttons. AutoSetting binds the widgets by path; SetData then resets the per-record
 * fields, reads the record's extra entries and lays out texts and buttons, and Show adds the
 * animation and effect named there. The click handlers end in Close with OK or CLOSE, some at once
 * and some after a short delay. Hide destroys the animation, OnDisable the effect. Build makes the
 * template whose child names the paths in AutoSetting must match.
 */
#include "ui/CommonPopup.h"

#include "core/LocalData.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"
#include "fx/SoundManager.h"
#include "popups/NoticePopupNoviewData.h"
#include "shop/PiggyBankData.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

namespace eui = engine::ui;

namespace {

// How long the check mark stays in sight between a click on the agree or no-view button and the
// close.
constexpr float kDelayedHideSeconds = 0.5f;

// Null means the entry is absent, which is not the same as an empty text. The pointer leads into
// the record's own map, so use it only while the record lives.
const std::string* Entry(const PopupData& record, const char* key) {
    const auto it = record.add_info.find(key);
    return it == record.add_info.end() ? nullptr : &it->second;
}

// The value of an entry that names an asset, or the empty text when absent or not a plain key.
std::string AssetEntry(const PopupData& record, const char* key) {
    const std::string* value = Entry(record, key);
    if (!value || value->empty()) return {};
    // The warning names the entry but not its value; the caller then goes on as if the entry were
    // absent.
    if (!engine::io::IsAssetKey(*value)) {
        engine::Log::Warning("common popup: ignored \"", key, "\": not an asset name");
        return {};
    }
    return *value;
}

// A decimal entry (a point as separator); text that is no number reads as the default.
float NumberEntry(const PopupData& record, const char* key, float fallback) {
    const std::string* value = Entry(record, key);
    if (!value) return fallback;
    const std::optional<float> number = popup_template::ParseDecimal(*value);
    // An absent entry gives the fallback silently, unreadable text gives it with a warning.
    if (!number) engine::Log::Warning("common popup: \"", key, "\" is not a number: \"", *value, "\"");
    return number.value_or(fallback);
}

// Accepts null, so callers can pass parts that a template may lack. It switches the whole object,
// children included.
void SetActive(const engine::Component* part, bool active) {
    if (part) part->gameObject()->SetActive(active);
}

void ClickSound() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
}

}  // namespace

// Maps a button type to its layout; the values stand in the order known, yesNo, accept, okText,
// action, close. ACCEPT, for example, shows btnAccept with text "6009" and hides btnClose.
// SetButton reads okText and action only where its branch needs them: for YESNO it uses neither,
// and for ACCEPT it binds OnClickAgree without looking at action.
CommonPopup::ButtonLayout CommonPopup::ButtonLayoutOf(const std::string& buttonType) {
    using T = PopupButtonType;
    if (buttonType == T::NONE) return {true, false, false, "2305", MainAction::Close, CloseButton::Unchanged};
    if (buttonType == T::CONFIRM) return {true, false, false, "2303", MainAction::Ok, CloseButton::Hidden};
    if (buttonType == T::BUY) return {true, false, false, "523", MainAction::Ok, CloseButton::Shown};
    if (buttonType == T::YESNO) return {true, true, false, "2301", MainAction::Ok, CloseButton::Unchanged};
    if (buttonType == T::Close)
        return {true, false, false, "2305", MainAction::Close, CloseButton::Unchanged};
    if (buttonType == T::Detail) return {true, false, false, "1501", MainAction::Ok, CloseButton::Unchanged};
    if (buttonType == T::OK) return {true, false, false, "2303", MainAction::Ok, CloseButton::Hidden};
    if (buttonType == T::Play) return {true, false, false, "2306", MainAction::Ok, CloseButton::Unchanged};
    if (buttonType == T::ACCEPT) return {true, false, true, "6009", MainAction::Agree, CloseButton::Hidden};
    // The default layout stands for an unknown type: SetButton logs it and stops before showing a
    // main button.
    return {};
}

void CommonPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    // The paths repeat the child names given in Build, odd spellings such as "titile" included, so
    // rename a child in both places or in neither.
    popupFrame = Part<PopupFrame>("frame");
    panelEtc = Part<eui::Panel>("panelEtc");
    lblEtc = Part<eui::Label>("panelEtc/Label");
    _title = Part<eui::Label>("titile");
    iconTitle = Part<eui::Sprite>("titile/iconTitle");
    imgIcon = Part<eui::Sprite>("imgIcon");
    texContent = Part<eui::Texture>("texContent");
    lblText = Part<eui::Label>("lblText");
    btnClose = Part<eui::Button>("btnClose");
    btnOk = Part<eui::Button>("btnOk");
    btnYes = Part<eui::Button>("btnYes");
    btnNo = Part<eui::Button>("btnNo");
    btnAgree = Part<eui::Button>("btnAccept");
    btnNoview = Part<eui::Button>("btnNoView");
    imgCheck = Part<eui::Sprite>("btnAccept/Check");
    imgCheck_NoView = Part<eui::Sprite>("btnNoView/CheckBg/Check");
    lblNoview = Part<eui::Label>("btnNoView/lblTop");
    tweLblOkTitle = Part<eui::Label>("btnOk/Label");
    tweLblYesTitle = Part<eui::Label>("btnYes/Label");
    tweLblNoTitle = Part<eui::Label>("btnNo/Label");
    tweLblAgree = Part<eui::Label>("btnAccept/Label");
    if (PopupFrame* f = popupFrame.get()) f->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    // The close button gets its click once, here; SetButton later changes only whether it is
    // shown.
    BindMain(btnClose.get(), &CommonPopup::OnClickClose);
}

// Replaces the earlier clicks instead of adding to them, so a button laid out for several records
// in turn still runs one action per click.
void CommonPopup::BindMain(eui::Button* button, void (CommonPopup::*action)()) {
    SetButtonAction(button, this, action);
}

void CommonPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    // The view may take one record after another. Names and offsets are overwritten below in any
    // case, but _titleImage, isNoviewBtn and panelEtc are only ever switched on there, so without
    // this reset they would carry over from the last record. Clearing _closing makes the agree and
    // no-view buttons respond again.
    _titleImage.clear();
    _iconName.clear();
    _spineName.clear();
    _spineAniName.clear();
    _spineOffsetY = 0.0f;
    _spineScale = 1.0f;
    effectName.clear();
    effect_offsetY = 0.0f;
    lbltext_offsety = 0.0f;
    isNoviewBtn = false;
    _closing = false;
    SetActive(panelEtc.get(), false);
    // With a null record the fields keep the defaults just set, and the title, message and buttons
    // are not laid out anew.
    if (!record) return;
    const PopupData& data = *record;

    // SetTitle only asks whether this text is empty, so it is taken as it comes, without the asset
    // name check.
    if (const std::string* image = Entry(data, "title_image")) _titleImage = *image;
    _iconName = AssetEntry(data, "icon");
    _spineName = AssetEntry(data, "spine");
    _spineAniName = AssetEntry(data, "spine_ani_name");
    _spineOffsetY = NumberEntry(data, "spine_offset_y", 0.0f);
    _spineScale = NumberEntry(data, "spine_scale", 1.0f);
    lbltext_offsety = NumberEntry(data, "lbltext_offset_y", 0.0f);
    effectName = AssetEntry(data, "effect_name");
    effect_offsetY = NumberEntry(data, "effect_offset_y", 0.0f);

    // The extra panel appears only when the piggy bank data has an added reward and the entry says
    // "complete". If the reward lacks "reward_time_0", the panel still shows, with an empty text.
    if (const std::string* piggy = Entry(data, "piggy_popup")) {
        const PiggyBankData* bank = LocalData::_piggyBankData.get();
        const std::map<std::string, std::string>* extra = bank ? bank->GetAddReward() : nullptr;
        if (extra && *piggy == "complete") {
            SetActive(panelEtc.get(), true);
            const auto time = extra->find("reward_time_0");
            if (eui::Label* label = lblEtc.get()) label->SetText(time == extra->end() ? "" : time->second);
        }
    }
    if (const std::string* way = Entry(data, "NOTI_WAY"); way && *way == "AlwaysCheck") isNoviewBtn = true;

    // The layout calls follow the reading of the entries because they depend on it: SetTitle on
    // _titleImage, SetIcon on _iconName, SetMessage on the icon, animation and offsets, and
    // SetButton on isNoviewBtn.
    SetTitle(data);
    SetIcon();
    SetActive(iconTitle.get(), !data.isOrangeDecoNoUse);
    if (eui::Texture* texture = texContent.get()) {
        const std::string name = AssetEntry(data, "Texture");
        texture->SetTexture(name);
        texture->gameObject()->SetActive(!name.empty());
    }
    SetMessage(data);
    SetButton(data.buttonType);
    // Kept for CallAndoirdBackKey, which has no other look at the record's action type.
    _stayOnBackKey = data.actionType == PopupActionType::RESTART;
}

void CommonPopup::SetTitle(const PopupData& record) {
    // A title image takes the place of the text: a record with both a title and "title_image" gets
    // an empty, disabled label.
    const bool shown = !record.title.empty() && _titleImage.empty();
    if (eui::Label* title = _title.get()) {
        title->SetText(shown ? record.title : std::string());
        // The title decoration is a child of the title object: keep the object and hide the text.
        title->SetEnabled(shown);
    }
}

void CommonPopup::SetIcon() {
    if (eui::Sprite* icon = imgIcon.get()) {
        if (!_iconName.empty()) {
            // The name comes first, since MakePixelPerfect takes the size from the sprite now set;
            // the size given in Build does not last.
            icon->SetSpriteName(_iconName);
            icon->MakePixelPerfect();
        }
        icon->gameObject()->SetActive(!_iconName.empty());
    }
}

void CommonPopup::SetMessage(const PopupData& record) {
    eui::Label* label = lblText.get();
    if (!label) return;
    label->SetText(record.message);
    // Picks the message height. An explicit offset wins, and 0 counts as none. Otherwise the text
    // moves down to make room for an icon or animation, or up when it stands alone: with
    // "spine_offset_y" at 20 and an animation it lands at -25, and with no entries at all at 40.
    float y = 0.0f;
    if (lbltext_offsety != 0.0f) {
        y = lbltext_offsety;
    } else if (!_iconName.empty() || !_spineName.empty()) {
        y = _spineOffsetY - 45.0f;
    } else {
        y = _spineOffsetY + 40.0f;
    }
    label->gameObject()->SetLocalPosition(engine::Vector3(0.0f, y, 0.0f));
}

void CommonPopup::SetButton(const std::string& buttonType) {
    // Everything goes off first, because the last record may have used another button type; the
    // code below switches on only what this one needs.
    for (const engine::Ref<eui::Button>* button : {&btnOk, &btnYes, &btnNo, &btnAgree, &btnNoview})
        SetActive(button->get(), false);
    SetActive(imgCheck.get(), false);
    SetActive(imgCheck_NoView.get(), false);
    if (PopupFrame* f = popupFrame.get()) f->SetCommonPopupBgSprite(CommonPopupBgType::OrangeBg);
    // The no-view button is independent of the button type. It is handled before the layout check,
    // so even an unknown type keeps it.
    if (isNoviewBtn && btnNoview) {
        SetActive(btnNoview.get(), true);
        BindMain(btnNoview.get(), &CommonPopup::OnClickNoView);
    }

    const ButtonLayout layout = ButtonLayoutOf(buttonType);
    if (!layout.known) {
        engine::Log::Warning("common popup: unknown button type \"", buttonType, "\"; no main button");
        return;
    }
    if (layout.yesNo) {
        SetActive(btnYes.get(), true);
        SetActive(btnNo.get(), true);
        if (eui::Label* label = tweLblYesTitle.get()) label->SetText(LocalizedString::GetString("2301"));
        if (eui::Label* label = tweLblNoTitle.get()) label->SetText(LocalizedString::GetString("2302"));
        BindMain(btnYes.get(), &CommonPopup::OnClickYes);
        // No and the close button share one handler, so the caller gets CLOSE from both.
        BindMain(btnNo.get(), &CommonPopup::OnClickClose);
    } else if (layout.accept) {
        SetActive(btnAgree.get(), true);
        if (eui::Label* label = tweLblAgree.get()) label->SetText(LocalizedString::GetString(layout.okText));
        BindMain(btnAgree.get(), &CommonPopup::OnClickAgree);
        // Replaces the orange background set at the top of this method, which the other types
        // keep.
        if (PopupFrame* f = popupFrame.get()) f->SetCommonPopupBgSprite(CommonPopupBgType::CommonBg);
    } else {
        SetActive(btnOk.get(), true);
        if (eui::Label* label = tweLblOkTitle.get())
            label->SetText(LocalizedString::GetString(layout.okText));
        BindMain(btnOk.get(),
                 layout.action == MainAction::Close ? &CommonPopup::OnClickClose : &CommonPopup::OnClickOk);
    }
    // Unchanged leaves btnClose as the template or the previous record had it; Build leaves it
    // active.
    if (layout.close != CloseButton::Unchanged) SetActive(btnClose.get(), layout.close == CloseButton::Shown);
}

void CommonPopup::OnClickOk() {
    ClickSound();
    Close(PopupButtonResult::OK);
}

void CommonPopup::OnClickYes() {
    ClickSound();
    Close(PopupButtonResult::OK);
}

void CommonPopup::OnClickClose() {
    ClickSound();
    Close(PopupButtonResult::CLOSE);
}

void CommonPopup::OnClickAgree() {
    // Ignores further clicks during the half second before the close. The flag is shared with
    // OnClickNoView, so whichever of the two is clicked first decides the result; SetData clears
    // it.
    if (_closing) return;
    _closing = true;
    ClickSound();
    SetActive(imgCheck.get(), true);
    Invoke(kDelayedHideSeconds, [this] { HidePanelAccept(); });
}

void CommonPopup::OnClickNoView() {
    if (_closing) return;
    _closing = true;
    ClickSound();
    SetActive(imgCheck_NoView.get(), true);
    // The choice is stored at the click, before the delay, so it does not depend on the later
    // close.
    const std::shared_ptr<PopupData> shown = record();
    // Decided: without a key there is nothing to remember; the popup closes as "CLOSE".
    NoticePopupNoviewData::RememberNoView(shown ? Entry(*shown, "NOTI_KEY") : nullptr, "common popup");
    Invoke(kDelayedHideSeconds, [this] { HidePanelNoView(); });
}

// Declining further notices counts as closing, not as agreeing, hence CLOSE here and OK in
// HidePanelAccept.
void CommonPopup::HidePanelNoView() {
    Close(PopupButtonResult::CLOSE);
}

void CommonPopup::HidePanelAccept() {
    Close(PopupButtonResult::OK);
}

void CommonPopup::Show(const VIEW_OPTIONS& showOptions) {
    // The base class goes first, so SetSpine and SetEffect below read the sorting orders that hold
    // once the view is shown.
    PopupView::Show(showOptions);
    if (PopupFrame* f = popupFrame.get()) f->SetEffect();
    if (eui::Label* label = lblNoview.get()) label->SetText(LocalizedString::GetString("1502"));
    SetSpine();
    SetEffect();
}

void CommonPopup::SetSpine() {
    if (_spineName.empty()) return;
    // A second Show without a Hide between would otherwise leave two animations on the popup; the
    // old one goes before the new one is loaded.
    if (engine::GameObject* old = _spine.get()) engine::DestroyImmediate(old);
    _spine = {};
    // The loader is an optional service: when it is not set, the result is the same as for an
    // unknown name, a warning and a popup without animation.
    engine::GameObject* object = PopupFrame::services().loadSpineObject
                                     ? PopupFrame::services().loadSpineObject(_spineName, gameObject())
                                     : nullptr;
    if (!object) {
        engine::Log::Warning("common popup: no skeletal animation \"", _spineName, "\"");
        return;
    }
    _spine = engine::Ref<engine::GameObject>(object);
    object->SetLocalPosition(engine::Vector3(0.0f, _spineOffsetY, 0.0f));
    object->SetLocalScale(engine::Vector3(_spineScale, _spineScale, _spineScale));
    // The animation goes one step above the highest order in use and panelEtc one above that, so
    // its text stays readable in front. With a highest order of 10 they get 11 and 12.
    const int order = GetHighSortingOrder() + 1;
    RenderQueueModifier::SetSortingOrder(object, order);
    if (auto* animation = object->GetComponent<engine::anim::SkeletonAnimation>()) {
        // A name from the record wins and loops. Without one, "start" plays once with a looping
        // "idle" queued behind it, or "idle" loops alone; with neither, no animation is set.
        if (!_spineAniName.empty()) {
            animation->state().SetAnimation(0, _spineAniName, true);
        } else if (animation->HasAnimation("start")) {
            animation->state().SetAnimation(0, "start", false);
            animation->state().AddAnimation(0, "idle", true, 0.0f);
        } else if (animation->HasAnimation("idle")) {
            animation->state().SetAnimation(0, "idle", true);
        }
    }
    if (eui::Panel* panel = panelEtc.get()) panel->sortingOrder = order + 1;
}

void CommonPopup::SetEffect() {
    // An effect that is still alive is kept, so showing again does not stack a second one.
    // OnDisable empties the handle, and the next Show can then load anew.
    if (effectName.empty() || _buyItemEffect) return;
    engine::GameObject* effect = PopupFrame::services().loadEffectObject
                                     ? PopupFrame::services().loadEffectObject(effectName, gameObject())
                                     : nullptr;
    if (!effect) {
        engine::Log::Warning("common popup: no effect \"", effectName, "\"");
        return;
    }
    effect->SetLocalPosition(engine::Vector3(0.0f, effect_offsetY, 0.0f));
    PopupFrame* f = popupFrame.get();
    // The effect is placed in front of the frame's background; without a frame or root panel it
    // falls back to null and order 0.
    RenderQueueModifier::AddToObject(effect, f ? f->imgBg.get() : nullptr,
                                     RenderQueueModifier::RenderType::FRONT,
                                     rootPanel ? rootPanel->sortingOrder : 0);
    _buyItemEffect = engine::Ref<engine::GameObject>(effect);
}

void CommonPopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    if (PopupFrame* f = popupFrame.get()) f->SetUpsidePerEffect();
}

void CommonPopup::Hide() {
    if (PopupFrame* f = popupFrame.get()) f->Hide();
    if (engine::GameObject* spine = _spine.get()) engine::Destroy(spine);
    // Emptying the handle at once means a following SetSpine finds nothing to destroy and simply
    // loads a new animation.
    _spine = {};
    PopupView::Hide();
}

void CommonPopup::OnDisable() {
    if (engine::GameObject* effect = _buyItemEffect.get()) engine::Destroy(effect);
    _buyItemEffect = {};
}

// False for a RESTART record, true for other action types.
bool CommonPopup::CallAndoirdBackKey() {
    return !_stayOnBackKey;
}

engine::GameObject* CommonPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("CommonPopup", parent);
    root->AddComponent<CommonPopup>();
    popup_template::AddFrame(root, 560, 420)->AddComponent<PopupFrame>();
    engine::GameObject* etc = engine::GameObject::Create("panelEtc", root);
    etc->AddComponent<eui::Panel>();
    etc->SetLocalPosition(engine::Vector3(0.0f, -60.0f, 0.0f));
    AddLabel(etc, "Label", engine::Vector3::Zero(), 300, 40, 24);
    etc->SetActive(false);
    eui::Label* title = AddLabel(root, "titile", engine::Vector3(0.0f, 170.0f, 0.0f), 440, 50, 34);
    AddSprite(title->gameObject(), "iconTitle", engine::Vector3(0.0f, 30.0f, 0.0f), 300, 60, 1);
    AddSprite(root, "imgIcon", engine::Vector3(0.0f, 50.0f, 0.0f), 120, 120, 4)
        ->gameObject()
        ->SetActive(false);
    engine::GameObject* texture = engine::GameObject::Create("texContent", root);
    texture->AddComponent<eui::Texture>()->SetDimensions(400, 200);
    texture->SetActive(false);
    AddLabel(root, "lblText", engine::Vector3(0.0f, 40.0f, 0.0f), 480, 160, 26);
    AddButton(root, "btnClose", engine::Vector3(250.0f, 180.0f, 0.0f), 64, 64, nullptr);
    // btnOk and btnAccept share one spot because SetButton never shows both. btnYes and btnNo lie
    // 240 apart at width 200, which leaves a gap of 40.
    AddButton(root, "btnOk", engine::Vector3(0.0f, -140.0f, 0.0f), 220, 80, "Label");
    AddButton(root, "btnYes", engine::Vector3(-120.0f, -140.0f, 0.0f), 200, 80, "Label");
    AddButton(root, "btnNo", engine::Vector3(120.0f, -140.0f, 0.0f), 200, 80, "Label");
    eui::Button* accept =
        AddButton(root, "btnAccept", engine::Vector3(0.0f, -140.0f, 0.0f), 220, 80, "Label");
    AddSprite(accept->gameObject(), "Check", engine::Vector3(-80.0f, 0.0f, 0.0f), 40, 40, 6);
    eui::Button* noView =
        AddButton(root, "btnNoView", engine::Vector3(-150.0f, -225.0f, 0.0f), 240, 50, nullptr);
    engine::GameObject* checkBg =
        AddSprite(noView->gameObject(), "CheckBg", engine::Vector3(-100.0f, 0.0f, 0.0f), 40, 40, 5)
            ->gameObject();
    AddSprite(checkBg, "Check", engine::Vector3::Zero(), 36, 36, 6);
    AddLabel(noView->gameObject(), "lblTop", engine::Vector3(20.0f, 0.0f, 0.0f), 180, 40, 22);
    // These buttons start hidden and wait for SetButton; btnClose is left out of the list and so
    // starts visible.
    for (const char* name : {"btnOk", "btnYes", "btnNo", "btnAccept", "btnNoView"})
        root->Find(name)->SetActive(false);
    popup_template::AddShowHideTweens(root);
    return root;
}
