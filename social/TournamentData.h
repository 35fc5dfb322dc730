#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/UtcDateTime.h"
#include "net/Payloads.h"

// The star league's settings from the server event "TOURNAMENT" (period, stage range, rewards of
// ranks 1 to 10), the player's rank, and the end time and reward table kept in the preferences so
// that an ended league's result can be shown for 48 hours across restarts.
//
// The reward lists are positional: entry rank - 1 belongs to that rank. A rank the event leaves
// out, or a stored table shorter than ten entries, reads as no reward.
class TournamentData {
public:
    static constexpr int max_reward = 10;
    // How long the result of an ended league stays shown, in seconds.
    static constexpr int64_t kResultWindowSeconds = 172800;

    static constexpr std::string_view kEndTimePrefPrefix = "TournamentEndTime";  // + the user id
    static constexpr std::string_view kRewardPref = "TournamentReward";
    static constexpr std::string_view kCountPref = "TournamentCount";

    UtcDateTime startTime;
    // The zero date until an event arrives.
    UtcDateTime endTime;
    // The end time of the last league this device received, read back from the preferences.
    UtcDateTime preEventEndTime;
    // Ordinal stage numbers counted from 1 (stage 101 is 1, 201 is 16).
    int m_stage_min = 0;
    int m_stage_max = 0;
    std::vector<std::string> m_reward_IconName_list;
    std::vector<std::string> m_reward_countlist;
    bool saveDataLoad = false;
    bool isStarLeagueOpen = false;

    void InitData();
    // Applies a "TOURNAMENT" event: period, stage range (keys present), the ten rewards, then
    // rewrites the stored end time and reward table.
    void LoadData(const P_EventInfo& pEventInfo);

    // Seconds from now to the end of the period, never below 0.
    int64_t leftTime() const;
    int StarLeagueMyRank() const { return starLeagueMyRank; }
    void StarLeagueMyRank(int value) { starLeagueMyRank = value; }
    // The league is running.
    bool LobbyButtonEnable() const { return leftTime() > 0; }
    bool GetStageStarLeague(int stageNum) const;

    // The reward of a rank (from 1): its sprite name (ruby rewards have one on ranks 1 to 3 only),
    // item code and amount text; empty when the rank has none.
    std::string GetRewardIconName(int rank) const;
    std::string GetOriginalRewardIconName(int rank) const;
    std::string GetRewardCount(int rank) const;

    // Whether the result of an ended league is still to be shown (loads the stored settings
    // first; empties them once the window has passed).
    bool EndTournamentLeft();
    // The seconds left of that window, 0 before the stored settings are loaded.
    int64_t GetShowEventEndTime() const;

    // Reads the stored end time and reward table; nothing counts as loaded without an end time.
    void SetSaveDataLoad();
    // Writes the end time (for the current user) and the reward table.
    void SetLocalTournamentData() const;
    // Empties the three stored keys.
    static void ResetSaveData();

private:
    int starLeagueMyRank = 0;
};
