#include "app/LobbyPopupPreparers.h"

#include <string>

#include "app/PopupTool.h"
#include "core/LocalData.h"
#include "popups/MailItemPopup.h"
#include "popups/MailProcessData.h"
#include "popups/UIMailItem.h"
#include "ui/UIManager.h"

namespace {

using json = nlohmann::json;

// A text field the data must have; the reason when it does not.
const std::string* TextField(const json& data, const char* key, std::string& error) {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_string()) {
        error = std::string("the data needs {\"") + key + "\": text}";
        return nullptr;
    }
    return it->get_ptr<const std::string*>();
}

// View 58 {"mailId"}: the mail of the store, received as its mailbox row receives it.
bool PrepareMailItem(const json& data, std::string& error) {
    const std::string* id = TextField(data, "mailId", error);
    if (!id) return false;
    const MailData* stored =
        LocalData::mailProcessData ? LocalData::mailProcessData->GetMailData(*id) : nullptr;
    if (!stored) {
        error = "no mail \"" + *id + "\" in the mailbox";
        return false;
    }
    UIManager* ui = UIManager::GetInstance();
    auto* popup = ui->GetpnlView<MailItemPopup>(UI_VIEW::MailItemPopup);
    if (!popup) {
        error = "this build cannot make the mail item popup";
        return false;
    }
    // The popup shows its own copy; the store may change while it is open.
    static MailData shown;
    shown = *stored;
    ui->ShowPanel(UI_VIEW::MailItemPopup);
    popup->SetData(&shown, [] { UIMailItem::AcceptItemMail(shown); });
    return true;
}

}  // namespace

void RegisterLobbyPopupPreparers() {
    PopupTool::RegisterPreparer(UI_VIEW::MailItemPopup, &PrepareMailItem);
}
