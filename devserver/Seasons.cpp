/*
 * Keeps league seasons in Storage and answers what the game asks about them: the current season,
 * its event row, the star ranking, place rewards and the login popup. SaveSeasonRecord is the way
 * in; it checks a whole record first and then writes it in one transaction. The star functions
 * that look at the present go through Current, which also returns a recently ended season, so
 * those that need a running one test Runs as well. CountStars feeds the star rows that
 * StarRankingOf and GrantStarRewards turn into places, while the stored place row remembers
 * whether a reward was dealt with.
 */
#include "devserver/Seasons.h"

#include <cstdio>
#include <ctime>

#include "devserver/Champions.h"
#include "engine/io/Log.h"

namespace devserver::seasons {

// The extra %c catches trailing text: a clean time fills six fields, while "2024-01-01 00:00:00x"
// fills seven and is refused. struct tm counts years from 1900 and months from 0, hence the two
// subtractions. timegm reads the fields as UTC, where mktime would apply the local time zone.
std::optional<std::int64_t> ParseUtc(const std::string& text) {
    std::tm parts{};
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &rest) != 6)
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&parts));
}

// gmtime_r writes into a local struct, so no static buffer is shared between calls. A time with a
// four-digit year takes 19 characters plus the terminator, well within the buffer.
std::string UtcText(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

using nlohmann::json;

namespace {

// A time of the record: the text at `key`, or `now` plus the seconds at `relative`.
std::optional<std::int64_t> TimeOf(const json& record, const char* key, const char* relative,
                                   std::int64_t now) {
    // A text at the absolute key decides alone: if it does not parse, the result is empty and the
    // relative key is not tried.
    if (const auto it = record.find(key); it != record.end() && it->is_string()) return ParseUtc(*it);
    if (const auto it = record.find(relative); it != record.end() && it->is_number_integer())
        return now + it->get<std::int64_t>();
    return std::nullopt;
}

// A whole number of a setting (0 for any other text).
int Whole(const std::map<std::string, std::string>& settings, const char* key) {
    // The limit of nine digits keeps stoi within int. A sign or a space also makes the text count
    // as 0.
    const auto it = settings.find(key);
    if (it == settings.end() || it->second.empty() || it->second.size() > 9 ||
        it->second.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(it->second);
}

// Chapters have 15 stages, so this closes the gaps in the numbering: 101 gives 1 + 15 - 15 = 1,
// 115 gives 15, and 201 gives 1 + 30 - 15 = 16.
int Ordinal(int stage) {
    return stage % 100 + (stage / 100) * 15 - 15;
}

// The end is exclusive: a season whose end equals now has already ended, which is what lets
// "ends_in": 0 close it at once.
bool Runs(const SeasonRow& season, std::int64_t now) {
    return season.start <= now && now < season.end;
}

// The reward of a place: "TM_REWARD<place>" as item code and amount; none when absent or malformed.
std::optional<std::pair<std::string, int>> PlaceReward(const SeasonRow& season, int place) {
    // For place 2 the key is "TM_REWARD2", and a text such as "CODE:3" gives the pair CODE and 3.
    // A missing colon leaves the amount empty and a leading colon means an empty code, so both
    // give none.
    const auto it = season.settings.find("TM_REWARD" + std::to_string(place));
    if (it == season.settings.end()) return std::nullopt;
    const size_t colon = it->second.find(':');
    const std::string amount = colon == std::string::npos ? "" : it->second.substr(colon + 1);
    if (colon == 0 || amount.empty() || amount.size() > 9 ||
        amount.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::pair{it->second.substr(0, colon), std::stoi(amount)};
}

}  // namespace

// The empty result for an unknown kind also serves SaveSeasonRecord as its test of whether a kind
// is valid.
std::string EventCode(const std::string& kind) {
    if (kind == "star") return "TOURNAMENT";
    if (kind == "champions") return "LEAGUE";
    return {};
}

// Every check runs before Begin, so a false return has written nothing. A storage failure during
// the writes does not return false: it rolls back and leaves as an exception.
bool SaveSeasonRecord(Storage& storage, const json& record, std::int64_t now, std::string& error,
                      int lastStage) {
    if (!record.is_object()) {
        error = "a season is an object";
        return false;
    }
    SeasonRow season;
    season.id = record.value("id", json()).is_string() ? record["id"].get<std::string>() : "";
    season.kind = record.value("kind", json()).is_string() ? record["kind"].get<std::string>() : "";
    // Without a kind the record edits a stored season: its times, members and places; its settings
    // stay unless it names new ones.
    std::optional<SeasonRow> stored;
    // The record holds only an id here, so both kinds are searched. If nothing matches, the kind
    // stays empty and the check below refuses the record. A record that names its kind skips this
    // search and must bring its own times.
    if (!season.id.empty() && !record.contains("kind"))
        for (const char* kind : {"star", "champions"})
            for (SeasonRow& row : storage.Seasons(kind))
                if (row.id == season.id) stored = std::move(row);
    if (stored) season = *stored;
    if (season.id.empty() || EventCode(season.kind).empty()) {
        error = "a season needs an \"id\" and a \"kind\" of \"star\" or \"champions\"";
        return false;
    }
    // The stored start is kept only when the record names neither form of it. A key that is
    // present but unreadable goes through TimeOf, gives none and refuses the record instead of
    // quietly keeping the old time. The end works the same way.
    const auto start = stored && !record.contains("start") && !record.contains("starts_in")
                           ? std::optional<std::int64_t>(stored->start)
                           : TimeOf(record, "start", "starts_in", now);
    const auto end = stored && !record.contains("end") && !record.contains("ends_in")
                         ? std::optional<std::int64_t>(stored->end)
                         : TimeOf(record, "end", "ends_in", now);
    // For an edit this compares the mixed result, so moving only the end to or before the stored
    // start is refused.
    if (!start || !end || *end <= *start) {
        error = "a season needs a \"start\" before its \"end\" (\"YYYY-MM-DD hh:mm:ss\" or seconds from now)";
        return false;
    }
    season.start = *start;
    season.end = *end;
    if (const auto it = record.find("add_info"); it != record.end()) {
        if (!it->is_object()) {
            error = "\"add_info\" must be an object of texts";
            return false;
        }
        // New settings replace the stored ones as a whole; they are not merged key by key.
        if (stored) season.settings.clear();
        for (const auto& [key, value] : it->items()) {
            // EventOf derives "PREIOD" from the start and end, so a text for it here could
            // contradict the times.
            if (!value.is_string() || key == "PREIOD") {
                error = "\"add_info\" holds texts other than the period";
                return false;
            }
            season.settings[key] = value.get<std::string>();
        }
    }
    // Places, stars and members are collected in lists first, because an invalid entry further on
    // must still be able to refuse the record before anything is written.
    std::vector<std::pair<std::string, int>> places;
    if (const auto it = record.find("places"); it != record.end()) {
        if (!it->is_object()) {
            error = "\"places\" must map user ids to places";
            return false;
        }
        for (const auto& [userId, place] : it->items()) {
            if (!place.is_number_integer() || place.get<int>() < 1 || !storage.FindUser(userId)) {
                error = "\"places\" names an unknown player or a place below 1";
                return false;
            }
            places.emplace_back(userId, place.get<int>());
        }
    }
    std::vector<std::pair<std::string, int>> stars;
    if (const auto it = record.find("stars"); it != record.end()) {
        if (!it->is_object() || season.kind != "star") {
            error = "\"stars\" must map user ids to stars, in a star season";
            return false;
        }
        for (const auto& [userId, count] : it->items()) {
            if (!count.is_number_integer() || count.get<int>() < 0 || !storage.FindUser(userId)) {
                error = "\"stars\" names an unknown player or a count below 0";
                return false;
            }
            stars.emplace_back(userId, count.get<int>());
        }
    }
    std::vector<std::pair<std::string, int>> members;
    if (const auto it = record.find("members"); it != record.end()) {
        if (!it->is_object() || season.kind != "champions") {
            error = "\"members\" must map user ids to league head stages, in a champions season";
            return false;
        }
        for (const auto& [userId, head] : it->items()) {
            if (!head.is_number_integer() || head.get<int>() < 1 || !storage.FindUser(userId)) {
                error = "\"members\" names an unknown player or a league head stage below 1";
                return false;
            }
            members.emplace_back(userId, head.get<int>());
        }
    }
    storage.Begin();
    try {
        // The season goes in before the rows that refer to it by id.
        storage.SaveSeason(season);
        // The false marks the reward as not yet given, so in a star season GrantStarRewards still
        // treats it as open.
        for (const auto& [userId, place] : places)
            storage.SaveSeasonPlace(season.id, userId, {place, false});
        // These stars are added to the player's count, not set as a total, so sending the same
        // record twice counts them twice.
        for (const auto& [userId, count] : stars)
            storage.AddSeasonStars(season.id, userId, count, now);
        for (const auto& [userId, head] : members) {
            // A player already in the season only gets the new head stage and time, and the rest
            // of the row is kept. Anyone else enters through champions::Join, the only step that
            // uses lastStage.
            if (auto member = storage.FindChampionsMember(season.id, userId)) {
                member->headStage = head;
                member->time = now;
                storage.SaveChampionsMember(season.id, *member);
            } else {
                champions::Join(storage, season, userId, head, lastStage, now);
            }
        }
        storage.Commit();
    } catch (...) {
        storage.Rollback();
        throw;
    }
    return true;
}

// Later matches overwrite earlier ones, so the result depends on the order in which
// storage.Seasons lists the rows. The window adds 172800 seconds, or 48 hours: a season ending at
// 1000000 is still returned at 1172799 and no longer at 1172800.
std::optional<SeasonRow> Current(Storage& storage, const std::string& kind, std::int64_t now) {
    std::optional<SeasonRow> current;
    for (SeasonRow& season : storage.Seasons(kind))
        if (season.start <= now && now < season.end + kResultWindowSeconds) current = std::move(season);
    return current;
}

json EventOf(const SeasonRow& season) {
    json info = json::object();
    for (const auto& [key, value] : season.settings)
        info[key] = value;
    // Written after the settings are copied, so the period shown follows the stored times.
    info["PREIOD"] = UtcText(season.start) + "~" + UtcText(season.end);
    // A league is told apart from the next one by its key.
    if (season.kind == "champions" && !info.contains("league_key")) info["league_key"] = season.id;
    return {{"event_code", EventCode(season.kind)}, {"add_info", info}};
}

// The stage is an ordinary stage number, converted to its ordinal for the range test: limits 1 and
// 30 admit 101 to 215. A missing TM_MAX_STAGE reads as 0, so no normal stage counts without it.
void CountStars(Storage& storage, const std::string& userId, int stage, int newStars, std::int64_t now) {
    if (newStars <= 0 || userId.empty()) return;
    const std::optional<SeasonRow> season = Current(storage, "star", now);
    // Current may return a season in its result window, and stars won after the end must not
    // change the ranking.
    if (!season || !Runs(*season, now)) return;
    const int ordinal = Ordinal(stage);
    if (ordinal < Whole(season->settings, "TM_MIN_STAGE") ||
        ordinal > Whole(season->settings, "TM_MAX_STAGE"))
        return;
    storage.AddSeasonStars(season->id, userId, newStars, now);
}

// The place is the position in the list from storage.SeasonStars plus one, so its order decides
// the ranking. Without a season the defaults stand: grade 0, result 0 and no rows.
StarRanking StarRankingOf(Storage& storage, const std::string& userId, std::int64_t now) {
    StarRanking ranking;
    const std::optional<SeasonRow> season = Current(storage, "star", now);
    if (!season) return ranking;
    ranking.result = Runs(*season, now) ? 1 : 2;
    const std::vector<SeasonStarRow> stars = storage.SeasonStars(season->id);
    for (size_t k = 0; k < stars.size(); ++k) {
        const int place = static_cast<int>(k) + 1;
        if (stars[k].userId == userId) ranking.grade = place;
        // The loop goes on past the last row shown, because the asking player may stand lower:
        // place 140 sets the grade but adds no row.
        if (place > kRankingRows) continue;
        const auto user = storage.FindUser(stars[k].userId);
        // A player who is no longer found is left out, but the places after keep their numbers, so
        // the rows can have a gap.
        if (!user) continue;
        ranking.rows.push_back({{"num", place},
                                {"user_id", user->userId},
                                {"nickname", user->nickname},
                                {"playform", user->kind == "facebook" ? "F" : "G"},
                                {"star", stars[k].star},
                                {"head_stage", user->headStage},
                                {"time", static_cast<std::int32_t>(stars[k].time)}});
    }
    return ranking;
}

// Looks at every ended star season rather than the current one, so a player who returns after the
// result window still gets the reward. The place comes from the star rows; the stored place row is
// read only for its rewarded flag.
json GrantStarRewards(Storage& storage, const std::string& userId, std::int64_t now,
                      const std::function<void(const std::string& item, int amount)>& grant) {
    json rewards = json::array();
    for (const SeasonRow& season : storage.Seasons("star")) {
        if (now < season.end) continue;
        const std::vector<SeasonStarRow> stars = storage.SeasonStars(season.id);
        int place = 0;
        for (size_t k = 0; k < stars.size() && place == 0; ++k)
            if (stars[k].userId == userId) place = static_cast<int>(k) + 1;
        if (place == 0) continue;
        const std::optional<SeasonPlaceRow> recorded = storage.FindSeasonPlace(season.id, userId);
        if (recorded && recorded->rewarded) continue;
        const auto reward = PlaceReward(season, place);
        if (reward && reward->second > 0) {
            grant(reward->first, reward->second);
            rewards.push_back({{"type", "tournament"},
                               {"rewards", {{reward->first, std::to_string(reward->second)}}},
                               {"reward_id", season.id},
                               {"reward_time", now},
                               {"item_msg", ""},
                               {"add_info", {{"place", std::to_string(place)}}}});
            engine::Log::Info("devserver: ", userId, " took the reward of place ", place, " in ", season.id);
        }
        // Saved even when the place has no reward, so the season is settled for this player and a
        // reward configured later is not paid out. It also replaces a place recorded earlier with
        // the one from the ranking.
        storage.SaveSeasonPlace(season.id, userId, {place, true});
    }
    return rewards;
}

std::optional<json> LoginPopup(Storage& storage, const std::string& userId, std::int64_t now) {
    const std::optional<SeasonRow> season = Current(storage, "star", now);
    // MarkSeasonSeen has to stay last: it records the visit, and the tests before it keep that
    // from happening when no season is running.
    if (!season || !Runs(*season, now) || !storage.MarkSeasonSeen(season->id, userId)) return std::nullopt;
    return json{{"type", "TOURNAMENT"}, {"title", ""}, {"message", ""}, {"add_info", json::object()}};
}

}  // namespace devserver::seasons
