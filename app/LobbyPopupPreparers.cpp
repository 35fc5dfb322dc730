#include "app/LobbyPopupPreparers.h"

#include <string>
#include <utility>
#include <vector>

#include "app/PopupTool.h"
#include "core/LocalData.h"
#include "engine/scene/Trace.h"
#include "popups/MailItemPopup.h"
#include "popups/MailProcessData.h"
#include "popups/NoticeOrangePopup.h"
#include "popups/RewardBoxEventPopup.h"
#include "popups/TarvoChestPopup.h"
#include "popups/UIMailItem.h"
#include "popups/UseConsentFormPopup.h"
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

// A whole-number field from low to high; nullopt (and the reason) when it is missing or out of range.
std::optional<int> WholeField(const json& data, const char* key, int low, int high, std::string& error) {
    const auto it = data.find(key);
    if (it == data.end() || !it->is_number_integer() || it->get<int64_t>() < low ||
        it->get<int64_t>() > high) {
        error = std::string("the data needs {\"") + key + "\": a whole number from " + std::to_string(low) +
                " to " + std::to_string(high) + "}";
        return std::nullopt;
    }
    return it->get<int>();
}

template <class T>
T* ViewOf(UI_VIEW view, std::string& error) {
    T* popup = UIManager::GetInstance()->GetpnlView<T>(view);
    if (!popup) error = std::string("this build cannot make the view ") + std::string(UiViewName(view));
    return popup;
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
    auto* popup = ViewOf<MailItemPopup>(UI_VIEW::MailItemPopup, error);
    if (!popup) return false;
    // The popup shows its own copy; the store may change while it is open.
    static MailData shown;
    shown = *stored;
    UIManager::GetInstance()->ShowPanel(UI_VIEW::MailItemPopup);
    popup->SetData(&shown, [] { UIMailItem::AcceptItemMail(shown); });
    return true;
}

// View 42 {"box": 0-4, "rewards": {code: amount text}, "hideFirstButton"}, as the special shop
// opens it.
bool PrepareRewardBox(const json& data, std::string& error) {
    const std::optional<int> box = WholeField(data, "box", 0, 4, error);
    if (!box) return false;
    std::vector<std::pair<std::string, std::string>> rewards;
    if (const auto it = data.find("rewards"); it != data.end()) {
        if (!it->is_object()) {
            error = "\"rewards\" must be an object of item code to amount text";
            return false;
        }
        for (const auto& [code, amount] : it->items()) {
            if (!amount.is_string()) {
                error = "the amount of \"" + code + "\" must be text";
                return false;
            }
            rewards.emplace_back(code, amount.get<std::string>());
        }
    }
    auto* popup = ViewOf<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup, error);
    if (!popup) return false;
    popup->SetGiftBoxNum(*box, data.value("hideFirstButton", false));
    popup->SetRewardData(rewards);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::RewardBoxEventPopup);
    return true;
}

// View 48 {"stageIndex"}, as the world map opens it.
bool PrepareChest(const json& data, std::string& error) {
    const std::optional<int> index = WholeField(data, "stageIndex", 0, 100000, error);
    if (!index) return false;
    auto* popup = ViewOf<TarvoChestPopup>(UI_VIEW::TarvoChestPopup, error);
    if (!popup) return false;
    popup->SetStageData(*index);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::TarvoChestPopup);
    return true;
}

// View 61 {"buttonType": "ACCEPT" | "PERMISSION"}, as the start-up shows it; its action is traced.
bool PrepareConsent(const json& data, std::string& error) {
    const std::string* type = TextField(data, "buttonType", error);
    if (!type) return false;
    auto* popup = ViewOf<UseConsentFormPopup>(UI_VIEW::UseConsentFormPopup, error);
    if (!popup) return false;
    UIManager::GetInstance()->ShowPanel(UI_VIEW::UseConsentFormPopup);
    popup->SetButtonType(*type, [type = *type] {
        engine::Trace::Event("consent.action", {{"buttonType", type}});
    });
    return true;
}

// View 72 {"type": 0 (Notice) | 1 (ChampionReward)}: shown, then filled, as its callers do.
bool PrepareOrange(const json& data, std::string& error) {
    const std::optional<int> type = WholeField(data, "type", 0, 1, error);
    if (!type) return false;
    auto* popup = ViewOf<NoticeOrangePopup>(UI_VIEW::NoticeOrangePopup, error);
    if (!popup) return false;
    UIManager::GetInstance()->ShowPanel(UI_VIEW::NoticeOrangePopup);
    popup->SetData(static_cast<NoticeOrangePopup::OrangePopupType>(*type));
    return true;
}

}  // namespace

void RegisterLobbyPopupPreparers() {
    PopupTool::RegisterPreparer(UI_VIEW::MailItemPopup, &PrepareMailItem);
    PopupTool::RegisterPreparer(UI_VIEW::RewardBoxEventPopup, &PrepareRewardBox);
    PopupTool::RegisterPreparer(UI_VIEW::TarvoChestPopup, &PrepareChest);
    PopupTool::RegisterPreparer(UI_VIEW::UseConsentFormPopup, &PrepareConsent);
    PopupTool::RegisterPreparer(UI_VIEW::NoticeOrangePopup, &PrepareOrange);
}
