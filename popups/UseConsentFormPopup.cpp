/*
 * Builds the consent popup's object tree, binds its parts by path and runs the action its caller
 * hands over. BuildTemplate names the children that AutoSetting later looks up, so the paths in
 * the two must agree. SetButtonType stores the action and picks the visible buttons; the click
 * handlers then run the stored action, directly for Yes and through a delayed call for agree. The
 * bound parts are tested before use, so a missing child only leaves its own step undone.
 */
#include "popups/UseConsentFormPopup.h"

#include "engine/scene/World.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace {

// Finds the label by path on each call, since the button captions have no field of their own. A
// missing object or label changes nothing.
void SetLabel(engine::GameObject* root, const char* path, const std::string& text) {
    if (engine::GameObject* object = root->Find(path))
        if (auto* label = object->GetComponent<engine::ui::Label>()) label->SetText(text);
}

// Gives an empty reference when the object or its component is missing, so AutoSetting can bind
// every part without checking each one.
template <class T>
engine::Ref<T> PartAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

template <class W>
void SetShown(const engine::Ref<W>& widget, bool shown) {
    if (W* w = widget.get()) w->gameObject()->SetActive(shown);
}

}  // namespace

engine::GameObject* UseConsentFormPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<UseConsentFormPopup>();
    popup_template::AddFrame(root, 560, 480)->AddComponent<PopupFrame>();
    popup_template::AddLabel(root, "lblTitle", engine::Vector3(0.0f, 190.0f, 0.0f), 440, 50, 34);
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, 30.0f, 0.0f), 480, 220, 26);
    // The button's object is kept because the check mark must become its child; that is what makes
    // the path "btnAccept/Check" resolve in AutoSetting.
    engine::GameObject* accept =
        popup_template::AddButton(root, "btnAccept", engine::Vector3(0.0f, -170.0f, 0.0f), 240, 80,
                                  "lblAccept")
            ->gameObject();
    // The tick starts inactive and is turned on by OnClickAgree.
    popup_template::AddSprite(accept, "Check", engine::Vector3(-90.0f, 0.0f, 0.0f), 44, 44, 4)
        ->gameObject()
        ->SetActive(false);
    // Yes and No share the row y = -170 with the agree button, which sits between them at x = 0,
    // so SetButtonType shows either the pair or the single button.
    popup_template::AddButton(root, "btnYes", engine::Vector3(-120.0f, -170.0f, 0.0f), 200, 80, "lblYes");
    popup_template::AddButton(root, "btnNo", engine::Vector3(120.0f, -170.0f, 0.0f), 200, 80, "lblNo");
    popup_template::AddShowHideTweens(root);
    return root;
}

void UseConsentFormPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    // OnClickAgree passes this value to UIManager to have the popup hidden.
    viewType = UI_VIEW::UseConsentFormPopup;
    engine::GameObject* root = gameObject();
    popupFrame = PartAt<PopupFrame>(root, "frame");
    lblTitle = PartAt<engine::ui::Label>(root, "lblTitle");
    lblText = PartAt<engine::ui::Label>(root, "lblText");
    imgCheck = PartAt<engine::ui::Sprite>(root, "btnAccept/Check");
    btnAccept =
        engine::Ref<engine::ui::Button>(BindButton(this, "btnAccept", &UseConsentFormPopup::OnClickAgree));
    btnYes = engine::Ref<engine::ui::Button>(BindButton(this, "btnYes", &UseConsentFormPopup::OnClickYes));
    btnNo = engine::Ref<engine::ui::Button>(BindButton(this, "btnNo", &UseConsentFormPopup::OnClickNo));
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
}

void UseConsentFormPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    SetLabel(gameObject(), "btnYes/lblYes", LocalizedString::GetString("6017"));
    SetLabel(gameObject(), "btnNo/lblNo", LocalizedString::GetString("6016"));
}

void UseConsentFormPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

void UseConsentFormPopup::SetTitle() {
    if (engine::ui::Label* title = lblTitle.get()) title->SetText(LocalizedString::GetString("6007"));
    if (engine::ui::Label* text = lblText.get()) text->SetText(LocalizedString::GetString("6008"));
}

// May be called again to reuse the popup: type and action are replaced together. The type is
// compared exactly, so "PERMISSION" shows Yes and No, while "permission" would show no button at
// all.
void UseConsentFormPopup::SetButtonType(const std::string& buttonType, std::function<void()> callback) {
    _buttonType = buttonType;
    _callback = std::move(callback);
    SetTitle();
    SetShown(btnAccept, buttonType == "ACCEPT");
    // Clears the tick that an earlier press of agree left on.
    SetShown(imgCheck, false);
    SetShown(btnYes, buttonType == "PERMISSION");
    SetShown(btnNo, buttonType == "PERMISSION");
    if (PopupFrame* frame = popupFrame.get()) frame->SetCommonPopupBgSprite(CommonPopupBgType::CommonBg);
    SetLabel(gameObject(), "btnAccept/lblAccept", LocalizedString::GetString("6009"));
}

void UseConsentFormPopup::OnClickAgree() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    SetShown(imgCheck, true);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(viewType);
    // The view goes; the action follows on the world's own clock.
    const engine::Ref<UseConsentFormPopup> self(this);
    // The reference is looked at again when the delay ends; if it is empty by then, the action is
    // skipped.
    engine::World::Current().Delay(kAcceptDelay, [self] {
        if (UseConsentFormPopup* popup = self.get()) popup->HidePanelAccept();
    });
}

void UseConsentFormPopup::HidePanelAccept() {
    // Calls a copy, so an action that itself calls SetButtonType can replace _callback without
    // destroying the function still running. An empty action is skipped.
    if (std::function<void()> callback = _callback) callback();
}

void UseConsentFormPopup::OnClickYes() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The action stays stored and the popup is not hidden here, so a second press runs it again
    // unless the action has changed that.
    if (std::function<void()> callback = _callback) callback();
}

void UseConsentFormPopup::OnClickNo() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The permission is required.
    engine::World::Current().Quit();
}
