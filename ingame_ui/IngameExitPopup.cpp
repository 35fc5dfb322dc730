/*
 * Asks the player to confirm leaving the stage and ends it as failed on Yes. AutoSetting builds
 * the tree if needed and binds the buttons and labels, Show fills in the texts and the bubble, and
 * OnCompleteShowAction starts the icon's animation once the popup has opened. Yes either hands
 * over to the crown warning or goes straight to SendExitStageGame, while No and the close button
 * just hide the view. ShowBubble and SendExitStageGame are static and need no state of this popup.
 */
#include "ingame_ui/IngameExitPopup.h"

#include "board/StageManager.h"
#include "core/LocalData.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameLadybugExitPopup.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/RenderQueueModifier.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"

namespace {

namespace eui = engine::ui;

engine::GameObject* AddButton(engine::GameObject* root, const char* name, const char* sprite,
                              engine::Vector3 position, int width, int height, bool withLabel) {
    engine::GameObject* object = engine::GameObject::Create(name, root);
    object->SetLocalPosition(position);
    auto* box = object->AddComponent<eui::Sprite>();
    box->SetSpriteName(sprite);
    box->SetDimensions(width, height);
    object->AddComponent<eui::BoxCollider>();
    object->AddComponent<eui::Button>();
    if (withLabel) {
        auto* label = engine::GameObject::Create("lbl", object)->AddComponent<TweLabel>();
        // The label stays 8 units inside the box on each side: a 200 by 80 button gets a 184 by 64
        // label.
        label->SetDimensions(width - 16, height - 16);
        label->SetFontSize(28);
    }
    return object;
}

}  // namespace

void IngameExitPopup::BuildTree(engine::GameObject* root) {
    // "lblText" stands for the whole tree: when it exists nothing is added, so a second call makes
    // no duplicates.
    if (root->Find("lblText")) return;
    auto* frame = engine::GameObject::Create("imgFrame", root)->AddComponent<eui::Sprite>();
    frame->SetSpriteName("popup_bg");
    frame->SetDimensions(560, 520);
    engine::GameObject::Create("posIcon", root)->SetLocalPosition({0.0f, 120.0f, 0.0f});
    engine::GameObject* text = engine::GameObject::Create("lblText", root);
    text->SetLocalPosition({0.0f, -30.0f, 0.0f});
    auto* label = text->AddComponent<TweLabel>();
    label->SetDimensions(480, 100);
    label->SetFontSize(28);
    AddButton(root, "btnYes", "btn_green", {-120.0f, -180.0f, 0.0f}, 200, 80, true);
    AddButton(root, "btnNo", "btn_blue", {120.0f, -180.0f, 0.0f}, 200, 80, true);
    AddButton(root, "btnClose", "btn_close", {240.0f, 220.0f, 0.0f}, 70, 70, false);
}

void IngameExitPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    // The tree has to exist before the buttons are bound and the labels looked up by name below.
    BuildTree(root);
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameExitPopup;
    BindButton(this, "btnYes", &IngameExitPopup::OnClickOK);
    BindButton(this, "btnNo", &IngameExitPopup::OnClickNO);
    BindButton(this, "btnClose", &IngameExitPopup::OnClickNO);
    if (engine::GameObject* text = root->Find("lblText")) _lblText = text->GetComponent<eui::Label>();
    if (engine::GameObject* ok = root->Find("btnYes/lbl")) _tweOk = ok->GetComponent<eui::Label>();
    if (engine::GameObject* no = root->Find("btnNo/lbl")) _tweCancel = no->GetComponent<eui::Label>();
    _posIcon = root->Find("posIcon");
}

// Set and cleared by enabling and disabling, not by the buttons, so the flag falls whichever way
// the popup goes away.
void IngameExitPopup::OnEnable() {
    if (StageManager* manager = StageManager::PeekInstance()) manager->setShowOptionPopup(true);
}

