/*
 * Keeps the player's stage results in a map keyed by the stage number's decimal text and derives
 * star sums, the head stage and a sorted list from it. Finished games, the server's list and the
 * save file all write into that map, and each path that changes it also empties the sorted copy,
 * which is rebuilt on the next request. Stage numbers become list positions and back through
 * StageDataManager, so head stage and chapter limits depend on the loaded stage list. The
 * chapter-clear reward table is separate state: it is filled from settings, then drawn from by
 * weight.
 */
#include "core/StageProcessData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/ConstData.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "engine/scene/World.h"
#include "shop/TextSplit.h"
#include "ui/PopupManager.h"

namespace {

StageDataManager* Stages() {
    return StageDataManager::GetInstance();
}

// The stage list's entry at index, or null; an index beyond int (damaged input) gives null.
StageData* StageAtIndex(int64_t index) {
    if (index < 0 || index > std::numeric_limits<int>::max()) return nullptr;
    return Stages()->GetStageData(static_cast<int>(index));
}

// The stage index of the last stage of a chapter.
int64_t LastIndexOfChapter(int64_t chapter) {
    // Chapter 2 gives 2 × 15 - 1 = 29. Chapter 0 gives -1, which StageAtIndex answers with null.
    // The 64-bit product keeps a huge chapter number from overflowing.
    return chapter * StageDataManager::cStagesPerChapter - 1;
}

}  // namespace

// ---- Recording ----

void StageProcessData::RecordStageProcess(bool bSuccess, bool) {
    // The head stage from before this game (read first: an unset one is computed from the
    // progress as it stood).
    const int before = LocalData::playerData ? LocalData::playerData->headStage() : ConstData::firstStageNum;
    // The sorted list holds copies, so it must be dropped before a record changes or it would go
    // on showing the old result.
    _sortedStageProcessList.clear();
    const int stageNum = LocalData::lastPlayFinishStageNum();
    const int score = LocalData::lastPlayFinishStageScore();
    const int star = LocalData::lastPlayFinishStageStar();
    const std::string key = std::to_string(stageNum);

    StageProcess* record = nullptr;
    if (const auto it = _stageProcessDic.find(key); it != _stageProcessDic.end()) {
        record = &it->second;
        if (bSuccess) {
            record->score = std::max(record->score, score);
            record->star = std::max(record->star, star);
            ++record->successCount;
            record->continuityFailCount = 0;
        } else {
            // A loss on a known stage leaves its best score and stars alone.
            ++record->failCount;
            ++record->continuityFailCount;
        }
    } else {
        StageProcess created;
        created.stageNum = stageNum;
        created.score = score;
        created.star = star;
        if (bSuccess) {
            created.successCount = 1;
        } else {
            created.failCount = 1;
            created.continuityFailCount = 1;
        }
        // Map elements keep their address, so this pointer stays good for the first-clear stamps
        // below.
        record = &_stageProcessDic.emplace(key, created).first->second;
    }

    // Computed after the record is stored, so that this win already counts. If 103 was the head
    // stage and is now won, the head becomes 104 and 103 < 104 marks an advance; replaying 101
    // afterwards leaves it at 104.
    const int headStage = GetHeadStageNum();
    if (!bSuccess) return;
    const bool advanced =
        before < headStage || IsLastStageSuccessStageEvent(record->stageNum, record->successCount);
    if (!advanced) return;
    LocalData::successStageEvent = true;
    record->firstClearStartTime = LocalData::gameStartTime;
    if (LocalData::timeData) record->firstClearEndTime = LocalData::timeData->GetUtcCurrentTime();
}

// Covers the win that cannot move the head stage because no later stage is open. The count must be
// exactly 1, so a repeated win does not raise the event again; a stage merged from the server
// already stands at 1, and its next local win makes 2. The stage count check keeps an empty list
// from matching any number.
bool StageProcessData::IsLastStageSuccessStageEvent(int headStage, int successCount) {
    // The last stage of the highest available chapter, as GetMaxStageNum gives it: a data file
    // that ends before that chapter ends at its own last stage.
    return Stages()->GetStageCount() > 0 && headStage == Stages()->GetMaxStageNum() && successCount == 1;
}

// ---- Queries ----

const StageProcess* StageProcessData::GetStageProcess(int stageNum) const {
    // The pointer refers into the map and dangles once that record is removed or the map is
    // cleared.
    const auto it = _stageProcessDic.find(std::to_string(stageNum));
    return it == _stageProcessDic.end() ? nullptr : &it->second;
}

