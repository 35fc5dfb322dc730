/*
 * Asks the player for a review, with an animated character, Yes and No buttons and a
 * don't-ask-again box. AutoSetting finds the parts that Build made and wires the buttons and the
 * box; Show resets the box, sets the texts and loads the character once, replaying its entry
 * animation on later shows. The ways out handled here all end in Close with a result: OK for Yes,
 * CLOSE for the others. The box is ignored until a show animation has completed, which
 * OnCompleteShowAction records in a static flag.
 */
#include "popups/ReviewPopup.h"

#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/services/WebView.h"
#include "engine/ui/BoxCollider.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

namespace eui = engine::ui;

void ReviewPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::ReviewPopup;
    popupFrame = Part<PopupFrame>("frame");
    lblTitle = Part<eui::Label>("title");
    lblDesc = Part<eui::Label>("lblDesc");
    btnClose = Part<eui::Button>("btnClose");
    btnYes = Part<eui::Button>("btnYes");
    lblBtnYes = Part<eui::Label>("btnYes/lblBtnYes");
    btnNo = Part<eui::Button>("btnNo");
    lblBtnNo = Part<eui::Label>("btnNo/lblBtnNo");
    // Two labels are named lblDesc, one under the root and one under checkAgain, so the path
    // decides which is found.
    toggleCheck = Part<eui::Toggle>("checkAgain/toggleCheck");
    lblToglgeCheckDesc = Part<eui::Label>("checkAgain/lblDesc");
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
    BindButton(this, "btnClose", &ReviewPopup::OnClickClose);
    // No shares the handler of the close button, so both report the same result.
    BindButton(this, "btnNo", &ReviewPopup::OnClickClose);
    BindButton(this, "btnYes", &ReviewPopup::OnClickYes);
    // The handler holds a Ref and looks the view up again on each call, so it does nothing once
    // the view is gone. It is appended to onChange, so a second AutoSetting on the same view would
    // add a second handler.
    const engine::Ref<ReviewPopup> self(this);
    if (eui::Toggle* toggle = toggleCheck.get())
        toggle->onChange.push_back([self](bool on) {
            if (ReviewPopup* view = self.get()) view->OnChangeCheck(on);
        });
}

void ReviewPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    // Clears a tick left from an earlier show. If this raises a change, OnChangeCheck ignores it
    // because the new value is false.
    if (eui::Toggle* toggle = toggleCheck.get()) toggle->Set(false);
    // The table holds the addresses of the Ref members, and the loop tests each label, so a
    // missing one is skipped.
    const std::pair<engine::Ref<eui::Label>*, const char*> texts[] = {{&lblTitle, "2001"},
                                                                      {&lblDesc, "2002"},
                                                                      {&lblToglgeCheckDesc, "2003"},
                                                                      {&lblBtnNo, "2004"},
                                                                      {&lblBtnYes, "2005"}};
    for (const auto& [label, id] : texts)
        if (eui::Label* l = label->get()) l->SetText(LocalizedString::GetString(id));
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // The character and its listener are set up once and kept for later shows. When loading fails,
    // _character stays empty and the next Show tries again.
    if (!_character) {
        const auto& load = PopupFrame::services().loadSpineObject;
        engine::GameObject* object = load ? load("popup_review", gameObject()) : nullptr;
        if (auto* animation = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr) {
            object->SetLocalPosition(kCharacterPosition);
            _character = engine::Ref<engine::anim::SkeletonAnimation>(animation);
            // Plays "start" once and then loops "idle". The name test matters because a looping
            // animation completes on every round too; without it "idle" would be restarted again
            // and again.
            _characterListener = animation->state().Complete.Add(
                [self = engine::Ref<ReviewPopup>(this)](engine::anim::TrackEntry& entry) {
                    ReviewPopup* view = self.get();
                    if (view && entry.animationName() == "start" && view->_character)
                        view->_character->state().SetAnimation(0, "idle", true);
                });
        } else {
            engine::Log::Warning("review popup: no skeletal animation \"popup_review\"");
        }
    }
    if (engine::anim::SkeletonAnimation* animation = _character.get()) {
        // One above the root panel, so that the character is drawn in front of it; computed on
        // each show from the panel's current order. Without a root panel the order is 1.
        RenderQueueModifier::SetSortingOrder(animation->gameObject(),
                                             (rootPanel ? rootPanel->sortingOrder : 0) + 1);
        // Played on each show; the listener above takes over when it ends.
        animation->state().SetAnimation(0, "start", false);
    }
}

void ReviewPopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
    // Static, and not set back in this code: from the second show on, the box also responds during
    // the show animation.
    _initedToggle = true;
}

void ReviewPopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

void ReviewPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close(PopupButtonResult::CLOSE);
}

// The popup closes with OK even when the record is gone, has no "URL", or the address is refused;
// a refusal is just logged.
void ReviewPopup::OnClickYes() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (const std::shared_ptr<PopupData> shown = record()) {
        if (const auto url = shown->add_info.find("URL"); url != shown->add_info.end()) {
            // The store page goes to the browser as one address, and only when https with a host.
            if (!engine::services::WebView::Current().OpenExternal(url->second))
                engine::Log::Warning("review popup: the store address is not https with a host; not opened");
        }
    }
    Close(PopupButtonResult::OK);
}

// Unticking does nothing. A tick stores the choice and saves it before closing, so that it is
// already written when the close result is handled.
void ReviewPopup::OnChangeCheck(bool on) {
    if (!on || !_initedToggle) return;
    engine::io::PreferenceStore::SetInt("OpenReviewPopup", 1);
    engine::io::PreferenceStore::Save();
    Close(PopupButtonResult::CLOSE);
}

engine::GameObject* ReviewPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("ReviewPopup", parent);
    root->AddComponent<ReviewPopup>();
    popup_template::AddFrame(root, 560, 700)->AddComponent<PopupFrame>();
    AddLabel(root, "title", engine::Vector3(0.0f, 300.0f, 0.0f), 440, 50, 34);
    AddLabel(root, "lblDesc", engine::Vector3(0.0f, 150.0f, 0.0f), 480, 120, 24);
    engine::GameObject* check = engine::GameObject::Create("checkAgain", root);
    check->SetLocalPosition(engine::Vector3(0.0f, -200.0f, 0.0f));
    eui::Sprite* box = AddSprite(check, "toggleCheck", engine::Vector3(-160.0f, 0.0f, 0.0f), 56, 56, 3);
    box->gameObject()->AddComponent<eui::BoxCollider>();
    // The toggle sits on the box sprite itself, next to the collider that takes the tap, and shows
    // or hides the mark through activeObject.
    auto* toggle = box->gameObject()->AddComponent<eui::Toggle>();
    eui::Sprite* mark = AddSprite(box->gameObject(), "check", engine::Vector3::Zero(), 40, 40, 4);
    toggle->activeObject = engine::Ref<engine::GameObject>(mark->gameObject());
    // The mark starts hidden, in line with the unticked state that Show sets.
    mark->gameObject()->SetActive(false);
    AddLabel(check, "lblDesc", engine::Vector3(40.0f, 0.0f, 0.0f), 300, 40, 22);
    AddButton(root, "btnNo", engine::Vector3(-120.0f, -290.0f, 0.0f), 200, 80, "lblBtnNo");
    AddButton(root, "btnYes", engine::Vector3(120.0f, -290.0f, 0.0f), 200, 80, "lblBtnYes");
    AddButton(root, "btnClose", engine::Vector3(250.0f, 320.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
