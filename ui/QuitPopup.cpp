/*
 * Asks whether to leave the application and ends it on a yes. Build makes the object tree,
 * AutoSetting finds the parts in it and binds the clicks, SetData fills in the texts, and
 * ShowAnimation raises the panel and plays the character. A click only stores a result through
 * Close; Hide turns that result into _quit, and OnCompleteHideAction acts on it once the popup is
 * gone. OnDisable then tells the UIManager that the popup has closed.
 */
#include "ui/QuitPopup.h"

#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

// The paths must match the names given in Build; the two TweLabels are children of their buttons,
// hence the two-part paths.
void QuitPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    popupFrame = Part<PopupFrame>("frame");
    lblTitle = Part<eui::Label>("lblTitle");
    lblText = Part<eui::Label>("lblText");
    btnQuit = Part<eui::Button>("btnQuit");
    tweLblQuit = Part<TweLabel>("btnQuit/tweLblQuit");
    btnContinue = Part<eui::Button>("btnContinue");
    tweLblContinue = Part<TweLabel>("btnContinue/tweLblContinue");
    btnClose = Part<eui::Button>("btnClose");
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    BindButton(this, "btnQuit", &QuitPopup::OnClickQuit);
    BindButton(this, "btnContinue", &QuitPopup::OnClickContinue);
    BindButton(this, "btnClose", &QuitPopup::OnClickClose);
}

// Each text falls back on its own: a record with a title but an empty message keeps its title and
// gets string "7002". A null record gets both defaults.
void QuitPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    // The back key opens it without texts of its own: it then asks its own question.
    const std::string title =
        record && !record->title.empty() ? record->title : LocalizedString::GetString("7001");
    const std::string message =
        record && !record->message.empty() ? record->message : LocalizedString::GetString("7002");
    if (lblTitle) lblTitle->SetText(title);
    if (lblText) lblText->SetText(message);
}

void QuitPopup::Show(const VIEW_OPTIONS& showOptions) {
    // Clears any earlier decision, so a view shown again cannot quit because of its last round.
    _quit = false;
    _shown = true;
    PopupView::Show(showOptions);
    if (TweLabel* label = tweLblContinue.get()) label->SetLocalizedString(1902);
    if (TweLabel* label = tweLblQuit.get()) label->SetLocalizedString(1901);
}

engine::Routine QuitPopup::ShowAnimation() {
    co_await engine::WaitFrame{};
    // The character is loaded once and reused by later shows. If loading fails the reference stays
    // empty: the popup appears without it, and the next show tries again.
    if (!_character) {
        const auto& load = PopupFrame::services().loadSpineObject;
        engine::GameObject* object = load ? load("popup_backbutton", gameObject()) : nullptr;
        if (auto* animation = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr) {
            object->SetLocalPosition(kCharacterPosition);
            _character = engine::Ref<engine::anim::SkeletonAnimation>(animation);
        } else {
            engine::Log::Warning("quit popup: no skeletal animation \"popup_backbutton\"");
        }
    }
    // Comes after loading, because it also sorts the character relative to the raised panel.
    SetPanelSortingOrder();
    if (engine::anim::SkeletonAnimation* animation = _character.get()) {
        animation->state().SetAnimation(0, "start", false);
        // Registered once per view, since a second listener would restart "idle" twice. The name
        // check inside matters because Complete also fires at the end of each "idle" loop.
        if (_characterListener == 0)
            _characterListener = animation->state().Complete.Add(
                [self = engine::Ref<QuitPopup>(this)](engine::anim::TrackEntry& entry) {
                    QuitPopup* view = self.get();
                    if (!view || entry.animationName() != "start" || !view->_character) return;
                    view->_character->state().SetAnimation(0, "idle", true);
                });
    }
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    co_await engine::WaitFrame{};
    if (PopupFrame* frame = popupFrame.get()) frame->UpdateEffectRendererQueue();
    co_await UIPnlView::ShowAnimation();
}

void QuitPopup::SetPanelSortingOrder() {
    eui::Panel* root = rootPanel.get();
    if (!root) return;
    // Guards against raising twice before a Hide, which would save the raised order as the
    // previous one. With an order of 10 and a raise of, say, 5, the panel goes to 15 and the
    // character to 16, and Hide brings back 10.
    if (!_raised) {
        _prevSortingOrder = root->sortingOrder;
        root->sortingOrder += kSortingRaise;
        _raised = true;
    }
    if (engine::anim::SkeletonAnimation* animation = _character.get())
        RenderQueueModifier::SetSortingOrder(animation->gameObject(), root->sortingOrder + 1);
}

void QuitPopup::Hide() {
    // Must be read before PopupView::Hide, which resets _result to CLOSE.
    _quit = _result == PopupButtonResult::OK;
    // A popup hidden before ShowAnimation got as far as raising it has no saved order to restore.
    if (eui::Panel* root = rootPanel.get(); root && _raised) root->sortingOrder = _prevSortingOrder;
    _raised = false;
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

void QuitPopup::OnCompleteHideAction() {
    PopupView::OnCompleteHideAction();
    if (_quit) {
        // Cleared before quitting, so a further call does not ask to quit again.
        _quit = false;
        engine::World::Current().Quit();
    }
}

void QuitPopup::OnDisable() {
    // Only a popup that was shown lets the back key ask again (the view is also disabled once
    // when it is made).
    if (!_shown) return;
    _shown = false;
    if (UIManager* manager = UIManager::PeekInstance()) manager->SetCloseQuitPopup();
}

void QuitPopup::OnClickClose() {
    Close(PopupButtonResult::CLOSE);
}

// Reports the same result as the corner button, so the record cannot tell the two apart.
void QuitPopup::OnClickContinue() {
    Close(PopupButtonResult::CLOSE);
}

void QuitPopup::OnClickQuit() {
    // The application ends once the popup has closed.
    Close(PopupButtonResult::OK);
}

engine::GameObject* QuitPopup::Build(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot("QuitPopup", parent);
    root->AddComponent<QuitPopup>();
    popup_template::AddFrame(root, 520, 420)->AddComponent<PopupFrame>();
    popup_template::AddLabel(root, "lblTitle", engine::Vector3(0.0f, 160.0f, 0.0f), 420, 50, 34);
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, 100.0f, 0.0f), 440, 60, 24);
    // Passes no label name to AddButton and adds a TweLabel instead, which Show fills with a
    // localized string.
    const auto button = [root](const char* name, const char* label, float x) {
        eui::Button* b =
            popup_template::AddButton(root, name, engine::Vector3(x, -150.0f, 0.0f), 200, 80, nullptr);
        popup_template::AddTweLabel(b->gameObject(), label, engine::Vector3::Zero(), 180, 50, 28);
    };
    // Buttons 200 wide at -110 and 110 span -210 to -10 and 10 to 210, leaving a gap of 20 inside
    // the 520-wide frame.
    button("btnContinue", "tweLblContinue", -110.0f);
    button("btnQuit", "tweLblQuit", 110.0f);
    popup_template::AddButton(root, "btnClose", engine::Vector3(230.0f, 180.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
