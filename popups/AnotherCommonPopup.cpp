/*
 * SetData turns a popup record into message, title, buttons and an optional countdown. The message
 * is kept as a pattern, which Update fills again with the hours and minutes left until firedTime,
 * and when that time is reached the popup asks PopupManager for a restart. The buttons end in
 * Close with OK or CLOSE as the result. Build makes all parts under fixed names, AutoSetting finds
 * them by those names, and SetButton then shows the ones the record's type needs.
 */
#include "popups/AnotherCommonPopup.h"

#include <charconv>

#include "core/Util.h"
#include "engine/io/Log.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;

namespace {

// A part that was not found is skipped, so SetButton can go through its whole list without
// testing.
void SetActive(const engine::Component* part, bool active) {
    if (part) part->gameObject()->SetActive(active);
}

void SetText(const engine::Ref<eui::Label>& label, const std::string& text) {
    if (eui::Label* l = label.get()) l->SetText(text);
}

// Whole UTC seconds from decimal text; 0 for text that is not a number.
int64_t ParseSeconds(const std::string& text) {
    // The whole text must be a number that fits: "120" gives 120, while "120s", an empty text and
    // an overflowing value give 0. A negative number is returned as it is, and SetData then starts
    // no countdown for it.
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// The pattern with its placeholders filled; a pattern that does not fit stays as it is.
std::string Formatted(const std::string& pattern, std::string hours, std::string minutes) {
    // The result is empty when the pattern and the two values do not fit, and the pattern itself
    // is then shown.
    return Util::FormatText(pattern, {std::move(hours), std::move(minutes)}).value_or(pattern);
}

}  // namespace

void AnotherCommonPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    popupFrame = Part<PopupFrame>("frame");
    transTitle = engine::Ref<engine::GameObject>(gameObject()->Find("title"));
    title_top = Part<eui::Label>("title/lblTitle_top");
    title_botton = Part<eui::Label>("title/lblTitle_bottom");
    lblText = Part<eui::Label>("lblText");
    btnOk = Part<eui::Button>("btnOk");
    btnYes = Part<eui::Button>("btnYes");
    btnNo = Part<eui::Button>("btnNo");
    btnClose = Part<eui::Button>("btnClose");
    btnDelete = Part<eui::Button>("btnDelete");
    lblYes = Part<eui::Label>("btnYes/LabelYes");
    lblYesBg = Part<eui::Label>("btnYes/LabelYesBg");
    lblNo = Part<eui::Label>("btnNo/LabelNo");
    lblNoBg = Part<eui::Label>("btnNo/LabelNoBg");
    lblBtnOk = Part<eui::Label>("btnOk/Label");
    lblBtnDelete = Part<eui::Label>("btnDelete/Label");
    if (PopupFrame* f = popupFrame.get()) f->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
}

void AnotherCommonPopup::Bind(eui::Button* button, void (AnotherCommonPopup::*action)()) {
    SetButtonAction(button, this, action);
}

void AnotherCommonPopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    // Cleared before the null test, so a countdown from an earlier record does not run on under a
    // new or missing one.
    firedTime = 0;
    isLeftTime = false;
    if (!record) return;
    // The unfilled text is kept because each countdown step formats it anew.
    message = record->message;
    SetMessage(message, false);
    SetActive(lblText.get(), true);

    if (engine::GameObject* title = transTitle.get()) title->SetActive(false);
    // An empty title and the text "0" both mean no title, so the block hidden just above stays
    // hidden.
    if (!record->title.empty() && record->title != "0") {
        if (engine::GameObject* title = transTitle.get()) title->SetActive(true);
        SetText(title_top, record->title);
        // Both labels carry the same text; Build places the second 3 units lower.
        SetText(title_botton, record->title);
    }

    // Without "left_time" the message stays as written, and an empty value fills in "00" and "00"
    // with no countdown. Otherwise the value is the UTC second at which the time ends.
    if (const auto it = record->add_info.find("left_time"); it != record->add_info.end()) {
        if (it->second.empty()) {
            SetMessage(Formatted(message, "00", "00"), false);
        } else {
            firedTime = ParseSeconds(it->second);
            // Text that is not a number gives 0 and no countdown. A time already past, such as 1,
            // still counts as one, so the next Update asks for the restart.
            isLeftTime = firedTime > 0;
            ShowLeftTime(GetLeftTimeCalc());
        }
    }
    SetButton(record->buttonType);
}

// The time left is held at zero once the end has passed, so callers never see a negative value.
int64_t AnotherCommonPopup::GetLeftTimeCalc() const {
    const int64_t left = firedTime - Util::GetCurrentUTCTime();
    return left > 0 ? left : 0;
}

// For 7265 seconds, hours is 2 and minutes is 121 - 120 = 1, shown as "2" and "1" without padding.
// Seconds are dropped, so the last minute reads "0" and "0" until the end turns it into "00" and
// "00".
void AnotherCommonPopup::ShowLeftTime(int64_t seconds) {
    if (seconds <= 0) {
        SetMessage(Formatted(message, "00", "00"), false);
        return;
    }
    const int64_t hours = seconds / 3600;
    const int64_t minutes = seconds / 60 - hours * 60;
    SetMessage(Formatted(message, std::to_string(hours), std::to_string(minutes)), false);
}

void AnotherCommonPopup::SetMessage(const std::string& text, bool) {
    SetText(lblText, text);
}

