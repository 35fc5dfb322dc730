#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/UtcDateTime.h"
#include "events/SaveStarRewardData.h"
#include "net/Payloads.h"
#include "shop/RewardData.h"

// The star box: while the event runs the server counts the player's stars towards a requirement;
// a full box is opened by the server, which picks one of up to ten weighted boxes. Filled from the
// server event "STAR_REWARDS" and the star counts of the event-info and finish replies.
class StarRewardData {
public:
    // One weighted box.
    struct RewardItem {
        int prob = 0;
        std::vector<RewardData> rewardDataList;

        bool operator==(const RewardItem&) const = default;
    };
    // What the holder needs of the client state and the save files. Unplugged: the head stage's
    // index is -1 (no stage data), and nothing is saved.
    struct Hooks {
        // The 0-based index of the player's head stage
        // (StageDataManager::GetStageIndexBySequenceNum of PlayerData.headStage).
        std::function<int()> headStageIndex;
        // Writes save kind 6 (SaveFiles.Save), which reads GetSaveData.
        std::function<void()> requestSave;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();

    // Stars needed to open the box; -1 after Remove.
    int reqStarCount = 0;
    // The head-stage index from which the event is shown ("START_STAGE" - 1); -1 after Remove.
    int reqHeadStageIndex = 0;
    UtcDateTime startTime;
    UtcDateTime endTime;
    // Cleared when the chest popup shows; nothing sets it.
    bool showNoticePopup = false;
    // A count update reached the requirement; cleared when a box is shown.
    bool needOpenBox = false;
    // The count before the last update; the gauge animates from it.
    int prevStarCount = 0;

    // Requirement, head-stage index, pick and count 0; the pick counts as consumed.
    void InitData();
    // Reads a "STAR_REWARDS" event: the period ("PREIOD"), "START_STAGE" and "REQ_STAR" when
    // present (numbers that do not parse read as 0), and the boxes "PROB_ON_0".."PROB_ON_9" with
    // "REWARD_ON_0".."REWARD_ON_9" (pairs of two non-empty parts "CODE:amount" joined by ','); a
    // box enters the list when its weight is not 0. The count, needOpenBox and the pick stay.
    void LoadData(const P_EventInfo& info);

    // The server's count, clamped to [0, reqStarCount] (stored clamped).
    int currentStarCount();
    // A count from the server. Ignored unless ExistEvent; otherwise prevStarCount takes the stored
    // count, the count the clamped value, needOpenBox is raised once it reaches the requirement,
    // and the box is saved.
    void currentStarCount(int value);

    // The head stage has reached reqHeadStageIndex and boxes are held.
    bool ExistEvent() const;
    // ExistEvent and the count has reached the requirement.
    bool IsOpenReward();
    // Whole seconds to endTime, never below 0. At 0 or less with no box pending it first removes
    // the event and broadcasts "RefreshEventInfo".
    int64_t leftTime();
    // Ends the event: thresholds -1, the count written 0 through its setter, boxes emptied, saved.
    void Remove();
    // Removes the event when the period is over and no box is pending.
    void CheckData();

    // The server's pick (0-based index among the held boxes, -1 for none); the pick is unconsumed.
    void SetOnLinePickBoxNumber(int boxNumber);
    // The picked box's rewards; empty without a pick or for an index outside the boxes.
    std::vector<RewardData> GetRewardDataList() const;
    // Consumes an unconsumed pick: the count written 0, "RefreshEventInfo" broadcast, saved. Grants
    // nothing: the server's reply carries the rewards.
    void AddRewardItems();
    // Clears the pick's server flag and its consumed mark.
    void PickOfflineReward();
    // Writes save kind 6 (the chest popup after clearing showNoticePopup).
    static void Save();

    const std::vector<RewardItem>& GetRewardItemList() const { return _onlineRewardItemList; }
    int pickBoxNumber() const { return _pickBoxNumber; }
    bool rewardedPick() const { return _rewarded; }

    // The saved form (the boxes are not saved); LoadSaveData restores it, clamps the count and
    // raises needOpenBox when it reaches the requirement.
    SaveStarRewardData GetSaveData();
    void LoadSaveData(const SaveStarRewardData& record);

private:
    static int Clamp(int value, int requirement);

    std::vector<RewardItem> _onlineRewardItemList;
    bool _onLineReward = false;
    int _currentStarCount = 0;
    int _pickBoxNumber = 0;
    bool _rewarded = true;
};
