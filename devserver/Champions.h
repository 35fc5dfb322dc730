#pragma once

// The development server's champions league, played in the champions seasons (Seasons.h), all of
// it kept in the store:
//  - while a season runs, every player with a star on the last normal stage joins a group of
//    "group_len" players (50 when unset): the lowest-numbered group with room, at league head
//    stage 1, with a first layout;
//  - a won "L" play of the league head stage moves it on one and picks the next layout, a normal
//    stage's ordinal number (101 is 1, 201 is 16) in "stage_start" to "stage_end" (every normal
//    stage when unset; a range past the last stage is cut back to it), never the same one twice
//    in a row when the range has more;
//  - reaching the league head stage "orange_stage<i>" grants "orange_count<i>" oranges, once;
//  - a group ranks by league head stage, highest first, equal ones by who reached theirs first;
//  - once a season has ended its places are final: they are stored as the season's places, which
//    the "H" ranking counts; each member's result goes out once, in the first reply that can carry
//    it (ToC_INIT, ToC_GET_LEAGUE, ToC_FINISH_GAME), as `league_info` (the group's final ranking)
//    with the place reward ("reward<i>_code", "reward<i>_count" for the places "reward<i>_start" to
//    "reward<i>_end", i from 0 to 4) granted then as `reward_info` "league";
//  - an ended season's "LEAGUE" event goes only to members whose result is still to come, so a
//    client that has shown it is not led back to its end; a champions season begun later is the
//    next league (its "league_key" is its id unless set).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/Storage.h"

namespace devserver::champions {

inline constexpr int kDefaultGroupLength = 50;
inline constexpr int kRewardRows = 5;
inline constexpr int kMaxMilestones = 100;

// Grants an item to the player the reply is for.
using Grant = std::function<void(const std::string& item, int amount)>;

// The player's league fields of a reply.
struct Standing {
    int grade = 0;      // place in the group; 0 outside one
    int headStage = 1;  // league head stage
    int layout = 1;     // the next league play's layout (`league_stage_num`)
};

// The player's standing in the current champions season; while it runs, the players who have
// cleared every stage up to `lastStage` (0: unknown, nobody joins) join their groups first.
Standing StandingOf(Storage& storage, const std::string& userId, int lastStage, std::int64_t now);

// Whether the player may start a league play now: a member of a running season.
bool MayPlay(Storage& storage, const std::string& userId, int lastStage, std::int64_t now);

// A finished league play of league head stage `stage`: a win in the running season moves the
// player's head stage on, picks the next layout and grants the orange milestones reached (through
// `grant`, "ORANGE").
void FinishPlay(Storage& storage, const std::string& userId, int stage, int star, int lastStage,
                std::int64_t now, const Grant& grant);

// The result still to come of a season that has ended: the group's final ranking, the player's
// place in it and the `reward_info` rows granted now. Every ended season is settled first.
struct Result {
    int grade = 0;
    nlohmann::json rows = nlohmann::json::array();
    nlohmann::json rewards = nlohmann::json::array();
};
std::optional<Result> TakeResult(Storage& storage, const std::string& userId, std::int64_t now,
                                 const Grant& grant);

// ToC_GET_LEAGUE's fields: `league_grade`, `league_info`, `result` (0: no league of the player's,
// 1: running, 2: ended) and the rewards granted now.
struct League {
    int grade = 0;
    nlohmann::json rows = nlohmann::json::array();
    int result = 0;
    nlohmann::json rewards = nlohmann::json::array();
};
League LeagueOf(Storage& storage, const std::string& userId, int lastStage, std::int64_t now,
                const Grant& grant);

// Stores the final places of every champions season that has ended.
void Settle(Storage& storage, std::int64_t now);

// Whether the season's "LEAGUE" event goes to the player: while it runs, and after its end while
// the player's result is still to come.
bool SendsEvent(Storage& storage, const SeasonRow& season, const std::string& userId, std::int64_t now);

// League head stages of the running season's members (none without one).
std::map<std::string, int> RunningHeadStages(Storage& storage, std::int64_t now);

// The layout of the player's league play at a head stage: the range's pick, other than `previous`.
int PickLayout(const SeasonRow& season, const std::string& userId, int headStage, int previous,
               int lastStage);

// Joins a player to the season's first group with room; the member row.
ChampionsMemberRow Join(Storage& storage, const SeasonRow& season, const std::string& userId, int headStage,
                        int lastStage, std::int64_t now);

}  // namespace devserver::champions
