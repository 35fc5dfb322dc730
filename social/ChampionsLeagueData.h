#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/UtcDateTime.h"
#include "net/Payloads.h"

// The champions league as the client knows it: the settings of the server event "LEAGUE", the
// player's state in the league, its reward table (five parallel rows: item code, amount text and
// a rank range from first to last rank, both included) with a copy kept in the preferences, and
// the orange milestones. One instance lives in the client state for the whole run.
//
// A table with fewer rows than five, or rows whose lists are not all filled, is read as far as it
// goes: a rank in no complete row gets no reward, and no lookup reads past a list's end.
class ChampionsLeagueData {
public:
    static constexpr int max_reward = 5;

    // An orange milestone: a league head stage and the oranges it gives; (0, 0) for none.
    struct ChampionsOrangeReward {
        int _stageNum = 0;
        int _orangeCount = 0;

        bool operator==(const ChampionsOrangeReward&) const = default;
    };

    // Preference keys of the stored reward table and the fail count.
    static constexpr std::string_view kLeagueKeyPref = "ChampionsLeagueKey";
    static constexpr std::string_view kPreOpenChapterPref = "ChampionsPreOpenChapter";
    static constexpr std::string_view kRewardIconNamePref = "ChampionsRewardIconName";
    static constexpr std::string_view kRewardCountPref = "ChampionsRewardCount";
    static constexpr std::string_view kRankStartPref = "ChampionsRankStart";
    static constexpr std::string_view kRankEndPref = "ChampionsRankEnd";
    static constexpr std::string_view kStageFailCountPref = "ChampionsStageFailCount";

    // The league period; the zero date until an event with a period arrives.
    UtcDateTime startTime;
    UtcDateTime endTime;
    int m_stage_min = 0;
    int m_stage_max = 0;
    int m_max_rank = 0;
    int m_open_chapter = 0;
    int m_minus_turn = 0;
    bool m_use_tan = false;
    // Lowest client build (a.b.c) that may take part; empty for no limit.
    std::string m_open_version;
    std::string m_event_code;
    // The current league; empty for none.
    std::string m_league_key;
    std::vector<std::string> m_reward_IconName_list;
    std::vector<std::string> m_reward_countlist;
    std::vector<int> m_range_startlist;
    std::vector<int> m_range_endlist;
    // Ascending by stage.
    std::vector<ChampionsOrangeReward> _championsOrangeReward;
    bool isNewChampionsLeague = false;
    // Set by the start-up flow: a league key was known when the lobby was entered.
    bool isStartOpenChampionsLeague = false;
    // Set by the start-up flow: a league result was due when the lobby was entered.
    bool isTitleReward = false;

    // Applies a "LEAGUE" event: period, settings present in it, the reward rows, the orange
    // milestones; stores the reward table when none is stored yet.
    void LoadData(const P_EventInfo& eventInfo);
    // Back to the state without a league; the period, the milestones and the start-up flag stay.
    void InitData();

    // The league exists on this client: every stage downloaded, the world map carries the league
    // chapter (its chapter count differs from the server's), the build is new enough and an
    // event was read. The period is not looked at.
    bool IsOpenChampionsLeague() const;
    // Open, and every regular stage cleared.
    bool IsAttendChampionsLeague() const;
    // Seconds from now to the end of the period, never below 0.
    int64_t leftTime() const;
    // The client build is older than m_open_version (false when that is empty).
    bool ClientVersionCheck() const;
    bool UpdateCheck() const { return !m_open_version.empty() && ClientVersionCheck(); }
    bool NewChampionsLeagueStart() const { return !m_league_key.empty(); }
    // The stored table belongs to another league (or none is stored).
    bool RetryNextLeagueCheck() const;
    // Whether the current league is not the stored one; also sets isNewChampionsLeague.
    bool GetChampionsNewData();
    // The stored opening chapter equals m_open_chapter (false when none is stored).
    bool IsOpenChapterCheck() const;

    int ChampionsMinusTurn() const { return m_minus_turn; }
    bool ChampionsUseTan() const { return m_use_tan; }
    // Reads 1 while the stored head stage is 0.
    int ChampionsLeagueHeadStage() const { return championsHeadStage == 0 ? 1 : championsHeadStage; }
    void ChampionsLeagueHeadStage(int value) { championsHeadStage = value; }
    int ChampionsLeagueMyRank() const { return championsMyRank; }
    void ChampionsLeagueMyRank(int value) { championsMyRank = value; }
    // The stage index plus 1 of the regular stage the next league play uses; -1 until sent.
    int ChampionsCurStageNum() const { return currentStageNum; }
    void ChampionsCurStageNum(int value) { currentStageNum = value; }
    bool GetChampionsIngameMode() const { return currentIngameMode; }
    void GetChampionsIngameMode(bool value) { currentIngameMode = value; }
    int ChampionsStarCount() const { return starcount; }
    void ChampionsStarCount(int value) { starcount = value; }
    int ChampionsScore() const { return resultScore; }
    void ChampionsScore(int value) { resultScore = value; }
    void SetClearChampionsLastData() {
        starcount = 0;
        resultScore = 0;
    }
    bool IsFirstInfoPopupOpen() const { return isPopupInfoOpen; }
    void IsFirstInfoPopupOpen(bool value) { isPopupInfoOpen = value; }
    bool IsRewardPopupOpen() const { return isRewardPopup; }
    void IsRewardPopupOpen(bool value) { isRewardPopup = value; }
    bool IsDataLoaded() const { return dataLoad; }

    // The reward of a rank: its sprite name (ruby rewards have one on ranks 1 to 3 only), its
    // item code and its amount text; empty when no row holds the rank.
    std::string GetRewardIconName(int rank) const;
    std::string GetOriginalRewardIconName(int rank) const;
    std::string GetRewardCount(int rank) const;
    // The first milestone above the stage, (0, 0) when there is none.
    ChampionsOrangeReward GetOrangeReward(int stage) const;

    // Writes the reward table, the league key and the opening chapter to the preferences
    // (nothing without a league key).
    void SetChampionSaveData() const;
    // Reads the stored table back into the reward rows; nothing changes when any of its four
    // texts is empty.
    void SetChampionLoadData();
    // Empties the six stored-table keys (not the fail count).
    static void SetClearData();
    // After a regular stage: with a league announced and every regular stage cleared, a common
    // popup at the queue's end, "6114" when the build is too old (its close clears the stored
    // table and opens the store page), else "6115" (its close clears it and restarts the app).
    void SetNormalStageClearDataCheck() const;
    // After a league result shown later than start-up: the stored table is emptied; a new league
    // stores its own table, then a common popup at the queue's head asks for the update ("6114",
    // the store page) when the build is too old, else announces the restart ("6115"); with no new
    // league it announces the restart.
    void SetRewardPopupUpdateCheck();
    static int GetMissionFailCount();
    static void SetMissionFailCount(int count);

private:
    // The index of the first complete row holding the rank, or -1.
    int FindRewardRow(int rank) const;

    bool isPopupInfoOpen = true;
    bool isRewardPopup = false;
    bool dataLoad = false;
    int currentStageNum = -1;
    bool currentIngameMode = false;
    int starcount = 0;
    int resultScore = 0;
    int championsHeadStage = 1;
    int championsMyRank = 0;
};
