/*
 * Runs a plain named panel that can stand under several view ids. AutoSetting connects the close
 * button to OnClickClose, which hides whatever view viewType names, so viewType must be set before
 * the first click. Once hiding has ended, OnCompleteHideAction runs the stored callBack.
 */
#include "popups/StandInView.h"

#include <utility>

#include "board/IngameScene.h"
#include "fx/SoundManager.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

void StandInView::AutoSetting() {
    UIPnlView::AutoSetting();
    engine::GameObject* name = gameObject()->Find("lblName");
    lblName = engine::Ref<engine::ui::Label>(name ? name->GetComponent<engine::ui::Label>() : nullptr);
    engine::GameObject* close = gameObject()->Find("btnClose");
    btnClose = engine::Ref<engine::ui::Button>(close ? close->GetComponent<engine::ui::Button>() : nullptr);
    if (engine::ui::Button* button = btnClose.get())
        button->AddOnClick([self = engine::Ref<StandInView>(this)] {
            if (StandInView* view = self.get()) view->OnClickClose();
        });
}

void StandInView::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The view's own manager reference is preferred; the singleton steps in when that reference is
    // empty.
    UIManager* manager = uiManager.get();
    if (!manager) manager = UIManager::GetInstance();
    manager->HidePanel(viewType);
    if (viewType == UI_VIEW::IngameDecoUnlockPopup)
        if (auto* scene = manager->GetpnlView<IngameScene>(UI_VIEW::IngameScene)) scene->ChangeLobbySacene();
}

void StandInView::OnCompleteHideAction() {
    UIPnlView::OnCompleteHideAction();
    // The exchange empties callBack before calling it, so it runs once, and a new callBack
    // assigned during the call is kept for the next hide.
    if (std::function<void()> done = std::exchange(callBack, nullptr)) done();
}

engine::GameObject* StandInView::Build(const char* name, engine::GameObject* parent) {
    engine::GameObject* root = popup_template::MakeRoot(name, parent);
    root->AddComponent<StandInView>();
    popup_template::AddFrame(root, 560, 420);
    popup_template::AddLabel(root, "lblName", engine::Vector3::Zero(), 480, 60, 30)->SetText(name);
    popup_template::AddButton(root, "btnClose", engine::Vector3(250.0f, 180.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