void IngameExitPopup::OnDisable() {
    if (StageManager* manager = StageManager::PeekInstance()) manager->setShowOptionPopup(false);
}

void IngameExitPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    // The order is set before ShowBubble, which reads it from the root panel to place the bubble.
    if (engine::ui::Panel* panel = rootPanel.get()) panel->sortingOrder = kSortingOrder;
    if (eui::Label* text = _lblText.get()) text->SetText(LocalizedString::GetString("1"));
    if (eui::Label* ok = _tweOk.get()) ok->SetText(LocalizedString::GetString("2303"));
    if (eui::Label* no = _tweCancel.get()) no->SetText(LocalizedString::GetString("2304"));
    ShowBubble(*this, _popupBubble);
}

void IngameExitPopup::Hide() {
    UIPnlView::Hide();
    // The bubble is switched off but kept, so that the next Show can reuse it.
    if (engine::GameObject* bubble = _popupBubble.get()) bubble->SetActive(false);
}

// The caller owns the reference, which tells a first show from a later one. It stays empty when
// there is no effect manager or no effect was made, and the next show then tries again.
void IngameExitPopup::ShowBubble(UIPnlView& popup, engine::Ref<engine::GameObject>& bubble) {
    if (engine::GameObject* shown = bubble.get()) {
        shown->SetActive(true);
        return;
    }
    EffectManager* effects = EffectManager::PeekInstance();
    if (!effects) return;
    const int order = popup.rootPanel ? popup.rootPanel->sortingOrder : kSortingOrder;
    EffectControl* made = effects->PlayEffect(EffectType::popup_small, popup.gameObject(),
                                              engine::Vector3::Zero(), "UI", order, false);
    if (!made) return;
    bubble = engine::Ref<engine::GameObject>(made->gameObject());
    engine::GameObject* frame = popup.gameObject()->Find("imgFrame");
    RenderQueueModifier::AddToObject(made->gameObject(), frame ? frame->GetComponent<eui::Widget>() : nullptr,
                                     RenderQueueModifier::RenderType::FRONT, order);
}

void IngameExitPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    // The skeleton is made once and kept; later openings only restart its animations.
    if (!_spine && _posIcon) {
        engine::GameObject* holder = engine::GameObject::Create("popup_heartbreak", _posIcon.get());
        _spine = holder->AddComponent<engine::anim::SkeletonAnimation>("popup_heartbreak");
        _spine->Initialize(true);
    }
    if (engine::anim::SkeletonAnimation* spine = _spine.get()) {
        // "start" plays once on track 0, and "idle" is queued behind it on the same track and
        // loops until the next opening sets "start" again.
        spine->state().SetAnimation(0, "start", false);
        spine->state().AddAnimation(0, "idle", true, 0.0f);
    }
}

void IngameExitPopup::OnClickOK() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager* views = UIManager::PeekInstance();
    StageManager* manager = StageManager::PeekInstance();
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    if (views) views->HidePanel(UI_VIEW::IngameExitPopup);
    // The warning needs the view manager, the stage manager and the crown data. If one is missing,
    // or the crown is not on this stage, Yes ends the stage directly.
    if (views && manager && crown && crown->IsCurrStageLadyBug(manager->GetStageInfo().GetStageNum())) {
        if (auto* warning = views->GetpnlView<IngameLadybugExitPopup>(UI_VIEW::IngameLadybugExitPopup)) {
            // The warning is told which view it came from before it is shown.
            warning->SetNextUI(UI_VIEW::IngameExitPopup);
            // Returns only when the warning did open. If it could not, the code falls through and
            // the stage still ends, so Yes is never left without effect by a failed warning.
            if (views->ShowPanel(UI_VIEW::IngameLadybugExitPopup)) return;
        }
    }
    SendExitStageGame();
}

void IngameExitPopup::OnClickNO() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameExitPopup);
}

void IngameExitPopup::SendExitStageGame() {
    if (StageManager* manager = StageManager::PeekInstance()) manager->FinishStageWithResult(false);
}
