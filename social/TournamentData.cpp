/*
 * Turns the league's event settings into reward tables indexed by rank and keeps a copy in the
 * preferences. LoadData fills the members and then stores them; after a restart, EndTournamentLeft
 * has SetSaveDataLoad read them back once and checks the result window. Both routes write the same
 * two reward lists, which the reward getters read.
 */
#include "social/TournamentData.h"

#include <algorithm>

#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "social/SocialSources.h"

namespace {

using engine::io::PreferenceStore;

// The user id is part of the key, so each account on a device has its own end time.
std::string EndTimeKey() {
    return std::string(TournamentData::kEndTimePrefPrefix) + SocialSources::GetPlayer().userId;
}

// An empty entry still gets its comma, so ranks keep their places: "A", "", "B" is stored as
// "A,,B" and SplitRewards returns the same three. An entry must not contain a comma itself.
std::string JoinRewards(const std::vector<std::string>& values) {
    std::string joined;
    for (size_t k = 0; k < values.size() && k < static_cast<size_t>(TournamentData::max_reward); ++k) {
        if (k > 0) joined += ',';
        joined += values[k];
    }
    return joined;
}

// The ","-separated parts of a stored table, empty ones kept in place, at most max_reward.
std::vector<std::string> SplitRewards(std::string_view text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t begin = 0;
    // The comparison includes the text's end, so that "A," yields a second, empty part.
    while (begin <= text.size() && parts.size() < static_cast<size_t>(TournamentData::max_reward)) {
        const size_t comma = std::min(text.find(',', begin), text.size());
        parts.emplace_back(text.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return parts;
}

// The entry of a rank, empty outside the list.
std::string RankEntry(const std::vector<std::string>& list, int rank) {
    if (rank < 1 || static_cast<size_t>(rank) > list.size()) return {};
    return list[static_cast<size_t>(rank - 1)];
}

}  // namespace

// Leaves the dates, the player's rank, saveDataLoad and the stored copy as they are.
void TournamentData::InitData() {
    m_stage_min = 0;
    m_stage_max = 0;
    m_reward_IconName_list.clear();
    m_reward_countlist.clear();
    isStarLeagueOpen = false;
}

void TournamentData::LoadData(const P_EventInfo& pEventInfo) {
    const auto& settings = pEventInfo.add_info;
    Util::GetEventTimeParsing(settings, startTime, endTime);
    if (const auto found = settings.find("TM_MIN_STAGE"); found != settings.end())
        m_stage_min = Util::StringToInt(found->second);
    if (const auto found = settings.find("TM_MAX_STAGE"); found != settings.end())
        m_stage_max = Util::StringToInt(found->second);

    // One entry per rank, so a rank the event leaves out keeps its place and reads as no reward.
    m_reward_IconName_list.clear();
    m_reward_countlist.clear();
    for (int rank = 1; rank <= max_reward; ++rank) {
        std::string code;
        std::string amount;
        if (const auto found = settings.find("TM_REWARD" + std::to_string(rank)); found != settings.end()) {
            const std::string& value = found->second;
            const size_t colon = value.find(':');
            // "ABC:50" gives code "ABC" and amount "50". Without a colon the whole value is the
            // code and the amount stays empty.
            code = value.substr(0, colon);
            if (colon != std::string::npos) amount = value.substr(colon + 1);
        }
        m_reward_IconName_list.push_back(std::move(code));
        m_reward_countlist.push_back(std::move(amount));
    }

    // The reset must come before the write, since both use the same keys, and the write needs the
    // end time and lists filled in above.
    ResetSaveData();
    SetLocalTournamentData();
    isStarLeagueOpen = true;
}

int64_t TournamentData::leftTime() const {
    return std::max<int64_t>(0, endTime.ToUnixSeconds() - Util::GetCurrentUTCTime());
}

bool TournamentData::GetStageStarLeague(int stageNum) const {
    // Counts 15 stages to each hundred: 101 gives 1, 115 gives 15 and 201 gives 16. Both bounds
    // are included.
    const int ordinal = stageNum % 100 + (stageNum / 100) * 15 - 15;
    return m_stage_min <= ordinal && ordinal <= m_stage_max;
}

std::string TournamentData::GetRewardIconName(int rank) const {
    const std::string code = RankEntry(m_reward_IconName_list, rank);
    if (code.empty()) return {};
    return SocialSources::GetLeagueRewardIconName(code, rank);
}

std::string TournamentData::GetOriginalRewardIconName(int rank) const {
    return RankEntry(m_reward_IconName_list, rank);
}

std::string TournamentData::GetRewardCount(int rank) const {
    return RankEntry(m_reward_countlist, rank);
}

bool TournamentData::EndTournamentLeft() {
    if (!saveDataLoad) SetSaveDataLoad();
    if (!saveDataLoad) return false;
    if (GetShowEventEndTime() > 0) return true;
    // saveDataLoad stays true, so later calls skip the reading and come straight back to the time
    // check.
    ResetSaveData();
    return false;
}

int64_t TournamentData::GetShowEventEndTime() const {
    const int64_t elapsed = Util::GetCurrentUTCTime() - preEventEndTime.ToUnixSeconds();
    // An hour after the end, 172800 - 3600 leaves 169200 seconds; from 48 hours on it stays 0.
    return std::max<int64_t>(0, kResultWindowSeconds - elapsed);
}

void TournamentData::SetSaveDataLoad() {
    const std::string stored = PreferenceStore::GetString(EndTimeKey());
    if (stored.empty()) return;
    preEventEndTime = UtcDateTime::FromUnixSeconds(Util::StringToInt64(stored));
    m_reward_IconName_list = SplitRewards(PreferenceStore::GetString(kRewardPref));
    m_reward_countlist = SplitRewards(PreferenceStore::GetString(kCountPref));
    // Set only after a stored end time was found, so until then each EndTournamentLeft tries the
    // read again.
    saveDataLoad = true;
}

void TournamentData::SetLocalTournamentData() const {
    PreferenceStore::SetString(EndTimeKey(), std::to_string(endTime.ToUnixSeconds()));
    PreferenceStore::SetString(kRewardPref, JoinRewards(m_reward_IconName_list));
    PreferenceStore::SetString(kCountPref, JoinRewards(m_reward_countlist));
}

void TournamentData::ResetSaveData() {
    PreferenceStore::SetString(EndTimeKey(), "");
    PreferenceStore::SetString(kRewardPref, "");
    PreferenceStore::SetString(kCountPref, "");
}
