/*
 * Keeps the star box's state between server replies, save files and the views that show it.
 * LoadData or LoadSaveData fills the thresholds and boxes, the count setter clamps and stores a
 * new count, and leftTime or CheckData ends the event once its period is over. A raised
 * needOpenBox holds that end back, so a full box can still be opened late. For an opening,
 * SetOnLinePickBoxNumber comes first; GetRewardDataList can then read the pick and AddRewardItems
 * consumes it. The head stage and the save are reached through hooks that may be empty.
 */
#include "events/StarRewardData.h"

#include <string>
#include <utility>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/Util.h"
#include "shop/SaveDateTime.h"
#include "shop/TextSplit.h"

namespace {

constexpr int kMaxBoxes = 10;

// A function-local static, built on first use, so that hooks can be set at any point of start-up.
StarRewardData::Hooks& HookSlot() {
    static StarRewardData::Hooks hooks;
    return hooks;
}

void RequestSave() {
    if (HookSlot().requestSave) HookSlot().requestSave();
}

int HeadStageIndex() {
    return HookSlot().headStageIndex ? HookSlot().headStageIndex() : -1;
}

// The pointer reaches into the event's own map, so it must not outlive info; null means the key is
// absent.
const std::string* Setting(const P_EventInfo& info, const std::string& key) {
    const auto found = info.add_info.find(key);
    return found == info.add_info.end() ? nullptr : &found->second;
}

// "GOLD:100,KEY:2" gives two rewards. A pair such as "GOLD" or "GOLD:1:2" is dropped and the rest
// are kept.
std::vector<RewardData> ParseRewards(std::string_view text) {
    std::vector<RewardData> rewards;
    for (std::string_view pair : SplitText(text, ',')) {
        const std::vector<std::string_view> parts = SplitText(pair, ':');
        if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) continue;
        rewards.push_back(RewardData{std::string(parts[0]), Util::StringToInt(parts[1])});
    }
    return rewards;
}

}  // namespace

void StarRewardData::SetHooks(Hooks hooks) {
    HookSlot() = std::move(hooks);
}

void StarRewardData::ResetForTests() {
    HookSlot() = Hooks{};
}

// With a requirement of 20, a value of 25 gives 20 and -3 gives 0.
int StarRewardData::Clamp(int value, int requirement) {
    if (value < 0) return 0;
    return value > requirement ? requirement : value;
}

void StarRewardData::InitData() {
    reqStarCount = 0;
    reqHeadStageIndex = 0;
    _pickBoxNumber = 0;
    _currentStarCount = 0;
    _rewarded = true;
}

void StarRewardData::LoadData(const P_EventInfo& info) {
    _onlineRewardItemList.clear();
    Util::GetEventTimeParsing(info.add_info, startTime, endTime);
    if (const std::string* start = Setting(info, "START_STAGE"))
        reqHeadStageIndex = Util::StringToInt(*start) - 1;
    if (const std::string* required = Setting(info, "REQ_STAR")) reqStarCount = Util::StringToInt(*required);
    for (int i = 0; i < kMaxBoxes; ++i) {
        const std::string* weight = Setting(info, "PROB_ON_" + std::to_string(i));
        const int prob = weight ? Util::StringToInt(*weight) : 0;
        // Skipped weights close up the list: with "PROB_ON_0" at 0 and "PROB_ON_1" at 30, the
        // second box is held at index 0.
        if (prob == 0) continue;
        const std::string* rewards = Setting(info, "REWARD_ON_" + std::to_string(i));
        // A weighted box without a reward line stays in with no rewards, so the boxes after it
        // keep their index.
        _onlineRewardItemList.push_back(
            RewardItem{prob, rewards ? ParseRewards(*rewards) : std::vector<RewardData>{}});
    }
}

int StarRewardData::currentStarCount() {
    // Clamped again on reading, because LoadData may have lowered the requirement since the count
    // was stored.
    _currentStarCount = Clamp(_currentStarCount, reqStarCount);
    return _currentStarCount;
}

