#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/UtcDateTime.h"
#include "events/EventStageProcess.h"
#include "events/SaveEventStageData.h"
#include "net/Payloads.h"
#include "shop/RewardData.h"

class StageData;

// The event run: up to five special stages (numbers above 99999) played one after another, the
// progress of the current attempt, the final reward, the period and a few flags. Filled from the
// server event "EVENT_STAGE" and from the finishes of event stages.
class EventStageData {
public:
    // The last finished stage, as the client state holds it.
    struct FinishedStage {
        int stageNum = 0;
        int score = 0;
        int star = 0;
    };
    // What the holder needs of the client state, the save files and the event lobby. Unplugged:
    // no stage finished, and nothing is told, saved or opened.
    struct Hooks {
        // LocalData.lastPlayFinishStageNum, ...Score, ...Star.
        std::function<FinishedStage()> lastPlayFinishStage;
        // LocalData.SetSuccessStageEvent.
        std::function<void(bool)> setSuccessStageEvent;
        // Writes save kind 5 (SaveFiles.Save), which reads GetSaveData.
        std::function<void()> requestSave;
        // When the event lobby view is active, opens its exit popup (EventLobbyScene.OpenEventExitPopup).
        std::function<void()> openEventExitPopup;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();

    // Stage slots of a run; also the currentStageIndex that means every stage is cleared.
    int maxEventStageNum = 5;
    // The run's stage numbers in slot order, as the server's text.
    std::vector<std::string> eventStageNumList;
    // The stages cleared in the current attempt, in the order cleared.
    std::vector<EventStageProcess> eventStageProcessList;
    // The final reward.
    std::vector<RewardData> rewardDataList;
    // "ICON_IMG" and "EVENT_IMG".
    std::string iconImageUrl;
    std::string noticeImageUrl;
    UtcDateTime startTime;
    UtcDateTime endTime;
    // The run arrived while no stage list was held; the event lobby clears it after its notice.
    bool firstDownEvent = false;
    // The final reward has been claimed.
    bool rewarded = false;
    // Restored progress was found broken; the event map shows the fail popup.
    bool openFailPopup = false;
    // The index of the stage being played.
    int playStageIndex = 0;

    // rewarded false, playStageIndex 0 and currentStageIndex 0.
    void InitData();
    // Replaces the run from an "EVENT_STAGE" event: slots "STAGE1" to "STAGE5" (missing ones
    // skipped), "ICON_IMG", "EVENT_IMG" and "REWARD" ("CODE:amount" joined by ','; pieces not of
    // two parts skipped) when present, the period from "PREIOD" (the zero date without it), then
    // saves. Sets firstDownEvent when no stage list was held.
    void LoadData(const P_EventInfo& info);

    // Whole seconds to endTime, never below 0. At 0 or less, outside the return from an event
    // stage (last finished stage not above 99999) and with a run held, it first ends the run
    // (Remove with the popup) and broadcasts "RefreshEventInfo".
    int64_t leftTime();
    // Time is left and the run has stages.
    bool ExistEvent();
    // Ends the run without popup when endTime has passed or the stage list is empty.
    void CheckData();
    // Ends the run: rewarded false, index 0, stage, progress and reward lists emptied, saved; with
    // isOpenPopup the event lobby's exit popup. Addresses, period and the other flags stay.
    void Remove(bool isOpenPopup);
    // The final reward is claimed; saves.
    void CompleteEvent();
    // The finish of an event stage (success = stars above 0). A success not yet in the progress
    // appends the last finished stage, raises the client state's successStageEvent and moves
    // currentStageIndex to the number of stages cleared; a repeated success changes nothing. A
    // failure lowers successStageEvent and starts the attempt again (progress emptied, index 0).
    // Saves in every case.
    void RecordStageProcess(bool isSuccess);

    // The stage to play next, 0 to maxEventStageNum. Writing 0 while playStageIndex is 0 also
    // empties the progress.
    int currentStageIndex() const { return _currentStageIndex; }
    void currentStageIndex(int value);
    bool LastStageClear() const { return _currentStageIndex == maxEventStageNum; }
    // playStageIndex = currentStageIndex.
    void StartGame() { playStageIndex = _currentStageIndex; }
    // The stage list's entry of the run's stage at a step; null for a step outside the list or a
    // stage the list does not hold.
    StageData* GetStageData(int step) const;
    // Appends a progress entry whose stageIndex is GetEventStageIndex of the number.
    void AddEventStageProcess(int stageNum, int star, int score);
    // The position of the first equal stage number; when none is equal, the last position (-1 for
    // an empty list).
    int GetEventStageIndex(const std::string& stageNum) const;
    // Sorts the progress by stageIndex (stable).
    void SortEventStageProcessList();
    // The progress entry at an index, or null.
    const EventStageProcess* GetEventStageProcess(int index) const;
    std::vector<RewardData>& GetRewardDataList() { return rewardDataList; }

    SaveEventStageData GetSaveData() const;
    // Restores from a record: rewarded, the index (through its setter), playStageIndex, the lists,
    // the addresses and the period; an index of 0 with progress restored is a broken attempt (the
    // progress is dropped and openFailPopup set). Then CheckData.
    void LoadSaveData(const SaveEventStageData& record);

private:
    int _currentStageIndex = 0;
};
