/*
 * Builds the update popup's object tree, finds its parts again by path and drives them.
 * AutoSetting must run before the other steps have any effect, since they skip parts whose
 * reference is empty. Show fills the fixed texts and adds the animated figure, while SetUpdateType
 * picks the message and the visible buttons and stores the callback that both the cancel button
 * and the back key depend on.
 */
#include "app/ForceUpdatePopup.h"

#include <utility>

#include "app/ConnectNetworkPopup.h"
#include "core/LocalData.h"
#include "core/StorePage.h"
#include "fx/SoundManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace {

// Gives an empty Ref when the path or the component is missing, so callers test it before use;
// root itself must not be null.
template <class T>
engine::Ref<T> PartAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

engine::GameObject* ForceUpdatePopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<ForceUpdatePopup>();
    popup_template::AddFrame(root, 520, 380);
    popup_template::AddLabel(root, "title", engine::Vector3(0.0f, 140.0f, 0.0f), 420, 50, 34);
    popup_template::AddLabel(root, "lblText", engine::Vector3(0.0f, 10.0f, 0.0f), 440, 160, 26);
    popup_template::AddButton(root, "btnOk", engine::Vector3(-120.0f, -120.0f, 0.0f), 200, 80, "btnOk");
    popup_template::AddButton(root, "btnCancel", engine::Vector3(120.0f, -120.0f, 0.0f), 200, 80,
                              "btnCancel");
    // Shares the row with the other two: 240 wide at x 0, it would overlap the 200 wide buttons at
    // -120 and 120, so SetUpdateType never shows it together with them. AutoSetting looks it up by
    // this exact spelling.
    popup_template::AddButton(root, "btnForceUpdata", engine::Vector3(0.0f, -120.0f, 0.0f), 240, 80,
                              "btnForceUpdata");
    popup_template::AddShowHideTweens(root);
    return root;
}

void ForceUpdatePopup::RegisterBackKeyRule() {
    UIManager::SetBackKeyRule(UI_VIEW::ForceUpdatePopup, [](UIManager& manager, UIPnlView* view) {
        auto* popup = dynamic_cast<ForceUpdatePopup*>(view);
        // A view of another type gives null here and takes the quit branch, as a popup without a
        // callback does.
        if (popup && popup->GetCancelCallback())
            popup->OnClickCancel();
        else
            manager.OpenPopupQuit();
        return true;
    });
}

void ForceUpdatePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    engine::GameObject* root = gameObject();
    lblText = PartAt<engine::ui::Label>(root, "lblText");
    lblTitle = PartAt<engine::ui::Label>(root, "title");
    btnOk = PartAt<engine::ui::Button>(root, "btnOk");
    btnCancel = PartAt<engine::ui::Button>(root, "btnCancel");
    btnForceUpdate = PartAt<engine::ui::Button>(root, "btnForceUpdata");
    // Each button's label is a child with the button's own name, hence the doubled path.
    lblBtnOk = PartAt<engine::ui::Label>(root, "btnOk/btnOk");
    lblCancel = PartAt<engine::ui::Label>(root, "btnCancel/btnCancel");
    lblBtnForceUpdate = PartAt<engine::ui::Label>(root, "btnForceUpdata/btnForceUpdata");
    // The click handlers test this Ref before calling, so a click does nothing once it is empty.
    engine::Ref<ForceUpdatePopup> self(this);
    for (engine::ui::Button* button : {btnOk.get(), btnForceUpdate.get()})
        if (button)
            button->AddOnClick([self] {
                if (self) self->OnClickOk();
            });
    if (btnCancel)
        btnCancel->AddOnClick([self] {
            if (self) self->OnClickCancel();
        });
}

void ForceUpdatePopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (lblTitle) lblTitle->SetText(LocalizedString::GetString("310"));
    if (lblBtnOk) lblBtnOk->SetText(LocalizedString::GetString("312"));
    if (lblBtnForceUpdate) lblBtnForceUpdate->SetText(LocalizedString::GetString("312"));
    if (lblCancel) lblCancel->SetText(LocalizedString::GetString("2304"));
    // A second Show without a Hide between keeps the figure already there instead of stacking
    // another.
    if (!_spine) {
        // Draws one step above the popup's panel: sorting order 20 gives 21, and without a panel
        // it is 1.
        const int order = rootPanel ? rootPanel->sortingOrder + 1 : 1;
        engine::anim::SkeletonAnimation* spine = ConnectNetworkPopup::MakeNoticeSpine(gameObject(), order);
        _spine = engine::Ref<engine::GameObject>(spine->gameObject());
        // The start animation plays once with the looping idle queued behind it on track 0. A
        // skeleton without the start goes straight to the idle, and one with neither gets no
        // animation set here.
        if (spine->HasAnimation("update_start")) {
            spine->state().SetAnimation(0, "update_start", false);
            spine->state().AddAnimation(0, "update_idle", true, 0.0f);
        } else if (spine->HasAnimation("update_idle")) {
            spine->state().SetAnimation(0, "update_idle", true);
        }
    }
}

void ForceUpdatePopup::Hide() {
    UIPnlView::Hide();
    if (engine::GameObject* spine = _spine.get()) engine::Destroy(spine);
    // Emptying the Ref makes the next Show build a new figure, which plays its start animation
    // again.
    _spine = {};
}

void ForceUpdatePopup::SetUpdateType(int type, std::function<void()> callback) {
    // All three are hidden first, so a change of type leaves no button from the earlier call.
    SetShown(btnOk, false);
    SetShown(btnCancel, false);
    SetShown(btnForceUpdate, false);
    // Stored for the forced type too: no cancel button shows there, but a callback still makes the
    // back key cancel. An empty one replaces the previous callback.
    _cancelCallback = std::move(callback);
    if (type == 0) {
        if (lblText) lblText->SetText(LocalizedString::GetString("311"));
        SetShown(btnForceUpdate, true);
        return;
    }
    if (lblText) lblText->SetText(LocalizedString::GetString("347"));
    SetShown(btnOk, true);
    SetShown(btnCancel, true);
}

void ForceUpdatePopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The store page comes from the server: it opens only on a store host, over https.
    StorePage::Open();
}

void ForceUpdatePopup::OnClickCancel() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::ForceUpdatePopup);
    // Runs a copy, so a callback that calls SetUpdateType can replace the stored function without
    // destroying the one running. An empty callback is skipped.
    if (std::function<void()> callback = _cancelCallback) callback();
}
