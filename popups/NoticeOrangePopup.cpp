/*
 * Shows one of two notes about oranges in the same popup: a general one, or the next reward of the
 * champions league. Build creates a block for each, AutoSetting binds them, Show sets the shared
 * texts, and SetData picks the block and fills it from LocalData. SetData comes after Show. Both
 * buttons simply close the popup.
 */
#include "popups/NoticeOrangePopup.h"

#include "core/LocalData.h"
#include "fx/SoundManager.h"
#include "social/ChampionsLeagueData.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

void NoticeOrangePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    // OnClickClose passes this value to HidePanel, so it has to be set before a click can arrive.
    viewType = UI_VIEW::NoticeOrangePopup;
    popupFrame = Part<PopupFrame>("frame");
    _tweLblTitle = Part<TweLabel>("title");
    _tweLblOK = Part<TweLabel>("btnOk/lblOk");
    // Both blocks have a child called "lblMessage", so the block's name must be part of the path.
    _lblChampionMessage = Part<eui::Label>("Champion/lblMessage");
    _lblNormalMessage = Part<eui::Label>("NormalNotice/lblMessage");
    _lblCount = Part<eui::Label>("Champion/lblCount");
    _championReward = engine::Ref<engine::GameObject>(gameObject()->Find("Champion"));
    _normalNotice = engine::Ref<engine::GameObject>(gameObject()->Find("NormalNotice"));
    // Close and OK share a handler; no result is reported for either.
    _btnClear = BindButton(this, "btnClose", &NoticeOrangePopup::OnClickClose);
    _btnOK = BindButton(this, "btnOk", &NoticeOrangePopup::OnClickClose);
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
}

void NoticeOrangePopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // Title and OK text are the same for both notes, which is why they are set here and not in
    // SetData.
    if (TweLabel* title = _tweLblTitle.get()) title->SetLocalizedString(6801);
    if (TweLabel* ok = _tweLblOK.get()) ok->SetLocalizedString(2303);
}

void NoticeOrangePopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    // Waits for the show action to complete, unlike SetEffect, which Show starts right away.
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void NoticeOrangePopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

void NoticeOrangePopup::SetData(OrangePopupType type) {
    const bool champion = type == OrangePopupType::ChampionReward;
    // The blocks are switched in opposite directions, so exactly one of them is visible after the
    // call, whatever was shown before.
    if (engine::GameObject* block = _championReward.get()) block->SetActive(champion);
    if (engine::GameObject* block = _normalNotice.get()) block->SetActive(!champion);
    if (eui::Label* count = _lblCount.get()) count->gameObject()->SetActive(champion);
    if (champion) {
        // Without league data the default-made reward is shown as it is; the popup still fills its
        // labels.
        ChampionsLeagueData::ChampionsOrangeReward reward;
        if (const ChampionsLeagueData* league = LocalData::championsData.get())
            reward = league->GetOrangeReward(league->ChampionsLeagueHeadStage());
        if (eui::Label* message = _lblChampionMessage.get())
            message->SetText(LocalizedString::GetString("6802", {std::to_string(reward._stageNum)}));
        if (eui::Label* count = _lblCount.get()) count->SetText(std::to_string(reward._orangeCount));
        return;
    }
    // The decoration button opens at a head-stage index: once open, the note says what oranges are
    // for; before, it names the stage (it read "stage 0" when they were open from the start).
    const std::string key(ButtonConfigEventName(ButtonConfigEvent::BTN_DECO));
    const int open = LocalData::GetButtonConfigOpenValue(key);
    // Turns a zero-based index into a stage number with 15 stages to a chapter: the hundreds are
    // the chapter, the rest the stage, both counted from 1. Index 0 gives 101, 14 gives 115, 15
    // gives 201, and 37 gives (2 + 1) * 100 + 7 + 1 = 308.
    const int stage = (open / 15 + 1) * 100 + open % 15 + 1;
    // "7043" is used once the button is open and needs no number; "6808" is given the stage worked
    // out above.
    if (eui::Label* message = _lblNormalMessage.get())
        message->SetText(LocalData::GetButtonConfigEventValue(key)
                             ? LocalizedString::GetString("7043")
                             : LocalizedString::GetString("6808", {std::to_string(stage)}));
}

// Closes through UIManager rather than calling Hide directly.
void NoticeOrangePopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

// Neither block is hidden here, so the popup shows a proper note only after SetData has chosen
// one.
engine::GameObject* NoticeOrangePopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot("NoticeOrangePopup", parent);
    root->AddComponent<NoticeOrangePopup>();
    popup_template::AddFrame(root, 560, 560)->AddComponent<PopupFrame>();
    popup_template::AddTweLabel(root, "title", engine::Vector3(0.0f, 220.0f, 0.0f), 440, 60, 36);
    engine::GameObject* champion = engine::GameObject::Create("Champion", root);
    AddLabel(champion, "lblMessage", engine::Vector3(0.0f, 60.0f, 0.0f), 460, 120, 26);
    AddLabel(champion, "lblCount", engine::Vector3(0.0f, -50.0f, 0.0f), 200, 50, 30);
    engine::GameObject* normal = engine::GameObject::Create("NormalNotice", root);
    AddLabel(normal, "lblMessage", engine::Vector3(0.0f, 20.0f, 0.0f), 460, 200, 26);
    eui::Button* ok = AddButton(root, "btnOk", engine::Vector3(0.0f, -200.0f, 0.0f), 220, 80, nullptr);
    // Has to sit under the button, because AutoSetting looks for "btnOk/lblOk".
    popup_template::AddTweLabel(ok->gameObject(), "lblOk", engine::Vector3::Zero(), 200, 60, 28);
    AddButton(root, "btnClose", engine::Vector3(250.0f, 240.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}
