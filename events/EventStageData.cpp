/*
 * Keeps the state of an event run and its current attempt: the stage list, the cleared stages, the
 * reward and the period. LoadData fills it from the server, LoadSaveData from a save record, and
 * RecordStageProcess moves it on after a finished stage. Client state, saving and the exit popup
 * are reached through one shared set of hooks, and an empty hook is skipped. LoadData, Remove,
 * CompleteEvent and RecordStageProcess set their fields before they request a save. Asking for the
 * time left can itself end the run.
 */
#include "events/EventStageData.h"

#include <algorithm>
#include <utility>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/ConstData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "shop/SaveDateTime.h"
#include "shop/TextSplit.h"

namespace {

// One slot for the whole program, made at the first call, so it is ready even when used during
// static start-up.
EventStageData::Hooks& HookSlot() {
    static EventStageData::Hooks hooks;
    return hooks;
}

void RequestSave() {
    if (HookSlot().requestSave) HookSlot().requestSave();
}

EventStageData::FinishedStage LastFinishedStage() {
    return HookSlot().lastPlayFinishStage ? HookSlot().lastPlayFinishStage()
                                          : EventStageData::FinishedStage{};
}

void SetSuccessStageEvent(bool value) {
    if (HookSlot().setSuccessStageEvent) HookSlot().setSuccessStageEvent(value);
}

int64_t SecondsTo(const UtcDateTime& moment) {
    return moment.ToUnixSeconds() - Util::GetCurrentUTCTime();
}

}  // namespace

void EventStageData::SetHooks(Hooks hooks) {
    HookSlot() = std::move(hooks);
}

void EventStageData::ResetForTests() {
    HookSlot() = Hooks{};
}

void EventStageData::InitData() {
    rewarded = false;
    // Must be 0 before the setter runs, because the setter empties the progress just when both
    // indexes are 0.
    playStageIndex = 0;
    currentStageIndex(0);
}

void EventStageData::LoadData(const P_EventInfo& info) {
    // Read before the list is emptied; afterwards the test would hold for each load.
    if (eventStageNumList.empty()) firstDownEvent = true;
    eventStageNumList.clear();
    for (int slot = 1; slot <= maxEventStageNum; ++slot) {
        // Missing slots close up: with STAGE1 and STAGE3 alone, STAGE3 ends at index 1.
        const auto found = info.add_info.find("STAGE" + std::to_string(slot));
        if (found != info.add_info.end()) eventStageNumList.push_back(found->second);
    }
    if (const auto icon = info.add_info.find("ICON_IMG"); icon != info.add_info.end())
        iconImageUrl = icon->second;
    if (const auto notice = info.add_info.find("EVENT_IMG"); notice != info.add_info.end())
        noticeImageUrl = notice->second;
    if (const auto reward = info.add_info.find("REWARD"); reward != info.add_info.end()) {
        // Emptied just when REWARD is present, so an event without it keeps the former reward.
        // A1:3,B2 yields one reward, A1 with 3, as B2 has no amount.
        rewardDataList.clear();
        for (std::string_view piece : SplitText(reward->second, ',')) {
            const std::vector<std::string_view> parts = SplitText(piece, ':');
            if (parts.size() != 2) continue;
            rewardDataList.push_back(RewardData{std::string(parts[0]), Util::StringToInt(parts[1])});
        }
    }
    // Taken before the parsing overwrites startTime; a changed start marks another run, while a
    // changed end alone keeps the progress.
    const UtcDateTime keptStart = startTime;
    const bool keptProgress = !eventStageProcessList.empty() || _currentStageIndex != 0 || rewarded;
    Util::GetEventTimeParsing(info.add_info, startTime, endTime);
    // Progress kept from an earlier run of another period starts again.
    if (keptProgress && keptStart != startTime) {
        rewarded = false;
        playStageIndex = 0;
        _currentStageIndex = 0;
        eventStageProcessList.clear();
    }
    RequestSave();
}

int64_t EventStageData::leftTime() {
    const int64_t seconds = SecondsTo(endTime);
    // Remove empties the stage list, so later calls, even from a listener during the broadcast, do
    // not enter this block again until a list is loaded.
    if (seconds <= 0 && LastFinishedStage().stageNum < ConstData::EventStageNumber &&
        !eventStageNumList.empty()) {
        Remove(true);
        Messenger::Broadcast(MessengerEvent::RefreshEventInfo);
    }
    return seconds < 0 ? 0 : seconds;
}

bool EventStageData::ExistEvent() {
    return leftTime() > 0 && !eventStageNumList.empty();
}

void EventStageData::CheckData() {
    // Uses SecondsTo and not leftTime, which could open the popup and broadcast.
    if (SecondsTo(endTime) <= 0 || eventStageNumList.empty()) Remove(false);
}

void EventStageData::Remove(bool isOpenPopup) {
    rewarded = false;
    _currentStageIndex = 0;
    eventStageNumList.clear();
    eventStageProcessList.clear();
    rewardDataList.clear();
    RequestSave();
    if (isOpenPopup && HookSlot().openEventExitPopup) HookSlot().openEventExitPopup();
}

