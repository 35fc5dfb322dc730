/*
 * Lays out a grid of test buttons in code and wires three of them: one hides the panel and two
 * open the app-request dialog with different filters. One list of names drives the layout, and the
 * wiring finds its buttons by those same names. Both dialog buttons share one method, whose reply
 * handler broadcasts a fixed text whatever the answer was.
 */
#include "devtools/UIPnlTestFacebook.h"

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/services/SocialAccount.h"
#include "engine/ui/Panel.h"
#include "ui/PopupViewTemplates.h"

const std::vector<std::string>& UIPnlTestFacebook::ButtonNames() {
    // The order sets the grid position, and the names bound in Awake must be spelled exactly as
    // here.
    static const std::vector<std::string> names{
        "btnBack",       "btnInviteDialog", "btnInviteCustom", "btnFrindDialog", "btnFrindCustom",
        "btnAskHeart",   "btnGetHeart",     "btnSendHeart",    "btnAskTicket",   "btnGetTicket",
        "btnSendTicket", "btnGetItem",      "btnSendInvitaion"};
    return names;
}

UIPnlTestFacebook* UIPnlTestFacebook::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::ui::Panel>()->depth = 40;
    popup_template::AddLabel(root, "lblTitle", {0.0f, 560.0f, 0.0f}, 600, 50, 34)->SetText("Social requests");
    const auto& names = ButtonNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Two columns, filled row by row: index 0 sits at (-170, 460), index 1 at (170, 460), and
        // index 12 at (-170, -80), as 12 / 2 = 6 rows down.
        const float x = i % 2 == 0 ? -170.0f : 170.0f;
        const float y = 460.0f - 90.0f * static_cast<float>(i / 2);
        engine::ui::Button* button =
            popup_template::AddButton(root, names[i].c_str(), {x, y, 0.0f}, 300, 70, "lblText");
        // The caption is the name without its first three letters, "btn", so each name needs that
        // prefix.
        if (engine::GameObject* label = button->gameObject()->Find("lblText"))
            if (auto* l = label->GetComponent<engine::ui::Label>()) l->SetText(names[i].substr(3));
    }
    // Added last, so the buttons are already under the root when the component comes to look for
    // them.
    return root->AddComponent<UIPnlTestFacebook>();
}

void UIPnlTestFacebook::Awake() {
    MakeButtonDict();
    const engine::Ref<UIPnlTestFacebook> self(this);
    // A name without a button is skipped. Clearing first means a second Awake leaves one handler,
    // not two.
    const auto bind = [&](const char* name, void (UIPnlTestFacebook::*method)()) {
        engine::ui::Button* button = Get_Button(name);
        if (!button) return;
        button->onClick.clear();
        // Holds a checked reference instead of the bare pointer, so a click after the panel is
        // gone does nothing.
        button->AddOnClick([self, method] {
            if (UIPnlTestFacebook* panel = self.get()) (panel->*method)();
        });
    };
    bind("btnBack", &UIPnlTestFacebook::OnClickBack);
    bind("btnInviteDialog", &UIPnlTestFacebook::OnClickInviteDialog);
    bind("btnFrindDialog", &UIPnlTestFacebook::OnClickFriendDialog);
}

void UIPnlTestFacebook::OnClickBack() {
    gameObject()->SetActive(false);
}

void UIPnlTestFacebook::OnClickInviteDialog() {
    OpenDialog("app_non_users", "app_non_users!!!");
}

void UIPnlTestFacebook::OnClickFriendDialog() {
    OpenDialog("app_users", "app_users!!!");
}

// The public fields keep the latest request. The reply handler captures only its own copy of the
// console text, so it does not need the panel to be alive.
void UIPnlTestFacebook::OpenDialog(const std::string& filter, const std::string& console) {
    requestMessage = "테스트 테스트";
    requestFilter = filter;
    requestTitle = "title test";
    engine::Trace::Event("social.appRequestDialog",
                         {{"message", requestMessage}, {"filter", requestFilter}, {"title", requestTitle}});
    engine::services::SocialAccount::Current().AppRequestDialog(
        requestMessage, requestFilter, requestTitle, [console](bool, const std::string&) {
            engine::Trace::Event("sendConsole", {{"text", console}});
            engine::Log::Info("SendConsole: ", console);
            Messenger::Broadcast(MessengerEvent::SendConsole, console);
        });
}