int StageProcessData::GetMyStarSum() const {
    int sum = 0;
    for (const auto& [key, record] : _stageProcessDic)
        sum += record.star;
    return sum;
}

int StageProcessData::GetMyStarNumInChapter(int chapterNum) const {
    int sum = 0;
    // Stopping at 99 keeps the numbers inside the chapter, since chapter × 100 + 100 belongs to
    // the next one. With 3 stars on 101, 2 on 102, nothing on 103 and 3 on 104, the sum is 5.
    for (int n = 1; n <= 99; ++n) {
        const int64_t stageNum = static_cast<int64_t>(chapterNum) * 100 + n;
        if (stageNum > std::numeric_limits<int>::max() || stageNum < std::numeric_limits<int>::min()) break;
        const StageProcess* record = GetStageProcess(static_cast<int>(stageNum));
        if (!record) break;
        sum += record->star;
    }
    return sum;
}

int StageProcessData::GetLastSuccessStageNum() const {
    int last = 0;
    // Every record is scanned because the keys sort as text: "1001" comes before "201", so the
    // last entry need not be the largest number. Records without a star, such as lost stages or
    // those just loaded from a save, do not count.
    for (const auto& [key, record] : _stageProcessDic) {
        if (record.star < 1) continue;
        last = std::max(last, Util::StringToInt(key));
    }
    return last;
}

int StageProcessData::GetHeadStageNum() const {
    const int last = GetLastSuccessStageNum();
    const int64_t next = static_cast<int64_t>(Stages()->GetStageIndexBySequenceNum(last)) + 1;
    // The cap holds the player on the last open stage: with 2 chapters open, a win at index 29
    // gives next = 30, which is cut back to 29.
    const int64_t index = std::min(next, LastIndexOfChapter(Stages()->GetMaxChapter()));
    if (const StageData* stage = StageAtIndex(index)) return stage->stageNum;
    // Reached when the list has no stage at that index, for example while it is empty.
    return last != 0 ? last : ConstData::firstStageNum;
}

int StageProcessData::GetThreeStarStageCount() const {
    int count = 0;
    for (const auto& [key, record] : _stageProcessDic)
        if (record.star == 3) ++count;
    return count;
}

const std::vector<StageProcess>& StageProcessData::GetSortedStageProcessList() {
    if (_sortedStageProcessList.empty()) {
        for (auto& [key, record] : _stageProcessDic) {
            // The key is the authority for the number and corrects the record in the map too; a
            // key that is no number or does not fit an int leaves stageNum as it was.
            if (const std::optional<int64_t> number = Util::TryParseInt64(key);
                number && *number >= std::numeric_limits<int>::min() &&
                *number <= std::numeric_limits<int>::max())
                record.stageNum = static_cast<int>(*number);
            _sortedStageProcessList.push_back(record);
        }
        std::stable_sort(
            _sortedStageProcessList.begin(), _sortedStageProcessList.end(),
            [](const StageProcess& a, const StageProcess& b) { return a.stageNum < b.stageNum; });
    }
    return _sortedStageProcessList;
}

bool StageProcessData::NeedSyncHeadStage() const {
    return LocalData::playerData && _serverHeadStage != LocalData::playerData->headStage();
}

// ---- Server and account ----

void StageProcessData::ServerUpdateStageInfo(const std::map<std::string, P_StageInfo>& pStageInfo) {
    _sortedStageProcessList.clear();
    for (const auto& [serverKey, info] : pStageInfo) {
        if (serverKey.empty()) continue;
        // Drops the leading character, so "x101" becomes "101", the form used by the local
        // records. The empty key is skipped above because substr(1) would throw on it.
        const std::string key = serverKey.substr(1);
        if (const auto it = _stageProcessDic.find(key); it != _stageProcessDic.end()) {
            StageProcess& record = it->second;
            // Set, not added, so merging the same list again does not inflate the count; a local
            // count of 4 also returns to 1. Loss counts stay.
            record.successCount = 1;
            record.star = std::max(record.star, info.star);
            record.score = std::max(record.score, info.score);
        } else {
            StageProcess created;
            created.stageNum = Util::StringToInt(key);
            created.score = info.score;
            created.star = info.star;
            created.successCount = 1;
            _stageProcessDic.emplace(key, created);
        }
    }
}