void StarRewardData::currentStarCount(int value) {
    if (!ExistEvent()) return;
    prevStarCount = _currentStarCount;
    _currentStarCount = Clamp(value, reqStarCount);
    // A smaller count does not lower the flag again; it stays up until a box has been shown.
    if (_currentStarCount >= reqStarCount) needOpenBox = true;
    RequestSave();
}

bool StarRewardData::ExistEvent() const {
    return HeadStageIndex() >= reqHeadStageIndex && !_onlineRewardItemList.empty();
}

bool StarRewardData::IsOpenReward() {
    return ExistEvent() && currentStarCount() >= reqStarCount;
}

int64_t StarRewardData::leftTime() {
    const int64_t seconds = endTime.ToUnixSeconds() - Util::GetCurrentUTCTime();
    if (seconds <= 0 && !needOpenBox) {
        Remove();
        Messenger::Broadcast(MessengerEvent::RefreshEventInfo);
    }
    return seconds < 0 ? 0 : seconds;
}

void StarRewardData::Remove() {
    reqHeadStageIndex = -1;
    reqStarCount = -1;
    currentStarCount(0);
    // Emptied after the count is written, since the setter ignores a write once no boxes are held.
    _onlineRewardItemList.clear();
    RequestSave();
}

void StarRewardData::CheckData() {
    // The same test as in leftTime, but without the broadcast.
    if (endTime.ToUnixSeconds() - Util::GetCurrentUTCTime() <= 0 && !needOpenBox) Remove();
}

void StarRewardData::SetOnLinePickBoxNumber(int boxNumber) {
    _pickBoxNumber = boxNumber;
    _onLineReward = true;
    // Without this, AddRewardItems would take the pick as consumed and leave the count alone.
    _rewarded = false;
}

std::vector<RewardData> StarRewardData::GetRewardDataList() const {
    if (!_onLineReward || _pickBoxNumber < 0 ||
        static_cast<size_t>(_pickBoxNumber) >= _onlineRewardItemList.size())
        return {};
    return _onlineRewardItemList[static_cast<size_t>(_pickBoxNumber)].rewardDataList;
}

void StarRewardData::AddRewardItems() {
    if (!_rewarded) {
        currentStarCount(0);
        Messenger::Broadcast(MessengerEvent::RefreshEventInfo);
        RequestSave();
    }
    _rewarded = true;
}

void StarRewardData::Save() {
    RequestSave();
}

void StarRewardData::PickOfflineReward() {
    // With the flag down GetRewardDataList returns nothing, whatever index is still stored.
    _onLineReward = false;
    _rewarded = false;
}

SaveStarRewardData StarRewardData::GetSaveData() {
    SaveStarRewardData record;
    record.reqStarCount = reqStarCount;
    record.reqHeadStageIndex = reqHeadStageIndex;
    record.startTime = SaveDateTime::ToText(startTime);
    record.endTime = SaveDateTime::ToText(endTime);
    record.currentStarCount = currentStarCount();
    record.showNoticePopup = showNoticePopup;
    return record;
}

void StarRewardData::LoadSaveData(const SaveStarRewardData& record) {
    reqStarCount = record.reqStarCount;
    reqHeadStageIndex = record.reqHeadStageIndex;
    startTime = SaveDateTime::FromText(record.startTime);
    endTime = SaveDateTime::FromText(record.endTime);
    _onlineRewardItemList.clear();
    for (const SaveStarRewardItem& item : record.rewardItemList) {
        RewardItem box{item.prob, {}};
        for (const SaveRewardData& reward : item.rewardDataList)
            box.rewardDataList.push_back(RewardData{reward.itemCode, reward.amount});
        _onlineRewardItemList.push_back(std::move(box));
    }
    // Set directly, not through the setter, which would depend on ExistEvent, move prevStarCount
    // and ask for a save in the middle of loading.
    _currentStarCount = Clamp(record.currentStarCount, reqStarCount);
    if (_currentStarCount >= reqStarCount) needOpenBox = true;
    showNoticePopup = record.showNoticePopup;
}
