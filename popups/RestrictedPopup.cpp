/*
 * Shows a fixed message with a support and an exit button. Build makes the object tree,
 * AutoSetting looks the parts up by their paths in it, and Show then fills in the texts, so the
 * names in Build and AutoSetting must agree. Neither button closes the popup: one opens the
 * support page, the other quits the program.
 */
#include "popups/RestrictedPopup.h"

#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "popups/SupportPage.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

void RestrictedPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::RestrictedPopup;
    popupFrame = Part<PopupFrame>("frame");
    lblText = Part<eui::Label>("lblText");
    btnSupport = BindButton(this, "btnSupport", &RestrictedPopup::OnClickSupport);
    btnExit = BindButton(this, "btnExit", &RestrictedPopup::OnClickExit);
    lblSupport = Part<TweLabel>("btnSupport/lblSupport");
    lblExit = Part<TweLabel>("btnExit/lblExit");
    // Small goes with the frame Build makes for this popup; the frame also gets the view's root
    // panel.
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
}

// Each part is tested before use, so a tree that lacks one still shows the rest.
void RestrictedPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    if (eui::Label* text = lblText.get()) text->SetText(LocalizedString::GetString("335"));
    if (TweLabel* exit = lblExit.get()) exit->SetLocalizedString(6016);
    if (TweLabel* support = lblSupport.get()) support->SetLocalizedString(1002);
}

// The frame is hidden along with the view, as Show started its effect.
void RestrictedPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

void RestrictedPopup::OnClickSupport() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    OpenSupportPage("restricted popup");
}

void RestrictedPopup::OnClickExit() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    engine::World::Current().Quit();
}

engine::GameObject* RestrictedPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddTweLabel;
    engine::GameObject* root = popup_template::MakeRoot("RestrictedPopup", parent);
    root->AddComponent<RestrictedPopup>();
    popup_template::AddFrame(root, 520, 420)->AddComponent<PopupFrame>();
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, 60.0f, 0.0f), 440, 180, 26);
    eui::Button* support =
        AddButton(root, "btnSupport", engine::Vector3(-110.0f, -130.0f, 0.0f), 200, 80, nullptr);
    // The labels are added by hand under the buttons, which get no label of their own (nullptr),
    // because they must be TweLabel parts reachable as "btnSupport/lblSupport" and
    // "btnExit/lblExit".
    AddTweLabel(support->gameObject(), "lblSupport", engine::Vector3::Zero(), 180, 60, 28);
    eui::Button* exit = AddButton(root, "btnExit", engine::Vector3(110.0f, -130.0f, 0.0f), 200, 80, nullptr);
    AddTweLabel(exit->gameObject(), "lblExit", engine::Vector3::Zero(), 180, 60, 28);
    popup_template::AddShowHideTweens(root);
    return root;
}
