#include "app/ChampionsPopupPreparers.h"

#include <string>
#include <vector>

#include "app/PopupTool.h"
#include "core/LocalData.h"
#include "net/Payloads.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/UIManager.h"

namespace {

using json = nlohmann::json;

// An object of texts as a map; false with the reason otherwise.
bool Texts(const json& data, const char* key, std::map<std::string, std::string>& out, std::string& error) {
    const auto it = data.find(key);
    if (it == data.end()) return true;
    if (!it->is_object()) {
        error = std::string("\"") + key + "\" must be an object of texts";
        return false;
    }
    for (const auto& [name, value] : it->items()) {
        if (!value.is_string()) {
            error = std::string("the \"") + key + "\" value of \"" + name + "\" must be text";
            return false;
        }
        out[name] = value.get<std::string>();
    }
    return true;
}

// {"LEAGUE"?: {settings}} applies that league event first (as a reply carrying it would);
// {"ranking"?: [{"user_id", "nickname"?, "playform"?, "head_stage"?}]} puts a group ranking into
// the league records; {"myRank"?: n} the player's rank. What the login brought stands otherwise.
bool ApplyLeague(const json& data, std::string& error) {
    std::map<std::string, std::string> settings;
    if (!Texts(data, "LEAGUE", settings, error)) return false;
    if (!settings.empty() && LocalData::championsData) {
        P_EventInfo event;
        event.event_code = "LEAGUE";
        event.add_info = settings;
        LocalData::championsData->LoadData(event);
    }
    if (const auto it = data.find("ranking"); it != data.end()) {
        if (!it->is_array()) {
            error = "\"ranking\" must be a list of rows";
            return false;
        }
        std::vector<P_LeagueInfo> rows;
        for (const json& item : *it) {
            if (!item.is_object() || !item.contains("user_id") || !item["user_id"].is_string()) {
                error = "each \"ranking\" row needs a \"user_id\" text";
                return false;
            }
            P_LeagueInfo row;
            row.user_id = item["user_id"].get<std::string>();
            row.nickname = item.value("nickname", json("")).is_string() ? item.value("nickname", "") : "";
            row.playform = item.value("playform", json("G")).is_string() ? item.value("playform", "G") : "G";
            const json head = item.value("head_stage", json(0));
            row.head_stage = head.is_number_integer() ? head.get<int>() : 0;
            rows.push_back(std::move(row));
        }
        if (LocalData::_championsInfo) LocalData::_championsInfo->SetChampions(rows);
    }
    if (const auto it = data.find("myRank"); it != data.end()) {
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 100000) {
            error = "\"myRank\" must be a whole number from 0 to 100000";
            return false;
        }
        if (LocalData::championsData) LocalData::championsData->ChampionsLeagueMyRank(it->get<int>());
    }
    return true;
}

// View 52 {"LEAGUE"?, "ranking"?, "myRank"?}: shown as the badge shows it; it asks the server
// for the ranking, whose reply draws the rows.
bool PrepareRankPopup(const json& data, std::string& error) {
    if (!ApplyLeague(data, error)) return false;
    UIManager::GetInstance()->ShowPanel(UI_VIEW::ChampionsLeagueRankPopup);
    return true;
}

// View 53 {"LEAGUE"?, "ranking"?, "myRank"?, "ended"?: true, "reward"?: {code: amount}}: "ended"
// flags the ranking as a final one (as the replies after a league's end do), "reward" makes it the
// waiting league reward; queued as "CHAMPIONSLEAGUE_REWARD_POPUP".
bool PrepareResultPopup(const json& data, std::string& error) {
    if (!ApplyLeague(data, error)) return false;
    std::map<std::string, std::string> reward;
    if (!Texts(data, "reward", reward, error)) return false;
    if (!reward.empty()) {
        P_RewardInfo row;
        row.type = "league";
        row.rewards = reward;
        LocalData::champions_reward = row;
    }
    if (const auto it = data.find("ended"); it != data.end()) {
        if (!it->is_boolean()) {
            error = "\"ended\" must be true or false";
            return false;
        }
        if (LocalData::championsData) LocalData::championsData->IsRewardPopupOpen(it->get<bool>());
    }
    PopupManager::GetInstance()->OpenPopup(std::string(PopupType::CHAMPIONSLEAGUE_REWARD_POPUP), "", "",
                                           "NONE", nullptr, nullptr);
    return true;
}

}  // namespace

void RegisterChampionsPopupPreparers() {
    PopupTool::RegisterPreparer(UI_VIEW::ChampionsLeagueRankPopup, &PrepareRankPopup);
    PopupTool::RegisterPreparer(UI_VIEW::ChampionsLeagueResultPopup, &PrepareResultPopup);
}
