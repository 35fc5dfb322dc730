/*
 * Fills and runs a popup that presents a single reward in one of two modes. SetData or
 * SetAttendanceData stores the mode in _subType and writes the labels, the icon and the state of
 * the OK button; Show reads that mode, so it has to come afterwards. Show and HideAnimation drive
 * the dim layer of the attendance popup in opposite directions. SetEffect hangs two glows on the
 * reward object, and OnCompleteHideAction destroys them again. Build makes the object tree that
 * AutoSetting searches by name, so the names in both must match.
 */
#include "popups/SpecialRewardPopup.h"

#include "engine/ui/Panel.h"
#include "fx/SoundManager.h"
#include "popups/AttendancePopup.h"
#include "ui/LocalizedString.h"
#include "ui/PopupFrame.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// Returns a pointer into the map, or null when the key is absent, so a missing entry can be told
// from an empty one. The pointer is valid only as long as the map keeps that entry.
const std::string* Entry(const std::map<std::string, std::string>& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

void SpecialRewardPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::SpecialRewardPopup;
    btnOk = Part<eui::Button>("btnOk");
    lblBtnOK = Part<TweLabel>("btnOk/lblBtnOK");
    transReward = engine::Ref<engine::GameObject>(gameObject()->Find("reward"));
    imgRewardIcon = Part<eui::Sprite>("reward/imgRewardIcon");
    lblRewardAmount = Part<eui::Label>("reward/lblAmount");
    lblTitle = Part<eui::Label>("lblTitle");
    lblText = Part<eui::Label>("lblText");
    // The handler captures a Ref and tests it at click time instead of holding a raw this, so a
    // click does nothing once the Ref yields no view.
    if (eui::Button* ok = btnOk.get())
        ok->AddOnClick([self = engine::Ref<SpecialRewardPopup>(this)] {
            if (SpecialRewardPopup* view = self.get()) view->OnClickOk();
        });
}

void SpecialRewardPopup::SetAttendanceData(const std::string& message,
                                           const std::map<std::string, std::string>& rewards) {
    // The mode has to be stored before SetTitle runs, because SetTitle picks its string from it.
    _subType = SubType::Attendance;
    SetTitle();
    SetText(message);
    SetRewardIcon(rewards);
    // Both setters write the button state explicitly, so neither depends on what the other mode
    // left behind.
    if (eui::Button* ok = btnOk.get()) ok->gameObject()->SetActive(false);
}

void SpecialRewardPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    _subType = SubType::Quest;
    SetTitle();
    // A null record counts as an empty message and an empty reward map, which hides the text, the
    // icon and the amount.
    SetText(record ? record->message : std::string());
    SetRewardIcon(record
                      ? std::map<std::string, std::string>(record->add_info.begin(), record->add_info.end())
                      : std::map<std::string, std::string>{});
    if (eui::Button* ok = btnOk.get()) ok->gameObject()->SetActive(true);
}

void SpecialRewardPopup::SetTitle() {
    if (eui::Label* title = lblTitle.get()) {
        title->gameObject()->SetActive(true);
        // In Quest mode the title stays active but is emptied, which also removes an attendance
        // title left from an earlier use.
        title->SetText(_subType == SubType::Attendance ? LocalizedString::GetString("1604") : std::string());
    }
}

void SpecialRewardPopup::SetText(const std::string& message) {
    if (eui::Label* text = lblText.get()) {
        text->gameObject()->SetActive(!message.empty());
        text->SetText(message);
    }
}

void SpecialRewardPopup::SetRewardIcon(const std::map<std::string, std::string>& rewards) {
    eui::Sprite* icon = imgRewardIcon.get();
    eui::Label* amount = lblRewardAmount.get();
    // The icon name decides whether a reward is shown at all: without it the amount is hidden too,
    // even if the map holds a time or a count.
    const std::string* iconName = Entry(rewards, "reward_icon_0");
    if (!iconName) {
        if (icon) icon->gameObject()->SetActive(false);
        if (amount) amount->gameObject()->SetActive(false);
        return;
    }
    if (icon) {
        icon->gameObject()->SetActive(true);
        icon->SetSpriteName(*iconName);
        // The scale is assigned, not multiplied, so repeated calls keep it at 1.3. The 120-unit
        // icon from Build then measures about 156 units.
        icon->gameObject()->SetLocalScale(iconScale);
    }
    if (!amount) return;
    // A time wins over a count when both are present. The time is shown as it stands, while a
    // count of "5" becomes "x5"; with neither, the label is hidden.
    if (const std::string* time = Entry(rewards, "reward_time_0")) {
        amount->gameObject()->SetActive(true);
        amount->SetText(*time);
    } else if (const std::string* count = Entry(rewards, "reward_amount_0")) {
        amount->gameObject()->SetActive(true);
        amount->SetText("x" + *count);
    } else {
        amount->gameObject()->SetActive(false);
    }
}

