/*
 * The popup collects two agreements, either through their boxes or through one button for both,
 * and all ways meet in CheckAllAgreement. That method saves the consent, ticks the boxes and
 * starts the short wait before onAgreed is called. The isCheck flags hold what has been given,
 * while isClickButton marks that the button was used and keeps the box handlers from completing
 * the agreement a second time. BuildTemplate creates the objects by name and AutoSetting finds
 * them by the same paths, so both must change together.
 */
#include "popups/AgreePopup.h"

#include <ctime>

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/services/WebView.h"
#include "engine/ui/BoxCollider.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// A missing object and a missing component both give an empty reference, which is why the users of
// these parts test them first.
template <class T>
engine::Ref<T> PartAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

// A page address of a text opens in the web popup only when it is https with a host.
void OpenPage(const std::string& address) {
    if (!engine::services::IsHttpsAddressWithHost(address)) {
        engine::Log::Warning("terms: the page address is not https with a host; not opened");
        return;
    }
    Util::OpenWebView(address);
}

}  // namespace

bool AgreePopup::isAllAgreement() {
    return engine::io::PreferenceStore::GetInt("AllAgreement", 0) != 0;
}

void AgreePopup::isAllAgreement(bool value) {
    // The flag is stored as 1 or 0, and the reader takes any number but 0 as given.
    engine::io::PreferenceStore::SetInt("AllAgreement", value ? 1 : 0);
    engine::io::PreferenceStore::Save();
}

engine::GameObject* AgreePopup::BuildTemplate(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<AgreePopup>();
    popup_template::AddFrame(root, 560, 640)->AddComponent<PopupFrame>();
    AddLabel(root, "lblTitle", engine::Vector3(0.0f, 270.0f, 0.0f), 440, 50, 34)->SetText("Terms");
    // Builds one agreement row at height y, with the box on the left and the page button beside
    // it. The holder is returned so that the game row can take an extra note label.
    const auto agreement = [root](const char* group, const char* button, float y) {
        engine::GameObject* holder = engine::GameObject::Create(group, root);
        holder->SetLocalPosition(engine::Vector3(0.0f, y, 0.0f));
        eui::Sprite* box = AddSprite(holder, "toggleCheck", engine::Vector3(-200.0f, 0.0f, 0.0f), 60, 60, 3);
        box->gameObject()->AddComponent<eui::BoxCollider>();
        auto* toggle = box->gameObject()->AddComponent<eui::Toggle>();
        eui::Sprite* mark = AddSprite(box->gameObject(), "check", engine::Vector3::Zero(), 44, 44, 4);
        // The toggle controls the tick mark as its active object, and the mark starts hidden to
        // match an unticked box.
        toggle->activeObject = engine::Ref<engine::GameObject>(mark->gameObject());
        mark->gameObject()->SetActive(false);
        AddButton(holder, button, engine::Vector3(40.0f, 0.0f, 0.0f), 380, 60, "lblTitle");
        return holder;
    };
    AddLabel(agreement("gameAgreement", "btnGameAgreement", 120.0f), "label_noti",
             engine::Vector3(40.0f, -50.0f, 0.0f), 380, 40, 20);
    agreement("personalAgreement", "btnPersonalAgreement", -30.0f);
    AddButton(root, "btnAgree", engine::Vector3(0.0f, -250.0f, 0.0f), 240, 80, "lblAgree");
    popup_template::AddShowHideTweens(root);
    return root;
}

void AgreePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    engine::GameObject* root = gameObject();
    popupFrame = PartAt<PopupFrame>(root, "frame");
    btnAgree = PartAt<eui::Button>(root, "btnAgree");
    lblBtnAgree = PartAt<eui::Label>(root, "btnAgree/lblAgree");
    toggleGameAgreement = PartAt<eui::Toggle>(root, "gameAgreement/toggleCheck");
    btnGameAgreeement = PartAt<eui::Button>(root, "gameAgreement/btnGameAgreement");
    lblGameAgrement = PartAt<eui::Label>(root, "gameAgreement/btnGameAgreement/lblTitle");
    lblNoti = PartAt<eui::Label>(root, "gameAgreement/label_noti");
    togglePersonalAgreement = PartAt<eui::Toggle>(root, "personalAgreement/toggleCheck");
    btnPersonalAgreement = PartAt<eui::Button>(root, "personalAgreement/btnPersonalAgreement");
    lblPersonalAgree = PartAt<eui::Label>(root, "personalAgreement/btnPersonalAgreement/lblTitle");
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Small, rootPanel.get());
    BindButton(this, "btnAgree", &AgreePopup::OnClickAgree);
    BindButton(this, "gameAgreement/btnGameAgreement", &AgreePopup::OnClickOpenGameAgreement);
    BindButton(this, "personalAgreement/btnPersonalAgreement", &AgreePopup::OnClickOpenPersonalInfoAgreement);
    // The handlers hold a reference and test it instead of capturing "this", so a change that
    // arrives after the popup is gone does nothing. Each run of AutoSetting appends handlers, so
    // it belongs once to each popup.
    const engine::Ref<AgreePopup> self(this);
    if (eui::Toggle* toggle = toggleGameAgreement.get())
        toggle->onChange.push_back([self](bool on) {
            if (AgreePopup* view = self.get()) view->OnChangeGameAgreement(on);
        });
    if (eui::Toggle* toggle = togglePersonalAgreement.get())
        toggle->onChange.push_back([self](bool on) {
            if (AgreePopup* view = self.get()) view->OnChangePersonalInfoAgreement(on);
        });
}

void AgreePopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // Each entry pairs a label with its text id, and labels that were not found are skipped.
    const std::pair<engine::Ref<eui::Label>*, const char*> texts[] = {
        {&lblBtnAgree, "330"}, {&lblGameAgrement, "301"}, {&lblNoti, "302"}, {&lblPersonalAgree, "303"}};
    for (const auto& [label, id] : texts)
        if (eui::Label* l = label->get()) l->SetText(LocalizedString::GetString(id));
    // The boxes start unticked; the agreements given keep their flags.
    if (eui::Toggle* toggle = toggleGameAgreement.get()) toggle->Set(false, false);
    // The second argument sets the box without running its handler, which the kept flags depend
    // on: OnChangePersonalInfoAgreement(false) would clear isCheckPersonalAgree.
    if (eui::Toggle* toggle = togglePersonalAgreement.get()) toggle->Set(false, false);
    // Makes the button usable again, as OnClickAgree ignores clicks while this is set.
    isClickButton = false;
}

void AgreePopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    UIPnlView::Hide();
}

// The C calendar counts years from 1900 and months from 0, so tm_year 130 and tm_mon 2 become
// "2030" and "3". The numbers are not padded.
void AgreePopup::SlideDated(const char* textId) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    UIManager::GetInstance()->OpenSliderPopup(
        LocalizedString::GetString(textId, {std::to_string(local.tm_year + 1900),
                                            std::to_string(local.tm_mon + 1), std::to_string(local.tm_mday)}),
        false, 2.0f);
}

void AgreePopup::OnClickAgree() {
    if (isClickButton) return;
    // Set before CheckAllAgreement, because ticking the boxes there can run their handlers, and
    // these would otherwise call CheckAllAgreement again.
    isClickButton = true;
    if (!isCheckGameAgree) SlideDated("305");
    // Also set before the boxes are ticked, so the game handler finds the agreement already given
    // and does not slide in "305" a second time.
    isCheckGameAgree = true;
    CheckAllAgreement();
    LocalData::SetPush(true);
}

void AgreePopup::OnChangeGameAgreement(bool on) {
    if (on) {
        // The message appears only when the state changes, so a repeated "on" stays silent.
        if (!isCheckGameAgree) SlideDated("305");
        isCheckGameAgree = true;
        LocalData::SetNightPush(true);
        LocalData::SetPush(true);
        // Whichever box is ticked second completes the agreement; the personal handler makes the
        // mirrored test.
        if (isCheckPersonalAgree && !isClickButton) CheckAllAgreement();
        return;
    }
    // Withdrawing reports the date only if the agreement had been given.
    if (isCheckGameAgree) SlideDated("306");
    isCheckGameAgree = false;
}

void AgreePopup::OnChangePersonalInfoAgreement(bool on) {
    isCheckPersonalAgree = on;
    if (on && isCheckGameAgree && !isClickButton) CheckAllAgreement();
}

// The page address is itself a localized text, so it passes through the check in OpenPage before
// anything opens.
void AgreePopup::OnClickOpenGameAgreement() {
    OpenPage(LocalizedString::GetString("1503"));
}

void AgreePopup::OnClickOpenPersonalInfoAgreement() {
    OpenPage(LocalizedString::GetString("1504"));
}

// The consent is saved before the boxes and the wait, so it is kept even if the popup closes
// within that half second.
void AgreePopup::CheckAllAgreement() {
    isAllAgreement(true);
    if (eui::Toggle* toggle = toggleGameAgreement.get()) toggle->Set(true);
    if (eui::Toggle* toggle = togglePersonalAgreement.get()) toggle->Set(true);
    StartCoroutine(AgreeRoutine());
}

engine::Routine AgreePopup::AgreeRoutine() {
    co_await engine::WaitSeconds(kAgreeWait);
    // The call runs on a local copy, so the callback may replace onAgreed or take the popup down
    // while it is running. With no callback set, nothing happens.
    if (std::function<void()> agreed = onAgreed) agreed();
}
