#include "devserver/LeagueRules.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "devserver/Champions.h"
#include "devserver/Seasons.h"

namespace devserver::rules {

using nlohmann::json;

// The champions league's fields of a login or a finish: the player's place, league head stage
// (`head_stage` after a league play) and next layout, and a result still to come of an ended
// league with its place reward, granted now.
void AddChampionsLeague(Context& c, json& body, bool leaguePlay) {
    const champions::Standing standing =
        champions::StandingOf(c.storage, c.user.userId, c.config.lastStage, c.now);
    body["league_grade"] = standing.grade;
    body[leaguePlay ? "head_stage" : "league_head_stage"] = standing.headStage;
    body["league_stage_num"] = standing.layout;
    auto result =
        champions::TakeResult(c.storage, c.user.userId, c.now,
                              [&c](const std::string& item, int amount) { Grant(c, item, amount); });
    if (!result) return;
    body["league_info"] = std::move(result->rows);
    if (result->rewards.empty()) return;
    if (!body.contains("reward_info")) body["reward_info"] = json::array();
    for (json& reward : result->rewards)
        body["reward_info"].push_back(std::move(reward));
}

// The star league's fields of a reply: the player's place, the ranking, the season's state, and the
// place rewards of ended seasons granted now (once each).
void AddStarLeague(Context& c, json& body) {
    const seasons::StarRanking ranking = seasons::StarRankingOf(c.storage, c.user.userId, c.now);
    body["tournament_grade"] = ranking.grade;
    body["tournament_info"] = ranking.rows;
    json rewards =
        seasons::GrantStarRewards(c.storage, c.user.userId, c.now,
                                  [&c](const std::string& item, int amount) { Grant(c, item, amount); });
    if (!rewards.empty()) body["reward_info"] = std::move(rewards);
}

Reply OnGetRank(Context& c) {
    const std::string mode = Text(c.packet, "mode");
    json rows = json::array();
    {
        std::vector<UserRow> users;
        std::map<std::string, int> wins;
        if (mode == "F") {
            // The player and every friend, by head stage (then stars, then id). The friends are
            // the server's: an id of the request's list that is no friend is left out.
            std::set<std::string> wanted;
            for (const auto& id : c.storage.Friends(c.user.userId))
                wanted.insert(id);
            wanted.insert(c.user.userId);
            for (const auto& id : wanted)
                if (auto user = c.storage.FindUser(id)) users.push_back(std::move(*user));
            std::stable_sort(users.begin(), users.end(), [](const UserRow& a, const UserRow& b) {
                return a.headStage != b.headStage ? a.headStage > b.headStage : a.starSum > b.starSum;
            });
        } else if (mode == "H") {
            // By champions seasons won, then head stage; players who never won are not listed.
            champions::Settle(c.storage, c.now);
            std::vector<std::pair<int, UserRow>> winners;
            for (auto& user : c.storage.TopUsers(1000000))
                if (const int won = c.storage.SeasonsWon(user.userId, "champions"); won > 0)
                    winners.emplace_back(won, std::move(user));
            std::stable_sort(winners.begin(), winners.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (size_t k = 0; k < winners.size() && k < 100; ++k) {
                wins[winners[k].second.userId] = winners[k].first;
                users.push_back(std::move(winners[k].second));
            }
        } else {
            users = c.storage.TopUsers(100);
        }
        const auto heads = champions::RunningHeadStages(c.storage, c.now);
        for (const auto& user : users) {
            const auto won = wins.find(user.userId);
            const auto head = heads.find(user.userId);
            rows.push_back({{"user_id", user.userId},
                            {"nickname", user.nickname},
                            {"playform", user.kind == "facebook" ? "F" : "G"},
                            {"head_stage", user.headStage},
                            {"league_stage", head == heads.end() ? 0 : head->second},
                            {"league_order", won == wins.end() ? "" : std::to_string(won->second)},
                            {"time", user.lastSeen}});
        }
    }
    return {"ToC_GET_RANK", {{"options", json::object()}, {"rank_info", rows}}};
}

Reply OnGetTournament(Context& c) {
    json body = {{"options", json::object()},
                 {"result", seasons::StarRankingOf(c.storage, c.user.userId, c.now).result}};
    AddStarLeague(c, body);
    AddWallet(c, body);
    return {"ToC_GET_TOURNAMENT", body};
}

Reply OnGetLeague(Context& c) {
    champions::League league =
        champions::LeagueOf(c.storage, c.user.userId, c.config.lastStage, c.now,
                            [&c](const std::string& item, int amount) { Grant(c, item, amount); });
    json body = {{"league_grade", league.grade},
                 {"league_info", std::move(league.rows)},
                 {"options", json::object()},
                 {"result", league.result}};
    if (!league.rewards.empty()) body["reward_info"] = std::move(league.rewards);
    AddWallet(c, body);
    return {"ToC_GET_LEAGUE", body};
}

}  // namespace devserver::rules
