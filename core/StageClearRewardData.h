#pragma once

#include <map>
#include <string>
#include <vector>

#include "net/Payloads.h"
#include "shop/RewardData.h"

// Whether a chest lies ahead on the world map.
enum class StageRewardState : int {
    NextStage = 0,
    CommingSoon = 1,
};

// The stage-clear chests that the server configures with the event "STAGE_CLEAR_REWARDS": which
// stage indexes (stage 101 is index 0) hold a chest, what each gives, and which opens next. The
// head index is the stage index of PlayerData's head stage. Not saved. Main thread only.
class StageClearRewardData {
public:
    using RewardTable = std::map<int, std::vector<RewardData>>;

    // Which loaded table GetRewardList reads.
    bool bOnlineMode = false;
    // A chest popup is open; the world map's sequences wait while it is set.
    bool isOpenRewardBoxEvent = false;

    // Loads the chest table from the event: each setting key is one character and a 1-based stage
    // position p (the chest sits at index p - 1); its value is "code:amount:code:amount...".
    // Entries whose position is not a whole number above 0 are skipped; a trailing code without
    // an amount is dropped.
    void ParseTarvoChest(const P_EventInfo& info);
    // Rebuilds the sorted index list and both loaded tables from the source tables.
    void LoadData(const RewardTable& offlineDatas, const RewardTable& onlineDatas);

    // The node of this stage index shows a chest.
    bool IsRewardBox(int stageIndex) const;
    // The chest look 1 to 3, cycling along the chest indexes; 1 for an index without a chest.
    int GetBoxNumber(int stageIndex) const;
    static std::string GetBoxName(int boxNumber);
    // The first chest beyond the head index (or at it while a stage-success event is pending); 0
    // when there is none.
    int GetOpenStageIndex() const;
    // The chest's rewards from the table bOnlineMode selects; empty for an index without one.
    std::vector<RewardData> GetRewardList(int stageIndex) const;
    // Sets bOnlineMode; when the chest that opens next stands on the head index, broadcasts
    // "RefrshStageClearReward".
    void CheckReward(bool bOnline);
    // The first chest index beyond the head index, or -1.
    int GetNextStageIndex() const;
    StageRewardState GetStageRewardState() const;

    const std::vector<int>& GetRewardStageIndexes() const { return _rewardStageIndexes; }
    const RewardTable& GetOnlineRewardDataDic() const { return _onlineRewardDataDic; }

private:
    static int HeadIndex();

    std::vector<int> _rewardStageIndexes;
    RewardTable _onlineTarvoChestRewardData;
    RewardTable _offlineTarvoChestRewardData;
    RewardTable _onlineRewardDataDic;
    RewardTable _offlineRewardDataDic;
};