// The time left is worked out from the clock each frame instead of being counted down, so slow or
// skipped frames cause no drift.
void AnotherCommonPopup::Update() {
    if (!isLeftTime) return;
    const int64_t left = GetLeftTimeCalc();
    ShowLeftTime(left);
    if (left > 0) return;
    // Cleared before the restart is asked for, so later frames do not ask again.
    isLeftTime = false;
    engine::Log::Info("another-common popup: the countdown ended; restarting");
    PopupManager::GetInstance()->OnRestart();
}

void AnotherCommonPopup::SetButton(const std::string& buttonType) {
    // All buttons are hidden first, so a second record does not leave those of the previous type
    // on screen.
    for (const engine::Ref<eui::Button>* button : {&btnOk, &btnYes, &btnNo, &btnDelete, &btnClose})
        SetActive(button->get(), false);
    // Shared by the two types with a pair of buttons, which differ only in their text ids. Each
    // text goes to the label and its background copy, which have to stay equal.
    const auto yesNo = [this](const char* yes, const char* no) {
        SetActive(btnYes.get(), true);
        SetActive(btnNo.get(), true);
        const std::string yesText = LocalizedString::GetString(yes);
        const std::string noText = LocalizedString::GetString(no);
        SetText(lblYes, yesText);
        SetText(lblYesBg, yesText);
        SetText(lblNo, noText);
        SetText(lblNoBg, noText);
        Bind(btnYes.get(), &AnotherCommonPopup::OnClickYes);
        Bind(btnNo.get(), &AnotherCommonPopup::OnClickClose);
    };
    if (buttonType == PopupButtonType::NONE || buttonType == PopupButtonType::CONFIRM) {
        SetActive(btnOk.get(), true);
        // The same button serves both types but reports differently: CLOSE for NONE and OK for
        // CONFIRM.
        Bind(btnOk.get(), buttonType == PopupButtonType::NONE ? &AnotherCommonPopup::OnClickClose
                                                              : &AnotherCommonPopup::OnClickOk);
    } else if (buttonType == PopupButtonType::YESNO) {
        yesNo("2301", "2302");
    } else if (buttonType == PopupButtonType::PERMISSION) {
        yesNo("6017", "6016");
    } else if (buttonType == PopupButtonType::DELETE) {
        SetActive(btnDelete.get(), true);
        SetActive(btnClose.get(), true);
        Bind(btnDelete.get(), &AnotherCommonPopup::OnClickDelete);
        Bind(btnClose.get(), &AnotherCommonPopup::OnClickClose);
    } else {
        engine::Log::Warning("another-common popup: unknown button type \"", buttonType, "\"; no button");
    }
}

void AnotherCommonPopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    // These two texts do not depend on the button type, unlike the yes and no texts, which
    // SetButton chooses.
    SetText(lblBtnOk, LocalizedString::GetString("2303"));
    SetText(lblBtnDelete, LocalizedString::GetString("617"));
}

void AnotherCommonPopup::Hide() {
    if (PopupFrame* f = popupFrame.get()) f->Hide();
    PopupView::Hide();
}

void AnotherCommonPopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close(PopupButtonResult::OK);
}

// Yes and Delete report the same result as Ok, so whoever receives it sees one value for every
// confirming button.
void AnotherCommonPopup::OnClickYes() {
    OnClickOk();
}

void AnotherCommonPopup::OnClickDelete() {
    OnClickOk();
}

void AnotherCommonPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close(PopupButtonResult::CLOSE);
}

engine::GameObject* AnotherCommonPopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot("AnotherCommonPopup", parent);
    root->AddComponent<AnotherCommonPopup>();
    popup_template::AddFrame(root, 560, 420)->AddComponent<PopupFrame>();
    engine::GameObject* title = engine::GameObject::Create("title", root);
    title->SetLocalPosition(engine::Vector3(0.0f, 165.0f, 0.0f));
    AddLabel(title, "lblTitle_top", engine::Vector3::Zero(), 440, 50, 34);
    AddLabel(title, "lblTitle_bottom", engine::Vector3(0.0f, -3.0f, 0.0f), 440, 50, 34)->depth = 4;
    AddLabel(root, "lblText", engine::Vector3(0.0f, 20.0f, 0.0f), 480, 180, 26);
    AddButton(root, "btnOk", engine::Vector3(0.0f, -140.0f, 0.0f), 220, 80, "Label");
    eui::Button* yes =
        AddButton(root, "btnYes", engine::Vector3(-120.0f, -140.0f, 0.0f), 200, 80, "LabelYes");
    // The background label is a child of the button, which gives it the path "btnYes/LabelYesBg"
    // that AutoSetting looks for.
    AddLabel(yes->gameObject(), "LabelYesBg", engine::Vector3(0.0f, -2.0f, 0.0f), 184, 64, 28)->depth = 4;
    eui::Button* no = AddButton(root, "btnNo", engine::Vector3(120.0f, -140.0f, 0.0f), 200, 80, "LabelNo");
    AddLabel(no->gameObject(), "LabelNoBg", engine::Vector3(0.0f, -2.0f, 0.0f), 184, 64, 28)->depth = 4;
    AddButton(root, "btnDelete", engine::Vector3(0.0f, -140.0f, 0.0f), 220, 80, "Label");
    AddButton(root, "btnClose", engine::Vector3(250.0f, 180.0f, 0.0f), 64, 64, nullptr);
    // The buttons start hidden, and btnOk, btnDelete and the yes/no pair overlap around the same
    // height, so SetButton must pick which ones appear.
    for (const char* name : {"btnOk", "btnYes", "btnNo", "btnDelete", "btnClose"})
        root->Find(name)->SetActive(false);
    popup_template::AddShowHideTweens(root);
    return root;
}
