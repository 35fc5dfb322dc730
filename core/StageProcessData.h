#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/SaveStageProcess.h"
#include "core/StageProcess.h"
#include "net/Payloads.h"
#include "shop/RewardData.h"

// The player's results on the normal stages (event-run and champions-league stages are kept
// elsewhere), and the chapter-clear reward table of the event "FACEBOOK_SHARE_REWARD". Filled from
// the login reply's stage list, each finished game and the save file (which keeps only the win and
// loss counts). Main thread only.
class StageProcessData {
public:
    // ---- Recording ----
    // Records the last finished game of the client state (LocalData's last-played number, score
    // and stars): best score and stars and the counts; on a win that advanced the player, raises
    // LocalData::successStageEvent and stamps the first-clear times. bUpdateStageInfo changes
    // nothing.
    void RecordStageProcess(bool bSuccess, bool bUpdateStageInfo);
    // headStage is the last stage of the highest available chapter and successCount is 1.
    static bool IsLastStageSuccessStageEvent(int headStage, int successCount);

    // ---- Queries ----
    const StageProcess* GetStageProcess(int stageNum) const;
    int GetMyStarSum() const;
    // Stars of chapterNum × 100 + 1, + 2, ... up to the first number without a record.
    int GetMyStarNumInChapter(int chapterNum) const;
    // The largest stage number with at least one star; 0 for none.
    int GetLastSuccessStageNum() const;
    // The stage after the last won one, within the highest available chapter; 101 with no win.
    int GetHeadStageNum() const;
    int GetThreeStarStageCount() const;
    // The records sorted by stage number (a cache rebuilt when emptied).
    const std::vector<StageProcess>& GetSortedStageProcessList();
    bool NeedSyncHeadStage() const;
    bool IsStageALLClearMaxStarCount(int) const { return false; }
    const std::map<std::string, StageProcess>& GetStageProcessDic() const { return _stageProcessDic; }

    // ---- Server and account ----
    void SetServerHeadStage(int headStage) { _serverHeadStage = headStage; }
    int GetServerHeadStage() const { return _serverHeadStage; }
    void InitServerStageInfo() { _sortedStageProcessList.clear(); }
    // Merges the server's list (keys: one character, then the stage number): every stage it names
    // counts one win and keeps the higher score and stars.
    void ServerUpdateStageInfo(const std::map<std::string, P_StageInfo>& pStageInfo);
    // Drops the records beyond the last stage of the chapter; nothing when the stage data has no
    // stage at that index.
    void RemoveStageProcessByMaxChapter(int maxChapter);
    void ALLClear();
    SaveStageProcessDictionary GetSaveData() const;
    // Replaces the records with the saved ones (stage number and losses; wins start at 0).
    void LoadSaveData(const SaveStageProcessDictionary& saveData);

    // ---- Chapter-clear reward ----
    // Reads the reward table from the event's settings: "FREWARD<n>" = "code:amount:weight" into
    // slot n - 1; entries out of range or not of three parts are skipped.
    void SetChapterClearRewardDatas(const std::map<std::string, std::string>* datas);
    // The reward that a draw r (0 <= r < the sum of the weights) picks; none when the table is
    // missing or the slot picked is empty.
    std::optional<RewardData> GetChapterClearReward(int r) const;
    // The sum of the weights; 0 without a table.
    int GetChapterClearRewardTotal() const;
    // Draws one reward by weight from the world's random source and queues the reward popup
    // ("CLIENT_REV_ITEM", title "905"). The item is not added locally: the server grants it.
    void OpenChapterClearReward();
    const std::optional<std::vector<std::optional<RewardData>>>& chapterClearRewards() const {
        return _chapterClearRewards;
    }
    const std::optional<std::vector<int>>& chapterClearRewardPercents() const {
        return _chapterClearRewardPercents;
    }

private:
    std::map<std::string, StageProcess> _stageProcessDic;
    std::vector<StageProcess> _sortedStageProcessList;
    std::optional<std::vector<std::optional<RewardData>>> _chapterClearRewards;
    std::optional<std::vector<int>> _chapterClearRewardPercents;
    int _serverHeadStage = 0;
};
