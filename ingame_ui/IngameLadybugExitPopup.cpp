/*
 * Asks the player to confirm leaving, next to an animated figure chosen by the crown level.
 * _nextUI names the view this popup stands in for: yes carries out that view's action, while no
 * and the back key bring the view back. Events in the figure's animation reach OnEvent, which
 * starts or ends an effect, and OnEffectUpdate keeps that effect on a bone of the figure. The
 * effect outlives its end event by half a second, so a new start has to cancel the pending
 * removal.
 */
#include "ingame_ui/IngameLadybugExitPopup.h"

#include <algorithm>

#include "board/StageManager.h"
#include "core/LocalData.h"
#include "engine/ui/Button.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameExitPopup.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/UIManager.h"

void IngameLadybugExitPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    // The tree is shared with IngameExitPopup and has to exist before the buttons and labels below
    // are looked up by name.
    IngameExitPopup::BuildTree(root);
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameLadybugExitPopup;
    BindButton(this, "btnYes", &IngameLadybugExitPopup::OnClickOK);
    BindButton(this, "btnNo", &IngameLadybugExitPopup::OnClickNO);
    // Closing counts as no.
    BindButton(this, "btnClose", &IngameLadybugExitPopup::OnClickNO);
    if (engine::GameObject* text = root->Find("lblText")) _lblText = text->GetComponent<engine::ui::Label>();
    if (engine::GameObject* ok = root->Find("btnYes/lbl")) _lblBtnOk = ok->GetComponent<engine::ui::Label>();
    if (engine::GameObject* no = root->Find("btnNo/lbl")) _lblBtnNo = no->GetComponent<engine::ui::Label>();
    _posIcon = root->Find("posIcon");
}

// Texts and animation are set at every opening, so a changed language or crown level shows the
// next time.
void IngameLadybugExitPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (engine::ui::Panel* panel = rootPanel.get()) panel->sortingOrder = IngameExitPopup::kSortingOrder;
    if (engine::ui::Label* text = _lblText.get()) text->SetText(LocalizedString::GetString("6303"));
    if (engine::ui::Label* ok = _lblBtnOk.get()) ok->SetText(LocalizedString::GetString("2301"));
    if (engine::ui::Label* no = _lblBtnNo.get()) no->SetText(LocalizedString::GetString("2302"));
    // Made at the first opening and then kept. Making it again would add a second figure and a
    // second event handler.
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
    IngameExitPopup::ShowBubble(*this, _popupBubble);
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    // Missing crown data or a negative level counts as 0. Level 2 plays "idle_2", looped on track
    // 0.
    const int level = crown ? std::max(0, crown->GetCrownLevel()) : 0;
    if (engine::anim::SkeletonAnimation* spine = _spine.get())
        spine->state().SetAnimation(0, "idle_" + std::to_string(level), true);
}

void IngameLadybugExitPopup::Hide() {
    UIPnlView::Hide();
    // The bubble is switched off, not destroyed, and _popupBubble keeps it for the next ShowBubble
    // call.
    if (engine::GameObject* bubble = _popupBubble.get()) bubble->SetActive(false);
}

void IngameLadybugExitPopup::OnEvent(const std::string& name) {
    if (name == _spineEventEffectStart) {
        _effectShown = true;
        // An end event may have scheduled the removal less than 0.5 s ago. If the end comes at 0 s
        // and a new start at 0.3 s, the effect reused below would vanish at 0.5 s without this.
        if (_effectRemoval != 0) CancelInvoke(_effectRemoval);
        _effectRemoval = 0;
        if (engine::GameObject* effect = _ladybugEffect.get()) {
            // Restarted.
            effect->SetActive(false);
            effect->SetActive(true);
        } else if (EffectManager* effects = EffectManager::PeekInstance()) {
            // One order above the popup's panel, so the effect is drawn over it.
            const int order = rootPanel ? rootPanel->sortingOrder : IngameExitPopup::kSortingOrder;
            if (EffectControl* made =
                    effects->PlayEffectLocalPos(EffectType::fx_ladybug_fly_on_giveup_button_01, gameObject(),
                                                engine::Vector3::Zero(), "UI", order + 1, true))
                _ladybugEffect = engine::Ref<engine::GameObject>(made->gameObject());
        }
        // Leaves a single routine moving the effect when start events follow each other without an
        // end.
        if (_onEffectUpdate.IsRunning()) StopCoroutine(_onEffectUpdate);
        _onEffectUpdate = StartCoroutine(OnEffectUpdate());
    } else if (name == _spineEventEffectEnd) {
        _effectShown = false;
        // Following stops at once, and the effect stays where it is until its removal.
        if (_onEffectUpdate.IsRunning()) StopCoroutine(_onEffectUpdate);
        const engine::Ref<engine::GameObject> effect = _ladybugEffect;
        // The callback holds only a handle to the effect, so it needs nothing from the popup and
        // does nothing if the effect is already gone.
        _effectRemoval = Invoke(0.5f, [effect] {
            if (engine::GameObject* object = effect.get()) engine::Destroy(object);
        });
    }
}

engine::Routine IngameLadybugExitPopup::OnEffectUpdate() {
    // The effect follows the figure's bone "fx" every second frame, keeping its own depth.
    while (true) {
        // Fetched again in each round because either object may have gone during the waits; the
        // routine then ends.
        engine::GameObject* effect = _ladybugEffect.get();
        engine::anim::SkeletonAnimation* spine = _spine.get();
        if (!effect || !spine) co_return;
        // Without this bone the effect stays in place, and the loop goes on.
        if (const engine::anim::Bone* bone = spine->skeleton().FindBone("fx")) {
            const engine::Vector3 at = bone->GetWorldPosition(*spine->gameObject());
            effect->SetPosition({at.x, at.y, effect->position().z});
        }
        co_await engine::WaitEndOfFrame{};
        co_await engine::WaitEndOfFrame{};
    }
}

// The popup closes first, then _nextUI decides what yes means: leaving the stage when it stands in
// for IngameExitPopup, the fail acting when it stands in for PopupIngameMissionItem. Any other
// value only closes it.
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

// Same way back as the no button, but without the click sound.
bool IngameLadybugExitPopup::CallAndoirdBackKey() {
    Back(false);
    return false;
}

void IngameLadybugExitPopup::Back(bool withSound) {
    if (withSound) SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    // Hidden before the opener is shown, so the two are not open together.
    views->HidePanel(UI_VIEW::IngameLadybugExitPopup);
    // Only an opener that was set comes back.
    if (_nextUI != UI_VIEW::None) views->ShowPanel(_nextUI);
}
