/*
 * Runs the champions league on top of Storage: players are enrolled into groups, climb one head
 * stage at a time, and are placed and rewarded once a season has ended. No timer is involved;
 * enrolment and settlement happen when a request asks for a standing, a play or the league. Season
 * settings are text and are read through Whole, so a malformed number counts as missing. Rewards
 * leave through the Grant callback, while marks in Storage keep milestones and season rewards from
 * being paid twice.
 */
#include "devserver/Champions.h"

#include <algorithm>

#include "devserver/Seasons.h"
#include "engine/io/Log.h"

namespace devserver::champions {

using nlohmann::json;

namespace {

// A whole number of a setting; none for a missing key or other text.
std::optional<int> Whole(const SeasonRow& season, const std::string& key) {
    const auto it = season.settings.find(key);
    // Nine digits at most keep the value within a 32-bit int, so stoi can't overflow. Signs and
    // spaces are refused too, which makes every result zero or more.
    if (it == season.settings.end() || it->second.empty() || it->second.size() > 9 ||
        it->second.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(it->second);
}

// Turns a stage number, hundreds for the block and the rest for the stage in it, into a running
// count with 15 stages to a block: 101 gives 1, 115 gives 15 and 201 gives 1 + 30 - 15 = 16.
int Ordinal(int stage) {
    return stage % 100 + (stage / 100) * 15 - 15;
}

// The start belongs to the season and the end doesn't, so at the very second of the end it is
// already over.
bool Runs(const SeasonRow& season, std::int64_t now) {
    return season.start <= now && now < season.end;
}

// A length that is missing, malformed or 0 falls back to the default; with 0, Join would find
// every existing group full.
int GroupLength(const SeasonRow& season) {
    const int length = Whole(season, "group_len").value_or(0);
    return length > 0 ? length : kDefaultGroupLength;
}

std::string LastStageKey(int lastStage) {
    return "s" + std::to_string(lastStage);
}

// Every player who has cleared the last stage joins the running season.
void Enroll(Storage& storage, const SeasonRow& season, int lastStage, std::int64_t now) {
    if (lastStage <= 0 || !Runs(season, now)) return;
    for (const std::string& userId : storage.ClearedOutsideSeason(season.id, LastStageKey(lastStage)))
        Join(storage, season, userId, 1, lastStage, now);
}

// Enrols before returning, so a caller that looks up a member next also finds a player who has
// only just qualified.
std::optional<SeasonRow> Running(Storage& storage, int lastStage, std::int64_t now) {
    std::optional<SeasonRow> season = seasons::Current(storage, "champions", now);
    if (!season || !Runs(*season, now)) return std::nullopt;
    Enroll(storage, *season, lastStage, now);
    return season;
}

// The group's ranking rows and the player's place in it (0 when absent).
json GroupRows(Storage& storage, const std::string& seasonId, int group, const std::string& userId,
               int& place) {
    json rows = json::array();
    place = 0;
    const std::vector<ChampionsMemberRow> members = storage.ChampionsMembers(seasonId, group);
    for (size_t k = 0; k < members.size(); ++k) {
        // The place comes from the position in the stored order, before the user lookup. A member
        // without a user record is left out of the rows but still uses up a number, so the rows
        // may read 1, 3.
        const int num = static_cast<int>(k) + 1;
        if (members[k].userId == userId) place = num;
        const auto user = storage.FindUser(members[k].userId);
        if (!user) continue;
        rows.push_back({{"num", num},
                        {"user_id", user->userId},
                        {"nickname", user->nickname},
                        {"playform", user->kind == "facebook" ? "F" : "G"},
                        {"head_stage", members[k].headStage},
                        {"time", static_cast<std::int32_t>(members[k].time)}});
    }
    return rows;
}

int PlaceOf(Storage& storage, const std::string& seasonId, const ChampionsMemberRow& member) {
    int place = 0;
    GroupRows(storage, seasonId, member.group, member.userId, place);
    return place;
}

// The reward row of a place: the first of rows 0 to 4 whose range holds it.
std::optional<std::pair<std::string, std::string>> PlaceReward(const SeasonRow& season, int place) {
    for (int row = 0; row < kRewardRows; ++row) {
        const std::string key = "reward" + std::to_string(row);
        const auto first = Whole(season, key + "_start");
        const auto last = Whole(season, key + "_end");
        // A row with an unreadable bound is passed over. Where ranges overlap, the lower row wins,
        // and a matching row without code or count ends the search with no reward.
        if (!first || !last || place < *first || place > *last) continue;
        const auto code = season.settings.find(key + "_code");
        const auto count = season.settings.find(key + "_count");
        if (code == season.settings.end() || count == season.settings.end() || code->second.empty())
            return std::nullopt;
        return std::pair{code->second, count->second};
    }
    return std::nullopt;
}

// This is 32-bit FNV-1a, where unsigned overflow wraps by design. The same text gives the same
// value in every run, which std::hash doesn't promise.
std::uint32_t Hash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

// Chooses a layout as a running count, not as a stage number. The choice depends only on the
// arguments and the season's settings, so the same call repeats the same layout.
int PickLayout(const SeasonRow& season, const std::string& userId, int headStage, int previous,
               int lastStage) {
    // A range past the normal stages is cut back to them.
    const int stages = lastStage > 0 ? Ordinal(lastStage) : 0;
    int first = std::max(1, Whole(season, "stage_start").value_or(1));
    int last = std::max(first, Whole(season, "stage_end").value_or(std::max(1, stages)));
    // Both bounds are cut by the same limit, so last stays at or above first and the count below
    // is at least 1, which the modulo needs. With 30 stages, a range of 20 to 50 becomes 20 to 30,
    // a count of 11.
    if (stages > 0) {
        first = std::min(first, stages);
        last = std::min(last, stages);
    }
    const int count = last - first + 1;
    int layout = first + static_cast<int>(Hash(season.id + "|" + userId + "|" + std::to_string(headStage)) %
                                          static_cast<std::uint32_t>(count));
    // Steps to the next layout instead of repeating the previous one and wraps at the end of the
    // range: in 20 to 30, a repeated 30 becomes 20 + (10 + 1) % 11 = 20. A range of one layout has
    // to repeat.
    if (layout == previous && count > 1) layout = first + (layout - first + 1) % count;
    return layout;
}

ChampionsMemberRow Join(Storage& storage, const SeasonRow& season, const std::string& userId, int headStage,
                        int lastStage, std::int64_t now) {
    const int length = GroupLength(season);
    const std::map<int, int> sizes = storage.ChampionsGroupSizes(season.id);
    int group = 1;
    // Takes the lowest group with room. With a length of 20 and sizes of 20 and 12, the player
    // enters group 2; once both are full, the missing group 3 ends the loop and is opened by this
    // member.
    while (sizes.count(group) && sizes.at(group) >= length)
        ++group;
    ChampionsMemberRow member{userId, group, std::max(1, headStage), now, 1};
    // The 1 given as layout above is only a placeholder. The previous layout is 0 because layouts
    // start at 1, so a first pick is never shifted.
    member.layout = PickLayout(season, userId, member.headStage, 0, lastStage);
    storage.SaveChampionsMember(season.id, member);
    engine::Log::Info("devserver: ", userId, " joined group ", group, " of ", season.id);
    return member;
}

Standing StandingOf(Storage& storage, const std::string& userId, int lastStage, std::int64_t now) {
    Standing standing;
    std::optional<SeasonRow> season = seasons::Current(storage, "champions", now);
    // Unlike MayPlay, this doesn't require a running season, so members can still read their
    // standing after the end if that season is still the current one. Enroll checks the dates
    // itself and adds nobody then.
    if (!season) return standing;
    Enroll(storage, *season, lastStage, now);
    const auto member = storage.FindChampionsMember(season->id, userId);
    if (!member) return standing;
    standing.grade = PlaceOf(storage, season->id, *member);
    standing.headStage = member->headStage;
    standing.layout = member->layout;
    return standing;
}

bool MayPlay(Storage& storage, const std::string& userId, int lastStage, std::int64_t now) {
    const std::optional<SeasonRow> season = Running(storage, lastStage, now);
    return season && storage.FindChampionsMember(season->id, userId).has_value();
}

void FinishPlay(Storage& storage, const std::string& userId, int stage, int star, int lastStage,
                std::int64_t now, const Grant& grant) {
    const std::optional<SeasonRow> season = Running(storage, lastStage, now);
    if (!season || star <= 0) return;
    std::optional<ChampionsMemberRow> member = storage.FindChampionsMember(season->id, userId);
    if (!member) return;
    // Only the current head stage counts. A repeated or late report of a stage already passed
    // changes neither progress nor time and pays nothing.
    if (stage != member->headStage) {
        engine::Log::Warning("devserver: ", userId, " finished league stage ", stage,
                             " at league head stage ", member->headStage, "; the head stage stays");
        return;
    }
    ++member->headStage;
    // The time is that of reaching the new head stage. Progress is saved before the milestones are
    // paid.
    member->time = now;
    member->layout = PickLayout(*season, userId, member->headStage, member->layout, lastStage);
    storage.SaveChampionsMember(season->id, *member);
    for (int i = 0; i < kMaxMilestones; ++i) {
        const std::string at = "orange_stage" + std::to_string(i);
        const std::string count = "orange_count" + std::to_string(i);
        // The milestone list ends at the first index that lacks either key, so entries after a gap
        // aren't read. A key that is present but not a number skips just that entry.
        if (!season->settings.count(at) || !season->settings.count(count)) break;
        const auto milestone = Whole(*season, at);
        const auto oranges = Whole(*season, count);
        if (!milestone || !oranges) {
            engine::Log::Warning("devserver: orange milestone ", i, " of ", season->id, " is not a number");
            continue;
        }
        // Compared with the head stage after the increment: finishing stage 4 makes it 5 and
        // reaches a milestone at 5. The mark comes last in the condition, so a milestone not yet
        // reached isn't marked, and a failed mark prevents the grant.
        if (*milestone > member->headStage || !storage.MarkChampionsMilestone(season->id, userId, *milestone))
            continue;
        if (*oranges > 0) grant("ORANGE", *oranges);
        engine::Log::Info("devserver: ", userId, " reached league head stage ", *milestone, " of ",
                          season->id, ": ", *oranges, " oranges");
    }
}

void Settle(Storage& storage, std::int64_t now) {
    for (const SeasonRow& season : storage.Seasons("champions")) {
        if (now < season.end || !storage.HasUnplacedChampions(season.id)) continue;
        int group = 0;
        int place = 0;
        // Group 0 asks for the members of all groups. The numbering relies on getting them group
        // by group in ranking order: members of groups 1, 1 and 2 receive places 1, 2 and 1.
        for (const ChampionsMemberRow& member : storage.ChampionsMembers(season.id, 0)) {
            if (member.group != group) {
                group = member.group;
                place = 0;
            }
            // The counter advances even for a member who already has a place, so the places of
            // those after him stay correct.
            storage.AddSeasonPlaceIfMissing(season.id, member.userId, ++place);
        }
    }
}

std::optional<Result> TakeResult(Storage& storage, const std::string& userId, std::int64_t now,
                                 const Grant& grant) {
    // Places must be stored first, because the loop skips a season in which the player has none.
    Settle(storage, now);
    std::optional<Result> result;
    for (const SeasonRow& season : storage.Seasons("champions")) {
        if (now < season.end) continue;
        const auto member = storage.FindChampionsMember(season.id, userId);
        const auto placed = storage.FindSeasonPlace(season.id, userId);
        if (!member || !placed || placed->rewarded) continue;
        if (!result) result.emplace();
        int listed = 0;
        // With several ended seasons waiting, rows and grade are those of the last one handled,
        // while the rewards of all of them add up. The grade is the stored place, so the place
        // found in this listing is dropped.
        result->rows = GroupRows(storage, season.id, member->group, userId, listed);
        result->grade = placed->place;
        if (const auto reward = PlaceReward(season, placed->place)) {
            const std::string& amount = reward->second;
            const bool whole = !amount.empty() && amount.size() <= 9 &&
                               amount.find_first_not_of("0123456789") == std::string::npos;
            if (whole && std::stoi(amount) > 0) {
                grant(reward->first, std::stoi(amount));
                result->rewards.push_back({{"type", "league"},
                                           {"rewards", {{reward->first, amount}}},
                                           {"reward_id", season.id},
                                           {"reward_time", now},
                                           {"item_msg", ""},
                                           {"add_info", {{"place", std::to_string(placed->place)}}}});
                engine::Log::Info("devserver: ", userId, " took the reward of place ", placed->place, " in ",
                                  season.id);
            } else {
                engine::Log::Warning("devserver: the reward of place ", placed->place, " in ", season.id,
                                     " has no amount: ", amount);
            }
        }
        // The season is marked as rewarded even when no reward row matched or its amount was
        // unusable, so its result is reported only once.
        storage.SaveSeasonPlace(season.id, userId, {placed->place, true});
    }
    return result;
}

League LeagueOf(Storage& storage, const std::string& userId, int lastStage, std::int64_t now,
                const Grant& grant) {
    League league;
    // An unclaimed result goes before the running season. Taking it marks it, so the next call
    // moves on to the current league.
    if (std::optional<Result> result = TakeResult(storage, userId, now, grant)) {
        league.grade = result->grade;
        league.rows = std::move(result->rows);
        league.result = 2;
        league.rewards = std::move(result->rewards);
        return league;
    }
    const std::optional<SeasonRow> season = seasons::Current(storage, "champions", now);
    if (!season) return league;
    const bool runs = Runs(*season, now);
    Enroll(storage, *season, lastStage, now);
    const auto member = storage.FindChampionsMember(season->id, userId);
    // After the end a season is only the league of its members.
    if (!member) {
        league.result = runs ? 1 : 0;
        return league;
    }
    // GroupRows also fills in the grade through its last argument. Result 1 stands for a running
    // season and 2 for an ended one.
    league.rows = GroupRows(storage, season->id, member->group, userId, league.grade);
    league.result = runs ? 1 : 2;
    return league;
}

bool SendsEvent(Storage& storage, const SeasonRow& season, const std::string& userId, std::int64_t now) {
    if (now < season.end) return true;
    if (userId.empty() || !storage.FindChampionsMember(season.id, userId)) return false;
    const auto placed = storage.FindSeasonPlace(season.id, userId);
    // A member whose place hasn't been settled yet still has a result to come, so the event goes
    // on being sent until the reward is marked as taken.
    return !placed || !placed->rewarded;
}

std::map<std::string, int> RunningHeadStages(Storage& storage, std::int64_t now) {
    std::map<std::string, int> heads;
    const std::optional<SeasonRow> season = seasons::Current(storage, "champions", now);
    if (!season || !Runs(*season, now)) return heads;
    // Group 0 again covers all groups. Nobody is enrolled here, so a player who has just qualified
    // is missing until another call enrols him.
    for (const ChampionsMemberRow& member : storage.ChampionsMembers(season->id, 0))
        heads[member.userId] = member.headStage;
    return heads;
}

}  // namespace devserver::champions
