#pragma once

// The development server's league seasons. A season has a kind ("star": the star league, sent as
// the event "TOURNAMENT"; "champions": the champions league, sent as "LEAGUE"), a period and the
// event's settings; seasons come from the configuration's "seasons" and from "/dev/season", and
// are kept in the store. A kind's current season is the one begun last that runs now or ended less
// than 48 hours ago; it replaces any configured event of that code.
//
// Star seasons:
//  - a normal stage's stars newly won while the season runs, on a stage whose ordinal number
//    (stage 101 is 1, 201 is 16) lies in "TM_MIN_STAGE" to "TM_MAX_STAGE", count for the player;
//  - the ranking: players with stars, most first, equal counts by who reached them first; the
//    reply's `tournament_grade` is the player's place (0: not ranked), `tournament_info` the first
//    100 rows, `result` 1 while it runs and 2 after its end;
//  - once a season has ended, a ranked player's place reward ("TM_REWARD<place>", "CODE:amount")
//    is granted once, in the first reply that carries the ranking, as `reward_info` "tournament";
//  - a player's first login while a season runs gets the "TOURNAMENT" popup.
// Champions seasons: the champions league of Champions.h, sent as "LEAGUE" with "league_key" the
// season's id unless its settings name one.
// Every season kind keeps the players' final places; the "H" ranking counts the champions
// seasons a player finished first in.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/Storage.h"

namespace devserver::seasons {

inline constexpr std::int64_t kResultWindowSeconds = 172800;
inline constexpr int kRankingRows = 100;

// "YYYY-MM-DD hh:mm:ss" in UTC as Unix seconds; none for other text.
std::optional<std::int64_t> ParseUtc(const std::string& text);
// "YYYY-MM-DD hh:mm:ss" of a UTC second, as ParseUtc reads it.
std::string UtcText(std::int64_t seconds);

// Reads a season record: {"id", "kind": "star" | "champions", "start" | "starts_in", "end" |
// "ends_in", "add_info"?: {key: text}, "places"?: {user id: place}, "stars"?: {user id: stars won}
// (a star season's), "members"?: {user id: league head stage} (a champions season's: they join its
// groups, or take that head stage, as reached at `now`)} (times as "YYYY-MM-DD hh:mm:ss" UTC, or
// seconds from `now`). A record without "kind" edits the stored season of its id: the times it
// names move (so "ends_in": 0 ends it now), its settings stay unless it has "add_info". Saves it,
// its places, members and adds the stars; false with the reason when the record does not fit
// (nothing is saved then). `lastStage` (the last normal stage) bounds the members' layouts.
bool SaveSeasonRecord(Storage& storage, const nlohmann::json& record, std::int64_t now, std::string& error,
                      int lastStage = 0);

// The kind's current season, if any.
std::optional<SeasonRow> Current(Storage& storage, const std::string& kind, std::int64_t now);

// The event code of a season kind ("TOURNAMENT", "LEAGUE"); empty for an unknown kind.
std::string EventCode(const std::string& kind);

// The event row of a season: its settings with "PREIOD" "start~end".
nlohmann::json EventOf(const SeasonRow& season);

// A finished normal stage's new stars, counted for the running star season when the stage is in
// its range.
void CountStars(Storage& storage, const std::string& userId, int stage, int newStars, std::int64_t now);

struct StarRanking {
    int grade = 0;
    int result = 0;  // 0 without a season, 1 running, 2 ended
    nlohmann::json rows = nlohmann::json::array();
};
StarRanking StarRankingOf(Storage& storage, const std::string& userId, std::int64_t now);

// Grants the player's unrewarded place rewards of every ended star season (through `grant`) and
// answers their `reward_info` rows.
nlohmann::json GrantStarRewards(Storage& storage, const std::string& userId, std::int64_t now,
                                const std::function<void(const std::string& item, int amount)>& grant);

// The "TOURNAMENT" popup of the running star season at the player's first login in it.
std::optional<nlohmann::json> LoginPopup(Storage& storage, const std::string& userId, std::int64_t now);

}  // namespace devserver::seasons
