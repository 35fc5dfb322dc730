/*
 * Works out which stages show a chest, what a chest gives and which one opens next after the
 * player's head stage. ParseTarvoChest turns the event's settings into a table and hands it to
 * LoadData, which builds the sorted index list that the queries search from the front. CheckReward
 * picks the table that GetRewardList reads afterwards. The head index is not stored but worked out
 * from the stage list when needed, so the stage list should be loaded first: without it the head
 * index is -1.
 */
#include "core/StageClearRewardData.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/ConstData.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/Util.h"
#include "shop/TextSplit.h"

int StageClearRewardData::HeadIndex() {
    // Before the player data exists, the first stage stands in as the head, so queries made early
    // still get an answer.
    const int headStage =
        LocalData::playerData ? LocalData::playerData->headStage() : ConstData::firstStageNum;
    return StageDataManager::GetInstance()->GetStageIndexBySequenceNum(headStage);
}

void StageClearRewardData::ParseTarvoChest(const P_EventInfo& info) {
    // Emptied first, so the event replaces the earlier table instead of adding to it. For example,
    // a key of one letter and "12" with the value "RUBY:10:LIFE:1" puts two rewards at index 11.
    _onlineTarvoChestRewardData.clear();
    for (const auto& [key, value] : info.add_info) {
        if (key.empty()) continue;
        const std::optional<int64_t> position = Util::TryParseInt64(std::string_view(key).substr(1));
        // The upper bound keeps the cast to int below from overflowing.
        if (!position || *position < 1 || *position > std::numeric_limits<int>::max()) continue;
        const std::vector<std::string_view> parts = SplitText(value, ':');
        std::vector<RewardData> rewards;
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            rewards.push_back(RewardData{std::string(parts[i]), Util::StringToInt(parts[i + 1])});
        _onlineTarvoChestRewardData[static_cast<int>(*position - 1)] = std::move(rewards);
    }
    LoadData(_offlineTarvoChestRewardData, _onlineTarvoChestRewardData);
}

void StageClearRewardData::LoadData(const RewardTable& offlineDatas, const RewardTable& onlineDatas) {
    // The sources may be this holder's own tables, so they are copied before anything is emptied.
    const RewardTable offline = offlineDatas;
    const RewardTable online = onlineDatas;
    _onlineRewardDataDic.clear();
    _offlineRewardDataDic.clear();
    _rewardStageIndexes.clear();
    for (const auto& [index, rewards] : offline) {
        _rewardStageIndexes.push_back(index);
        _offlineRewardDataDic[index] = rewards;
    }
    for (const auto& [index, rewards] : online) {
        _rewardStageIndexes.push_back(index);
        _onlineRewardDataDic[index] = rewards;
    }
    // The online indexes were appended after the offline ones. GetOpenStageIndex and
    // GetNextStageIndex return the first match, which is the nearest chest only in ascending
    // order.
    std::sort(_rewardStageIndexes.begin(), _rewardStageIndexes.end());
}

bool StageClearRewardData::IsRewardBox(int stageIndex) const {
    // Once the head stage is the last stage of the last chapter and has been cleared exactly once,
    // no node shows a chest, whatever the index list holds.
    if (LocalData::stageProcessData && LocalData::playerData) {
        const StageDataManager* stages = StageDataManager::GetInstance();
        const int64_t lastIndex =
            static_cast<int64_t>(stages->GetMaxChapter()) * StageDataManager::cStagesPerChapter - 1;
        const StageData* last = lastIndex >= 0 && lastIndex <= std::numeric_limits<int>::max()
                                    ? stages->GetStageData(static_cast<int>(lastIndex))
                                    : nullptr;
        const StageProcess* record =
            LocalData::stageProcessData->GetStageProcess(LocalData::playerData->headStage());
        if (last && record && record->stageNum == last->stageNum && record->successCount == 1) return false;
    }
    if (std::find(_rewardStageIndexes.begin(), _rewardStageIndexes.end(), stageIndex) ==
        _rewardStageIndexes.end())
        return false;
    const int head = HeadIndex();
    return stageIndex > head || (stageIndex == head && LocalData::successStageEvent);
}

int StageClearRewardData::GetBoxNumber(int stageIndex) const {
    const auto it = std::find(_rewardStageIndexes.begin(), _rewardStageIndexes.end(), stageIndex);
    if (it == _rewardStageIndexes.end()) return 1;
    // The fourth chest stands at place 3, and 3 % 3 + 1 gives look 1 again.
    return static_cast<int>((it - _rewardStageIndexes.begin()) % 3) + 1;
}

std::string StageClearRewardData::GetBoxName(int boxNumber) {
    return "lobby_giftbox_" + std::to_string(boxNumber);
}

int StageClearRewardData::GetOpenStageIndex() const {
    const int head = HeadIndex();
    for (const int index : _rewardStageIndexes)
        if (index > head || (index == head && LocalData::successStageEvent)) return index;
    return 0;
}

std::vector<RewardData> StageClearRewardData::GetRewardList(int stageIndex) const {
    const RewardTable& table = bOnlineMode ? _onlineRewardDataDic : _offlineRewardDataDic;
    const auto it = table.find(stageIndex);
    return it == table.end() ? std::vector<RewardData>{} : it->second;
}

void StageClearRewardData::CheckReward(bool bOnline) {
    bOnlineMode = bOnline;
    if (GetOpenStageIndex() == HeadIndex()) Messenger::Broadcast(MessengerEvent::RefrshStageClearReward);
}

int StageClearRewardData::GetNextStageIndex() const {
    const int head = HeadIndex();
    // Unlike GetOpenStageIndex, a chest on the head index itself does not count here, even while a
    // success event is pending.
    for (const int index : _rewardStageIndexes)
        if (index > head) return index;
    return -1;
}

StageRewardState StageClearRewardData::GetStageRewardState() const {
    const int next = GetNextStageIndex();
    if (_rewardStageIndexes.empty() || next < 0) return StageRewardState::CommingSoon;
    // The server may configure chests beyond the chapters that can be played. A next chest past
    // the last index of those chapters is reported as CommingSoon.
    const int64_t lastIndex = static_cast<int64_t>(StageDataManager::GetInstance()->GetMaxChapter()) *
                                  StageDataManager::cStagesPerChapter -
                              1;
    return next > lastIndex ? StageRewardState::CommingSoon : StageRewardState::NextStage;
}
