#include "ingame_ui/IngameLadybugExitPopup.h"

#include <algorithm>

#include "board/StageManager.h"
#include "core/LocalData.h"
#include "engine/ui/Button.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameExitPopup.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/UIManager.h"

void IngameLadybugExitPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    IngameExitPopup::BuildTree(root);
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameLadybugExitPopup;
    BindButton(this, "btnYes", &IngameLadybugExitPopup::OnClickOK);
    BindButton(this, "btnNo", &IngameLadybugExitPopup::OnClickNO);
    BindButton(this, "btnClose", &IngameLadybugExitPopup::OnClickNO);
    if (engine::GameObject* text = root->Find("lblText")) _lblText = text->GetComponent<engine::ui::Label>();
    if (engine::GameObject* ok = root->Find("btnYes/lbl")) _lblBtnOk = ok->GetComponent<engine::ui::Label>();
    if (engine::GameObject* no = root->Find("btnNo/lbl")) _lblBtnNo = no->GetComponent<engine::ui::Label>();
    _posIcon = root->Find("posIcon");
}

void IngameLadybugExitPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (engine::ui::Panel* panel = rootPanel.get()) panel->sortingOrder = IngameExitPopup::kSortingOrder;
    if (engine::ui::Label* text = _lblText.get()) text->SetText(LocalizedString::GetString("6303"));
    if (engine::ui::Label* ok = _lblBtnOk.get()) ok->SetText(LocalizedString::GetString("2301"));
    if (engine::ui::Label* no = _lblBtnNo.get()) no->SetText(LocalizedString::GetString("2302"));
    if (!_spine && _posIcon) {
        engine::GameObject* holder = engine::GameObject::Create(kSpineName, _posIcon.get());
        _spine = holder->AddComponent<engine::anim::SkeletonAnimation>(kSpineName);
        _spine->Initialize(true);
        const engine::Ref<IngameLadybugExitPopup> self(this);
        _spine->state().EventFired.Add(
            [self](engine::anim::TrackEntry&, const engine::anim::AnimationEventData& event) {
                if (IngameLadybugExitPopup* popup = self.get()) popup->OnEvent(event.name);
            });
    }
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    const int level = crown ? std::max(0, crown->GetCrownLevel()) : 0;
    if (engine::anim::SkeletonAnimation* spine = _spine.get())
        spine->state().SetAnimation(0, "idle_" + std::to_string(level), true);
}

void IngameLadybugExitPopup::OnEvent(const std::string& name) {
    if (name == _spineEventEffectStart) _effectShown = true;
    if (name == _spineEventEffectEnd) _effectShown = false;
}

void IngameLadybugExitPopup::OnClickOK() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameLadybugExitPopup);
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    if (_nextUI == UI_VIEW::IngameExitPopup)
        IngameExitPopup::SendExitStageGame();
    else if (_nextUI == UI_VIEW::PopupIngameMissionItem)
        manager->DoMissionFailActing();
}

void IngameLadybugExitPopup::OnClickNO() {
    Back(true);
}

bool IngameLadybugExitPopup::CallAndoirdBackKey() {
    Back(false);
    return false;
}

void IngameLadybugExitPopup::Back(bool withSound) {
    if (withSound) SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    views->HidePanel(UI_VIEW::IngameLadybugExitPopup);
    // Only an opener that was set comes back.
    if (_nextUI != UI_VIEW::None) views->ShowPanel(_nextUI);
}
