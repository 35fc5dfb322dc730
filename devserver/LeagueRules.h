#pragma once

// Leagues and rankings: the star league's and the champions league's fields of a reply, the
// rankings, the star league's and the champions league's requests.

#include <nlohmann/json.hpp>

#include "devserver/RuleContext.h"

namespace devserver::rules {

// The star league's fields of a reply: the player's place, the ranking, the season's state, and the
// place rewards of ended seasons granted now (once each).
void AddStarLeague(Context& c, nlohmann::json& body);
// The champions league's fields of a login or a finish: the player's place, league head stage
// (`head_stage` after a league play) and next layout, and a result still to come of an ended
// league with its place reward, granted now.
void AddChampionsLeague(Context& c, nlohmann::json& body, bool leaguePlay);

Reply OnGetRank(Context& c);
Reply OnGetTournament(Context& c);
Reply OnGetLeague(Context& c);

}  // namespace devserver::rules
