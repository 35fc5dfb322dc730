/*
 * Keeps the running tallies of removed, lost and shown pieces in maps keyed by kind plus colour,
 * with plain totals beside them. A counted removal goes through RecordRemovedCandyCount, which
 * also feeds the turn's map. Lost pieces wait in their own map until
 * ConvertAllRemovedUnCountToRemovedCount folds them into the counted and panel maps. Bad blocks
 * and ice on the board are simple counters held at 0 or above.
 */
#include "board/CandyRemoveCountState.h"

#include <algorithm>
#include <cstdint>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"

namespace {

// A plain red candy is 110 + 3 = 113. Changing the numeric value of a kind or colour therefore
// changes the keys.
int KeyOf(CandyType type, ColorType color) {
    return static_cast<int>(type) + static_cast<int>(color);
}

}  // namespace

void CandyRemoveCountState::Init() {
    _score = 0;
    _badBlockViewCount = 0;
    _iceViewCount = 0;
    _iceRemoveCount = 0;
    _removedCandyCount = 0;
    _removedCandyCountForUI = 0;
    _removedCandyUnCount = 0;
    _removedCandyCountMap.clear();
    for (int key = 110; key <= 116; ++key)
        _removedCandyCountMap[key] = 0;
    for (int key : {54, 55, 59, 56, 57, 58, 50, 62, 140})
        _removedCandyCountMap[key] = 0;
    _removedCandyCountMapForUI.clear();
    // The lost and turn maps lose these starting keys once they are cleared in play, so code that
    // walks them can't count on finding 111 to 116.
    _removedCandyUnCountMap.clear();
    _turnRemovedCandyCountMap.clear();
    for (int key = 111; key <= 116; ++key) {
        _removedCandyCountMapForUI[key] = 0;
        _removedCandyUnCountMap[key] = 0;
        _turnRemovedCandyCountMap[key] = 0;
    }
    _trunEatCount.clear();
}

// Three red plain candies add 3 under 110 and 3 under 113, but the total rises by 3 once, so the
// map's values don't sum to the total.
void CandyRemoveCountState::RecordRemovedCandyCount(CandyType candyType, ColorType colorType, int count) {
    // A piece without colour has its kind as its key: counted once.
    if (static_cast<int>(colorType) > 0) Add(_removedCandyCountMap, static_cast<int>(candyType), count);
    Add(_removedCandyCountMap, KeyOf(candyType, colorType), count);
    _removedCandyCount += count;
    RecordTurnRemovedCandyCountMap(candyType, colorType, count);
}

void CandyRemoveCountState::RecordRemovedCandyCountForUI(CandyType candyType, ColorType colorType,
                                                         int count) {
    if (static_cast<int>(colorType) > 0) Add(_removedCandyCountMapForUI, static_cast<int>(candyType), count);
    Add(_removedCandyCountMapForUI, KeyOf(candyType, colorType), count);
    _removedCandyCountForUI += count;
}

void CandyRemoveCountState::RecordTurnRemovedCandyCountMap(CandyType candyType, ColorType colorType,
                                                           int count) {
    Add(_turnRemovedCandyCountMap, KeyOf(candyType, colorType), count);
    _removedCandyCountForUI += count;
}

void CandyRemoveCountState::RecordRemovedCandyUnCount(CandyType candyType) {
    Add(_removedCandyUnCountMap, static_cast<int>(candyType), 1);
    ++_removedCandyUnCount;
    if (candyType == CandyType::CandyType_Twice)
        RecordTurnRemovedCandyCountMap(CandyType::CandyType_Twice, ColorType::ColorType_None, 1);
}

void CandyRemoveCountState::ConvertAllRemovedUnCountToRemovedCount() {
    for (const auto& [key, count] : _removedCandyUnCountMap) {
        Add(_removedCandyCountMap, key, count);
        Add(_removedCandyCountMapForUI, key, count);
        _removedCandyCount += count;
        _removedCandyCountForUI += count;
    }
    // The folded counts are in place before the broadcast, while the lost counts are emptied only
    // after it. A second conversion then finds an empty map and adds nothing.
    Messenger::Broadcast(MessengerEvent::RefreshPercentOrder);
    _removedCandyUnCount = 0;
    _removedCandyUnCountMap.clear();
}

// Kind and colour are ignored: the per-key maps keep what they counted.
void CandyRemoveCountState::RecordAddCandyCount(CandyType, ColorType, int count) {
    _removedCandyCount -= count;
}

void CandyRemoveCountState::RecordTrunEatCount(CandyType type, ColorType colorType, int count) {
    const int key = KeyOf(type, colorType);
    if (key < 1) return;
    // A later call replaces the earlier value: 3 and then 5 leaves 5.
    _trunEatCount[key] = count;
}

int CandyRemoveCountState::GetTrunEatCount(CandyType type, ColorType colorType) const {
    const auto found = _trunEatCount.find(KeyOf(type, colorType));
    return found == _trunEatCount.end() ? 0 : found->second;
}

void CandyRemoveCountState::RecordAddViewBadBlock(int count, bool) {
    _badBlockViewCount = std::max(0, _badBlockViewCount + count);
}

void CandyRemoveCountState::RecordRemoveViewBadBlock(int count, bool) {
    // With 2 on the board, removing 3 gives 0, not -1.
    _badBlockViewCount = std::max(0, _badBlockViewCount - count);
}

void CandyRemoveCountState::RecordAddViewIce(int count, bool) {
    _iceViewCount = std::max(0, _iceViewCount + count);
}

void CandyRemoveCountState::RecordRemovedViewIce(int count) {
    _iceViewCount = std::max(0, _iceViewCount - count);
}

void CandyRemoveCountState::RecordRemoveIce(int count) {
    // Leaves the count of ice on the board alone; RecordRemovedViewIce lowers that one.
    _iceRemoveCount += count;
}

int CandyRemoveCountState::Read(const std::map<int, int>& map, CandyType key) {
    // A lookup with [] would insert the missing key, which a const map doesn't allow.
    const auto found = map.find(static_cast<int>(key));
    return found == map.end() ? 0 : found->second;
}

int CandyRemoveCountState::CapScore(int score, int added) {
    // Summed in 64 bits so that a large addition can't overflow before the clamp: 999990 + 50
    // gives 999999, and 100 - 300 gives 0.
    const int64_t sum = static_cast<int64_t>(score) + added;
    return static_cast<int>(std::clamp<int64_t>(sum, 0, kMaxScore));
}

float CandyRemoveCountState::PercentOf(int count, int total) {
    // Keeps the division from a zero total. The result isn't capped: 3 of 8 is 37.5, 12 of 8 is
    // 150.
    if (total <= 0) return 0.0f;
    return static_cast<float>(count) * 100.0f / static_cast<float>(total);
}