void SpecialRewardPopup::Show(const VIEW_OPTIONS& showOptions) {
    // The caller's options are const, so a copy carries the cleared backdrop flag. It must be
    // cleared before the base Show receives the options.
    VIEW_OPTIONS own = showOptions;
    own.isBackDimmedArea = false;
    PopupView::Show(own);
    if (_subType == SubType::Attendance) FadeAttendance(0.0f, 180.0f);
    SetEffect();
    if (TweLabel* ok = lblBtnOK.get()) ok->SetLocalizedString(2303);
}

// Does nothing unless the attendance popup exists and is active in the hierarchy, so callers need
// not check whether it lies underneath.
void SpecialRewardPopup::FadeAttendance(float srcFrontAlpha, float dstFrontAlpha) {
    UIManager* views = UIManager::GetInstance();
    if (auto* attendance = views->GetpnlView<AttendancePopup>(UI_VIEW::AttandancePopup);
        attendance && attendance->gameObject()->activeInHierarchy())
        attendance->OnFade(views->GetDimmedArea(), srcFrontAlpha, dstFrontAlpha);
}

void SpecialRewardPopup::SetEffect() {
    const int rootOrder = rootPanel ? rootPanel->sortingOrder : 0;
    AddSortOrder(rootOrder + 2);
    engine::GameObject* reward = transReward.get();
    const auto& load = PopupFrame::services().loadEffectObject;
    // Without the reward object or a registered loader the popup simply appears without glows; the
    // sort order above has been applied by then.
    if (!reward || !load) return;
    const engine::Vector3 at =
        imgRewardIcon ? imgRewardIcon->gameObject()->localPosition() : engine::Vector3::Zero();
    const int order = rootPanel ? rootPanel->sortingOrder : 0;
    const auto make = [&](engine::Ref<engine::GameObject>& slot, const char* name, int sortingOrder) {
        // A filled slot is kept, so showing the popup again before it has finished hiding does not
        // stack a second glow. The first glow depends on the mode, so a change of glow needs the
        // slot emptied first.
        if (slot) return;
        if (engine::GameObject* effect = load(name, reward)) {
            effect->SetLocalPosition(at);
            RenderQueueModifier::SetSortingOrder(effect, sortingOrder);
            slot = engine::Ref<engine::GameObject>(effect);
        }
    };
    // One glow goes behind the panel's own order and the other in front: an order of 10 gives 9
    // and 11.
    make(_effect_item_01, _subType == SubType::Quest ? "quest_item_01" : "attendance_item_01", order - 1);
    make(_effect_item_02, "quest_item_02", order + 1);
}

engine::Routine SpecialRewardPopup::HideAnimation() {
    // The dim layer is told to fade before the base animation is awaited, so both run over the
    // same period instead of one after the other.
    if (_subType == SubType::Attendance) FadeAttendance(180.0f, 0.0f);
    co_await UIPnlView::HideAnimation();
}

void SpecialRewardPopup::OnCompleteHideAction() {
    // The backdrop flag was cleared at show, so the base leaves the shared backdrop alone.
    PopupView::OnCompleteHideAction();
    // Emptying the slots matters as much as destroying the objects: SetEffect makes a glow only
    // for an empty slot.
    for (auto* effect : {&_effect_item_01, &_effect_item_02}) {
        if (engine::GameObject* object = effect->get()) engine::DestroyImmediate(object);
        *effect = {};
    }
}

void SpecialRewardPopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::SpecialRewardPopup);
}

// Hides the popup as OnClickOk does, but without the click sound.
void SpecialRewardPopup::OnClick() {
    UIManager::GetInstance()->HidePanel(UI_VIEW::SpecialRewardPopup);
}

engine::GameObject* SpecialRewardPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("SpecialRewardPopup", parent);
    root->AddComponent<SpecialRewardPopup>();
    AddSprite(root, "imgBg", engine::Vector3::Zero(), 460, 420, 0);
    AddLabel(root, "lblTitle", engine::Vector3(0.0f, 160.0f, 0.0f), 400, 50, 34);
    engine::GameObject* reward = engine::GameObject::Create("reward", root);
    reward->SetLocalPosition(engine::Vector3(0.0f, 30.0f, 0.0f));
    AddSprite(reward, "imgRewardIcon", engine::Vector3::Zero(), 120, 120, 4);
    AddLabel(reward, "lblAmount", engine::Vector3(0.0f, -80.0f, 0.0f), 200, 44, 30);
    AddLabel(root, "lblText", engine::Vector3(0.0f, -100.0f, 0.0f), 400, 60, 24);
    // The button is made without a label of its own, because AutoSetting expects a TweLabel at
    // "btnOk/lblBtnOK"; it is added by hand below.
    eui::Button* ok = AddButton(root, "btnOk", engine::Vector3(0.0f, -170.0f, 0.0f), 200, 70, nullptr);
    engine::GameObject* label = engine::GameObject::Create("lblBtnOK", ok->gameObject());
    auto* twe = label->AddComponent<TweLabel>();
    twe->SetDimensions(180, 50);
    twe->depth = 5;
    popup_template::AddShowHideTweens(root);
    return root;
}
