/*
 * Builds and drives the popup that presents newly opened decorations. BuildTemplate creates a tree
 * of named objects, and Show finds them again by path, so the names in both must match; a part
 * that isn't found is skipped without an error. Show takes the list of unlocked entries once, and
 * that list feeds the slots and later the notices. Confirming only asks UIManager to hide the
 * panel: the recording hangs on Hide and the way back to the lobby on OnCompleteHideAction.
 */
#include "deco/IngameDecoUnlockPopup.h"

#include <algorithm>

#include "board/IngameScene.h"
#include "core/LocalData.h"
#include "deco/DecoNotiData.h"
#include "deco/DecoParts.h"
#include "deco/DecoSpine.h"
#include "deco/DecorationData.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Grid.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

using deco_parts::PartOf;

GameObject* IngameDecoUnlockPopup::BuildTemplate(GameObject* parent) {
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<IngameDecoUnlockPopup>();
    popup_template::AddSprite(root, "bg", Vector3::Zero(), 620, 520, 0);
    popup_template::AddTweLabel(root, "Title", Vector3(0.0f, 200.0f, 0.0f), 500, 60, 34);
    GameObject* slots = GameObject::Create("Slot", root);
    slots->AddComponent<eui::Panel>()->depth = 2;
    auto* grid = slots->AddComponent<eui::Grid>();
    grid->cellWidth = 100.0f;
    grid->cellHeight = 120.0f;
    grid->maxPerLine = 0;
    // The slot names count from 0, "unlock0" to "unlock5", and each slot carries an empty
    // "spinePos" in which SetSlotSpine places the decoration.
    for (int i = 0; i < MAX_SLOT; ++i) {
        GameObject* slot = GameObject::Create("unlock" + std::to_string(i), slots);
        popup_template::AddSprite(slot, "slotBg", Vector3::Zero(), 90, 110, 1);
        GameObject::Create("spinePos", slot);
    }
    // What the slots are: decorations this clear has opened.
    // Dark body text on the light panel.
    popup_template::AddLabel(root, "lblDesc", Vector3(0.0f, -100.0f, 0.0f), 520, 70, 26)
        ->SetColor({0.35f, 0.22f, 0.12f, 1.0f});
    eui::Button* confirm =
        popup_template::AddButton(root, "btnConfirm", Vector3(0.0f, -190.0f, 0.0f), 260, 90, nullptr);
    popup_template::AddTweLabel(confirm->gameObject(), "lblButton", Vector3::Zero(), 220, 60, 30);
    popup_template::AddShowHideTweens(root);
    return root;
}

void IngameDecoUnlockPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameDecoUnlockPopup;
    BindButton(this, "btnConfirm", &IngameDecoUnlockPopup::OnClickConfirm);
}

void IngameDecoUnlockPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    SoundManager::PlayEffectSound(EffectSound::sound_deco_unrock);
    // A new showing must be able to record again, so the flag from the previous one is cleared
    // before the list is replaced.
    _recorded = false;
    // The whole list is kept, even the entries past the last slot: with eight unlocked, six are
    // drawn but all eight go to RecordNotices. Without decoration data the list is empty and every
    // slot is switched off.
    _unLockDataList = LocalData::decorationData ? LocalData::decorationData->GetUnLockTableData()
                                                : std::vector<DecorationTableData>{};
    GameObject* root = gameObject();
    // SetSlotSpine indexes this vector without a check, so it needs its full size before the loop.
    // Resizing keeps the references held from an earlier showing.
    _slotSpines.resize(MAX_SLOT);
    for (size_t i = 0; i < MAX_SLOT; ++i) {
        GameObject* slot = root->Find("Slot/unlock" + std::to_string(i));
        if (!slot) continue;
        if (i < _unLockDataList.size()) {
            SetSlotSpine(_unLockDataList[i], slot, i);
            slot->SetActive(true);
        } else {
            slot->SetActive(false);
        }
    }
    if (auto* title = PartOf<TweLabel>(root, "Title")) title->SetString(LocalizedString::GetString("6822"));
    if (auto* desc = PartOf<eui::Label>(root, "lblDesc"))
        desc->SetText(LocalizedString::GetString(kDescText));
    if (auto* button = PartOf<TweLabel>(root, "btnConfirm/lblButton"))
        button->SetString(LocalizedString::GetString("6113"));
    if (auto* grid = PartOf<eui::Grid>(root, "Slot")) {
        grid->Reposition();
        // The row of visible slots stands centred.
        const int shown = visibleSlots();
        // The first cell sits at the grid's origin, so the grid moves left by half the distance
        // between the first and last cell. Four slots of width 100 give -(4 - 1) * 100 / 2 = -150.
        // The max keeps the offset at 0 when no slot is visible. The slots must have been switched
        // on or off by now, since visibleSlots counts them.
        grid->gameObject()->SetLocalPosition(
            {-static_cast<float>(std::max(shown - 1, 0)) * grid->cellWidth / 2.0f, 20.0f, 0.0f});
    }
    // The light is started only while no effect is held, so showing the popup again doesn't stack
    // a second one. Its order is one below the slot panel's, which puts it behind the decorations.
    if (!_effect) {
        const auto* slots = PartOf<eui::Panel>(root, "Slot");
        if (EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
                EffectType::fx_DecoNewItem_light, root, Vector3::Zero(), "UI",
                (slots ? slots->sortingOrder : 0) - 1, true))
            _effect = engine::Ref<GameObject>(effect->gameObject());
    }
    // What the two-layer labels show: their top layer, or the label itself without layers.
    const auto shown = [root](const char* path) {
        const auto* label = PartOf<TweLabel>(root, path);
        if (!label) return std::string();
        return label->_lblTop ? label->_lblTop->text() : label->text();
    };
    engine::Trace::Event("view.open", {{"view", static_cast<int>(viewType)},
                                       {"name", UiViewName(viewType)},
                                       {"slots", visibleSlots()},
                                       {"unlocked", _unLockDataList.size()},
                                       {"title", shown("Title")},
                                       {"button", shown("btnConfirm/lblButton")}});
}

// Counts the slots by their own active flag, which Show sets, rather than by the length of the
// list, so the result can't exceed MAX_SLOT.
int IngameDecoUnlockPopup::visibleSlots() const {
    int shown = 0;
    for (int i = 0; i < MAX_SLOT; ++i)
        if (const GameObject* slot = gameObject()->Find("Slot/unlock" + std::to_string(i));
            slot && slot->activeSelf())
            ++shown;
    return shown;
}

// The index must be below MAX_SLOT, the size Show gives _slotSpines. The order of one above the
// popup's highest lifts the decoration over the slot background.
void IngameDecoUnlockPopup::SetSlotSpine(const DecorationTableData& entry, GameObject* slot, size_t index) {
    PlaceDecoInAnchor(slot->Find("spinePos"), entry, GetHighSortingOrder() + 1, _slotSpines[index]);
}

void IngameDecoUnlockPopup::RecordNotices() {
    // Hide may run more than once for one showing; the flag lets only the first call pass the list
    // on.
    if (_recorded) return;
    _recorded = true;
    if (LocalData::_decoNotiData) LocalData::_decoNotiData->SetDecoNotiData(&_unLockDataList);
    engine::Trace::Event("deco.unlock", {{"recorded", _unLockDataList.size()}});
}

void IngameDecoUnlockPopup::OnClickConfirm() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameDecoUnlockPopup);
}

void IngameDecoUnlockPopup::Hide() {
    // The back key hides the popup as confirm does: the decorations are recorded either way.
    RecordNotices();
    UIPnlView::Hide();
}

void IngameDecoUnlockPopup::OnCompleteHideAction() {
    UIPnlView::OnCompleteHideAction();
    // The scene changes only after the hide action has finished. If the manager or the ingame
    // scene is gone, the popup just closes.
    UIManager* views = UIManager::PeekInstance();
    if (auto* scene = views ? views->GetpnlView<IngameScene>(UI_VIEW::IngameScene) : nullptr)
        scene->ChangeLobbySacene();
}