void StageProcessData::RemoveStageProcessByMaxChapter(int maxChapter) {
    const StageData* last = StageAtIndex(LastIndexOfChapter(maxChapter));
    if (!last) return;
    // Compares numbers, not key text. With maxChapter 2 and stage 215 at index 29, the record of
    // 301 goes and that of 215 stays.
    std::erase_if(_stageProcessDic, [limit = last->stageNum](const auto& entry) {
        return Util::StringToInt(entry.first) > limit;
    });
    _sortedStageProcessList.clear();
}

void StageProcessData::ALLClear() {
    _sortedStageProcessList.clear();
    _stageProcessDic.clear();
}

SaveStageProcessDictionary StageProcessData::GetSaveData() const {
    SaveStageProcessDictionary data;
    for (const auto& [key, record] : _stageProcessDic)
        data.items.emplace(key, SaveStageProcess{record.stageNum, record.successCount, record.failCount});
    return data;
}

// Stars and scores start at 0 here, so GetLastSuccessStageNum finds no win until the server's list
// has been merged or a stage is won.
void StageProcessData::LoadSaveData(const SaveStageProcessDictionary& saveData) {
    ALLClear();
    for (const auto& [key, saved] : saveData.items) {
        StageProcess record;
        record.stageNum = saved.stageNum;
        record.failCount = saved.failCount;
        _stageProcessDic.emplace(key, record);
    }
}

// ---- Chapter-clear reward ----

void StageProcessData::SetChapterClearRewardDatas(const std::map<std::string, std::string>* datas) {
    if (!datas) return;
    const size_t slots = datas->size();
    // One slot per setting, whatever its key, so slots without a valid entry stay empty with
    // weight 0. Both vectors share the same index.
    _chapterClearRewards.emplace(slots);
    _chapterClearRewardPercents.emplace(slots, 0);
    constexpr std::string_view prefix = "FREWARD";
    for (const auto& [key, value] : *datas) {
        if (!key.starts_with(prefix) || key.size() <= prefix.size()) continue;
        const char digit = key[prefix.size()];
        // Only the character after the prefix counts, so slots 1 to 9 can be named; anything else
        // becomes 0 and is skipped. The check against the slot count keeps the writes below in
        // bounds.
        const size_t n = digit >= '0' && digit <= '9' ? static_cast<size_t>(digit - '0') : 0;
        if (n == 0 || n > slots) continue;
        const std::vector<std::string_view> parts = SplitText(value, ':');
        if (parts.size() != 3) continue;
        (*_chapterClearRewards)[n - 1] = RewardData{std::string(parts[0]), Util::StringToInt(parts[1])};
        (*_chapterClearRewardPercents)[n - 1] = Util::StringToInt(parts[2]);
    }
}

int StageProcessData::GetChapterClearRewardTotal() const {
    if (!_chapterClearRewardPercents) return 0;
    int64_t total = 0;
    for (const int weight : *_chapterClearRewardPercents)
        total += weight;
    // Summed in 64 bits and clamped, so large weights cannot overflow the int result.
    return static_cast<int>(std::clamp<int64_t>(total, 0, std::numeric_limits<int>::max()));
}

std::optional<RewardData> StageProcessData::GetChapterClearReward(int r) const {
    if (!_chapterClearRewards || !_chapterClearRewardPercents) return std::nullopt;
    int64_t running = 0;
    const size_t count = std::min(_chapterClearRewards->size(), _chapterClearRewardPercents->size());
    for (size_t slot = 0; slot < count; ++slot) {
        running += (*_chapterClearRewardPercents)[slot];
        // The strict comparison gives each slot as many draws as its weight. With weights 50, 30
        // and 20, r = 49 picks slot 0, r = 50 picks slot 1 and r = 80 picks slot 2. A slot of
        // weight 0 is never picked, as it does not raise the sum.
        if (running > r) return (*_chapterClearRewards)[slot];
    }
    return std::nullopt;
}

void StageProcessData::OpenChapterClearReward() {
    if (!_chapterClearRewards || !_chapterClearRewardPercents) return;
    const int total = GetChapterClearRewardTotal();
    // With a total of 0 there is nothing to draw from, so the random source is left untouched.
    const int r = total > 0 ? engine::World::Current().random().Range(0, total) : 0;
    const std::optional<RewardData> reward = GetChapterClearReward(r);
    if (!reward) return;
    const std::map<std::string, std::string> details =
        PopupManager::GetRewardAddInfo(reward->itemCode, reward->amount, "905");
    PopupManager::GetInstance()->OpenPopup("CLIENT_REV_ITEM", Util::GetLanguageText("905"), "", "NONE",
                                           &details, nullptr);
}
