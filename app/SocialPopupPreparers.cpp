#include "app/SocialPopupPreparers.h"

#include <string>

#include "app/PopupTool.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "social/TournamentData.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/UIManager.h"

namespace {

using json = nlohmann::json;

// {"TOURNAMENT": {settings}} applies that league event first (as a reply carrying it would); the
// league of the login (or of the applied replies) stands otherwise.
bool ApplyLeague(const json& data, std::string& error) {
    const auto it = data.find("TOURNAMENT");
    if (it == data.end()) return true;
    if (!it->is_object()) {
        error = "\"TOURNAMENT\" must be an object of texts";
        return false;
    }
    P_EventInfo event;
    event.event_code = "TOURNAMENT";
    for (const auto& [key, value] : it->items()) {
        if (!value.is_string()) {
            error = "the \"TOURNAMENT\" value of \"" + key + "\" must be text";
            return false;
        }
        event.add_info[key] = value.get<std::string>();
    }
    if (LocalData::tournamentData) LocalData::tournamentData->LoadData(event);
    return true;
}

// View 49 {"TOURNAMENT"?}: the server's popup type "TOURNAMENT".
bool PrepareStarLeague(const json& data, std::string& error) {
    if (!ApplyLeague(data, error)) return false;
    std::optional<PopupData> record = PopupTool::RecordFromJson(data, error);
    if (!record) return false;
    record->type = PopupType::TOURNAMENT_NOTI;
    PopupManager::GetInstance()->OpenPopup(std::move(*record));
    return true;
}

// View 19 {"add_info": reward map} or {"rewards": {code: amount}}: queued as the lobby queues a
// pending league reward ("STARLEAGUE_REWARD_POPUP", title "5607").
bool PrepareStarLeagueReward(const json& data, std::string& error) {
    std::optional<PopupData> record = PopupTool::RecordFromJson(data, error);
    if (!record) return false;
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
            for (auto& [key, value] :
                 PopupManager::GetRewardAddInfo(code, Util::StringToInt(amount.get<std::string>()), ""))
                record->add_info[key] = value;
        }
    }
    record->type = PopupType::STARLEAGUE_REWARD_POPUP;
    if (record->title.empty()) record->title = "5607";
    PopupManager::GetInstance()->OpenPopup(std::move(*record));
    return true;
}

}  // namespace

void RegisterSocialPopupPreparers() {
    PopupTool::RegisterPreparer(UI_VIEW::StarLeaguePopup, &PrepareStarLeague);
    PopupTool::RegisterPreparer(UI_VIEW::StarLeagueRewardPopup, &PrepareStarLeagueReward);
}