void EventStageData::CompleteEvent() {
    rewarded = true;
    RequestSave();
}

void EventStageData::RecordStageProcess(bool isSuccess) {
    if (isSuccess) {
        const FinishedStage last = LastFinishedStage();
        const bool recorded =
            std::any_of(eventStageProcessList.begin(), eventStageProcessList.end(),
                        [&](const EventStageProcess& entry) { return entry.stageNum == last.stageNum; });
        if (!recorded) {
            // The position counts in clearing order: with two entries held, the third clear gets
            // position 2 and moves the index to 3. The cap holds the index at maxEventStageNum,
            // which LastStageClear tests by equality.
            const int position = static_cast<int>(eventStageProcessList.size());
            eventStageProcessList.push_back(
                EventStageProcess{last.stageNum, position, last.score, last.star});
            _currentStageIndex = std::min(static_cast<int>(eventStageProcessList.size()), maxEventStageNum);
            SetSuccessStageEvent(true);
        }
    } else {
        SetSuccessStageEvent(false);
        eventStageProcessList.clear();
        _currentStageIndex = 0;
    }
    RequestSave();
}

void EventStageData::currentStageIndex(int value) {
    _currentStageIndex = value;
    if (value == 0 && playStageIndex == 0) eventStageProcessList.clear();
}

StageData* EventStageData::GetStageData(int step) const {
    if (step < 0 || static_cast<size_t>(step) >= eventStageNumList.size()) return nullptr;
    const int stageNum = Util::StringToInt(eventStageNumList[static_cast<size_t>(step)]);
    return StageDataManager::GetInstance()->GetStageDataByStageNum(stageNum);
}

void EventStageData::AddEventStageProcess(int stageNum, int star, int score) {
    // The index is matched on text, so the list must hold the number as to_string writes it;
    // otherwise the entry gets the last position.
    eventStageProcessList.push_back(
        EventStageProcess{stageNum, GetEventStageIndex(std::to_string(stageNum)), score, star});
}

int EventStageData::GetEventStageIndex(const std::string& stageNum) const {
    const auto found = std::find(eventStageNumList.begin(), eventStageNumList.end(), stageNum);
    if (found != eventStageNumList.end()) return static_cast<int>(found - eventStageNumList.begin());
    return static_cast<int>(eventStageNumList.size()) - 1;
}

void EventStageData::SortEventStageProcessList() {
    std::stable_sort(
        eventStageProcessList.begin(), eventStageProcessList.end(),
        [](const EventStageProcess& a, const EventStageProcess& b) { return a.stageIndex < b.stageIndex; });
}

const EventStageProcess* EventStageData::GetEventStageProcess(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= eventStageProcessList.size()) return nullptr;
    // Points into the vector, so it is not to be kept past a change of the progress list.
    return &eventStageProcessList[static_cast<size_t>(index)];
}

SaveEventStageData EventStageData::GetSaveData() const {
    SaveEventStageData record;
    record.rewarded = rewarded;
    record.currentStageIndex = _currentStageIndex;
    record.eventStageNumList = eventStageNumList;
    for (const EventStageProcess& entry : eventStageProcessList)
        record.eventStageProcessList.push_back({entry.stageNum, entry.stageIndex, entry.score, entry.star});
    for (const RewardData& reward : rewardDataList)
        record.rewardDataList.push_back({reward.itemCode, reward.amount});
    record.iconImageUrl = iconImageUrl;
    record.noticeImageUrl = noticeImageUrl;
    // Times are stored as text, which LoadSaveData turns back; playStageIndex and openFailPopup
    // are not stored, as it derives them.
    record.startTime = SaveDateTime::ToText(startTime);
    record.endTime = SaveDateTime::ToText(endTime);
    record.firstDownEvent = firstDownEvent;
    return record;
}

void EventStageData::LoadSaveData(const SaveEventStageData& record) {
    rewarded = record.rewarded;
    // Runs before the progress is restored, since the setter may empty that list.
    currentStageIndex(record.currentStageIndex);
    playStageIndex = _currentStageIndex;
    eventStageNumList = record.eventStageNumList;
    eventStageProcessList.clear();
    for (const SaveEventStageProcess& entry : record.eventStageProcessList)
        eventStageProcessList.push_back(
            EventStageProcess{entry.stageNum, entry.stageIndex, entry.score, entry.star});
    if (_currentStageIndex == 0 && !eventStageProcessList.empty()) {
        eventStageProcessList.clear();
        openFailPopup = true;
    } else {
        openFailPopup = false;
    }
    rewardDataList.clear();
    for (const SaveRewardData& reward : record.rewardDataList)
        rewardDataList.push_back(RewardData{reward.itemCode, reward.amount});
    iconImageUrl = record.iconImageUrl;
    noticeImageUrl = record.noticeImageUrl;
    startTime = SaveDateTime::FromText(record.startTime);
    endTime = SaveDateTime::FromText(record.endTime);
    firstDownEvent = record.firstDownEvent;
    // Comes last because it judges the restored end time and stage list; a run that is over is
    // removed with a save request but no popup.
    CheckData();
}
