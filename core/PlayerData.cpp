/*
 * Keeps the local player's state in memory and turns server replies, item codes and save records
 * into changes of it. Guest credentials are the exception: they are read from and written to the
 * preference and credential stores directly. The next-life timer is held as an absolute due
 * second, the unlimited period as seconds left plus the second they were stored, so both run down
 * without being updated. Setters store and then broadcast, and the compound methods go through
 * them, whereas LoadSaveData writes the fields directly and sends nothing.
 */
#include "core/PlayerData.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/ConstData.h"
#include "core/LocalData.h"
#include "core/SaveFiles.h"
#include "core/ServerTag.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/Util.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"

namespace {

// Both timers are written and read through this one clock; mixing in another would shift the
// seconds left.
int64_t Now() {
    return Util::GetCurrentUTCTime();
}

// The number of the last stage of the highest available chapter; none while no stage data is
// loaded.
std::optional<int> LastAvailableStageNum() {
    // The count is checked first so that missing stage data comes back as no value: headStage then
    // skips its clamp and IsAllClear answers false.
    const StageDataManager* stages = StageDataManager::GetInstance();
    if (stages->GetStageCount() == 0) return std::nullopt;
    return stages->GetMaxStageNum();
}

}  // namespace

PlayerData::PlayerData() = default;

// Writes the fields directly, so no notification goes out.
void PlayerData::Init() {
    _itemDic.clear();
    _userId.clear();
    name.clear();
    pictureUrl.clear();
    loadedPlayerData = false;
    _lifeCount = cMaxLife;
    _leftTime = 0;
    _lastChangedLifeTime = 0;
    _lifeFreeState = false;
    _leftLifeFreeTime = 0;
    _lastChangedLifeFreeTime = 0;
    _rubyAmount = 0;
    _rubyFreeAmount = 0;
    _preRubyAmount = 0;
    _orange = -1;
    _addOrange = 0;
    // -1 marks the head stage as not worked out yet; the next headStage() read computes it.
    _headStage = -1;
    _backupHeadStage = -1;
}

// ---- Account ----

void PlayerData::InitAccount(std::string userId, std::string accountName, std::string accountPictureUrl) {
    // The clearing calls come before the new values are stored, so they cannot wipe them. Loading
    // comes last, when the new user id is already in memory and in the preferences.
    LocalData::ResetHeadStage();
    LocalData::InitAccoutDatas();
    _userId = std::move(userId);
    name = std::move(accountName);
    pictureUrl = std::move(accountPictureUrl);
    engine::io::PreferenceStore::SetString(kUserIdPref, _userId);
    SaveFiles::LoadAll();
}

int PlayerData::guestProfileIndex() const {
    const std::string stored = engine::io::PreferenceStore::GetString(kGuestProfilePref);
    if (stored.empty()) return Util::GetGuestUserImgIndex(_userId);
    const std::optional<int64_t> index = Util::TryParseInt64(stored);
    // The text is parsed as 64 bits and then range-checked, so \"3000000000\" gives -1 instead of
    // a wrapped int.
    if (!index || *index < std::numeric_limits<int>::min() || *index > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(*index);
}

// This read can also write. With \"A\" in the preferences and \"B\" in the credential store it
// returns \"B\" and writes \"B\" to the preferences, so the next call finds both equal and returns
// early.
std::string PlayerData::GetGuestID() {
    const std::string preferred = engine::io::PreferenceStore::GetString(kGuestUserIdPref);
    const std::optional<std::string> kept = engine::io::CredentialStore::Get(kGuestUserIdName);
    if (!kept || kept->empty() || *kept == preferred) return preferred;
    engine::Log::Warning("the preferences ", preferred.empty() ? "had lost" : "held another",
                         " guest id; took the credential store's (", *kept, ")");
    engine::io::PreferenceStore::SetString(kGuestUserIdPref, *kept);
    return *kept;
}

void PlayerData::SetGuestID(std::string_view guestId) {
    engine::io::PreferenceStore::SetString(kGuestUserIdPref, guestId);
    // An empty id removes the credential entry; GetGuestID treats an absent and an empty entry
    // alike. The preferences are written whatever happens here, and a failure is only logged.
    const bool stored = guestId.empty() ? engine::io::CredentialStore::Delete(kGuestUserIdName)
                                        : engine::io::CredentialStore::Set(kGuestUserIdName, guestId);
    if (!stored) engine::Log::Error("the guest id could not be kept in the credential store");
}

// The credential store goes first, and the preferences change only once it has succeeded. A failed
// write therefore leaves the old id in the preferences, still matching the old credentials.
bool PlayerData::SetGuestAccount(std::string_view guestId, std::string_view guestAccessToken) {
    if (!engine::io::CredentialStore::SetAll(
            {{std::string(kGuestUserIdName), std::string(guestId)},
             {std::string(kGuestAccessTokenName), std::string(guestAccessToken)}})) {
        engine::Log::Error("the guest account could not be stored in the credential store");
        return false;
    }
    engine::io::PreferenceStore::SetString(kGuestUserIdPref, guestId);
    return true;
}

std::string PlayerData::GetGuestAccessToken() {
    // An absent token and a stored empty one look the same to the caller.
    return engine::io::CredentialStore::Get(kGuestAccessTokenName).value_or(std::string());
}

bool PlayerData::SetGuestAccessToken(std::string_view guestAccessToken) {
    if (engine::io::CredentialStore::Set(kGuestAccessTokenName, guestAccessToken)) return true;
    engine::Log::Error("the guest access token could not be stored in the credential store");
    return false;
}

bool PlayerData::DeleteGuestAccessToken() {
    if (engine::io::CredentialStore::Delete(kGuestAccessTokenName)) return true;
    engine::Log::Error("the guest access token could not be removed from the credential store");
    return false;
}

// The steps do not depend on each other: a failed removal is logged and the rest still runs. The
// preferences are emptied only where the key exists, so no blank entries are created; their
// readers treat empty as absent.
void PlayerData::ResetGuestID() {
    if (engine::io::PreferenceStore::HasKey(kGuestUserIdPref))
        engine::io::PreferenceStore::SetString(kGuestUserIdPref, "");
    if (!engine::io::CredentialStore::Delete(kGuestUserIdName))
        engine::Log::Error("the guest id could not be removed from the credential store");
    DeleteGuestAccessToken();
    if (engine::io::PreferenceStore::HasKey(kGuestProfilePref))
        engine::io::PreferenceStore::SetString(kGuestProfilePref, "");
}

// ---- Lives ----

void PlayerData::lifeCount(int value) {
    // Must run before the new count is stored, since it compares against the old one. Going from 5
    // to 4 makes the next life due in 1800 s; going from 3 to 2 leaves the running timer alone.
    if (_lifeCount == cMaxLife && value < _lifeCount) leftTime(cLifeChargeSeconds);
    // Out-of-range values are pulled in: 7 becomes 5 and -1 becomes 0.
    _lifeCount = std::clamp(value, 0, cMaxLife);
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
}

int64_t PlayerData::leftTime() const {
    // At the maximum the stored due second is ignored, so a stale one does no harm. Below it, a
    // due second of 5000 read at 4400 gives 600, and read at 5100 gives 0.
    if (_lifeCount >= cMaxLife) return 0;
    const int64_t left = _leftTime - Now();
    return left > 0 ? left : 0;
}

void PlayerData::leftTime(int64_t seconds) {
    _leftTime = Now() + seconds;
    Messenger::Broadcast(MessengerEvent::RefreshLifeTime);
}

// Starting a period sets no time here, so callers follow with leftLifeFreeTime(seconds). Ending
// one clears the time, its stamp and the code together.
void PlayerData::IsLifeFree(bool value) {
    _lifeFreeState = value;
    if (!value) {
        _leftLifeFreeTime = 0;
        _lastChangedLifeFreeTime = 0;
        lifeFreeItemCode.clear();
    }
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
}

int64_t PlayerData::leftLifeFreeTime() {
    const int64_t now = Now();
    const int64_t elapsed = now - _lastChangedLifeFreeTime;
    // With 600 s stored at second 1000, a read at 1060 gives 540 and one at 995 gives 605, as
    // small clock steps back are tolerated. A read at 980 is 20 s back, so the stamp moves to 980
    // and 600 is returned. That write is why this getter is not const.
    if (elapsed >= -10) return _leftLifeFreeTime - elapsed;
    _lastChangedLifeFreeTime = now;
    return _leftLifeFreeTime;
}

void PlayerData::leftLifeFreeTime(int64_t seconds) {
    // The seconds only mean something together with the second they were stored at, so the two are
    // set as a pair.
    _leftLifeFreeTime = seconds;
    _lastChangedLifeFreeTime = Now();
    Messenger::Broadcast(MessengerEvent::RefreshLifeTime);
}

int64_t PlayerData::displayLeftTime() {
    // The unlimited period's time can be negative after it runs out, while leftTime stops at 0.
    return _lifeFreeState ? leftLifeFreeTime() : leftTime();
}

// \"life\" is handled before \"next_time\" because the state it sets decides which timer the
// seconds go to: life -1 with next_time 3600 gives an unlimited period of 3600 s, life 3 with 900
// a next life in 900 s. A missing key leaves its part as it was.
void PlayerData::SetLifeDataFromWebGLServer(const std::map<std::string, int32_t>& life) {
    if (const auto count = life.find("life"); count != life.end()) {
        if (count->second == -1) {
            IsLifeFree(true);
        } else {
            // If this drops the count from the maximum, the setter starts an 1800 s timer, which
            // \"next_time\" below then replaces with the server's value.
            lifeCount(count->second);
            IsLifeFree(false);
        }
    }
    if (const auto next = life.find("next_time"); next != life.end()) {
        if (_lifeFreeState) {
            leftLifeFreeTime(next->second);
        } else {
            leftTime(next->second);
        }
    }
}

void PlayerData::UseLifeFreeItem(std::string_view strItem) {
    constexpr std::string_view prefix = "LIFE_FREE_";
    int minutes = 0;
    if (const size_t at = strItem.find(prefix); at != std::string_view::npos)
        minutes = Util::StringToInt(strItem.substr(at + prefix.size()));
    // Widened before multiplying, so a large minute count cannot overflow int. \"LIFE_FREE_30\"
    // gives 1800 s; a code without the prefix gives 0.
    const int64_t seconds = static_cast<int64_t>(minutes) * 60;
    // The longer period wins and times are not added up: with 2000 s left a 1800 s item changes
    // nothing, not even the stored code, and with 1000 s left the period becomes 1800 s.
    if (_lifeFreeState && leftLifeFreeTime() >= seconds) return;
    if (!_lifeFreeState) IsLifeFree(true);
    leftLifeFreeTime(seconds);
    lifeFreeItemCode = std::string(strItem);
}

// ---- Wallet ----

void PlayerData::rubyAmount(int value) {
    _rubyAmount = value;
    Messenger::Broadcast(MessengerEvent::RefreshRubyAmount);
}

void PlayerData::orange(int value) {
    // Taken before the old balance is overwritten: going from 20 to 35 leaves 15 here.
    _addOrange = value - _orange;
    _orange = value;
    Messenger::Broadcast(MessengerEvent::RefreshOrangeAmount);
}

// ---- Head stage ----

int PlayerData::headStage() {
    // The computed stage is kept, so later reads do not look at the progress again until the field
    // is back at -1.
    if (_headStage == -1)
        _headStage = LocalData::stageProcessData ? LocalData::stageProcessData->GetHeadStageNum()
                                                 : ConstData::firstStageNum;
    return _headStage;
}

void PlayerData::headStage(int value) {
    // The backup keeps the value as given: with 1520 as the last stage, setting 1601 stores 1520
    // as head stage and 1601 here.
    _backupHeadStage = value;
    const std::optional<int> last = LastAvailableStageNum();
    _headStage = last ? std::min(value, *last) : value;
}

// False whenever the answer cannot be known: no progress holder, no stage data, or no record for
// the last stage. Only that last stage's star is looked at.
bool PlayerData::IsAllClear() const {
    if (!LocalData::stageProcessData) return false;
    const std::optional<int> last = LastAvailableStageNum();
    if (!last) return false;
    const StageProcess* record = LocalData::stageProcessData->GetStageProcess(*last);
    return record && record->star >= 1;
}

// ---- Items ----

void PlayerData::SetItemData(const std::map<std::string, int32_t>& itemData) {
    // The map is replaced, not merged, so a code missing from the new data counts as 0 from now
    // on.
    _itemDic.clear();
    for (const auto& [code, count] : itemData)
        _itemDic.emplace(code, count);
    Messenger::Broadcast(MessengerEvent::RefreshItemCount);
}

int PlayerData::GetItemCount(std::string_view itemCode) const {
    // The map's transparent comparator allows the lookup by string_view without building a string,
    // and find adds no entry for an unknown code.
    const auto it = _itemDic.find(itemCode);
    return it == _itemDic.end() ? 0 : it->second;
}

int PlayerData::GetItemCount(StageItemType boosterType) const {
    const std::string code = ConstData::GetStageItemType(boosterType);
    // A booster type that maps to an empty code counts as none held.
    return code.empty() ? 0 : GetItemCount(code);
}

// Tags are matched anywhere in the code and the first match wins, so the more specific life tags
// must stay ahead of the plain LIFE test. Codes matching no tag are counted in the item map,
// without a notification. An amount of 0 does nothing, even for a life code.
void PlayerData::AddItem(std::string_view itemCode, int addAmount) {
    if (addAmount == 0) return;
    if (itemCode.find(ServerTag::LIFE_FREE) != std::string_view::npos) {
        // The period's length comes from the code itself; the amount is not multiplied in.
        UseLifeFreeItem(itemCode);
    } else if (itemCode.find(ServerTag::LIFE_01_FULL) != std::string_view::npos) {
        // A full refill ignores the amount.
        lifeCount(cMaxLife);
        leftTime(0);
    } else if (itemCode.find(ServerTag::LIFE) != std::string_view::npos) {
        // Going through the setter keeps the 0 to 5 range, so 4 plus 3 gives 5, and a negative
        // amount at the maximum starts the timer.
        lifeCount(_lifeCount + addAmount);
    } else {
        const auto it = _itemDic.find(itemCode);
        if (it == _itemDic.end()) {
            _itemDic.emplace(std::string(itemCode), addAmount);
        } else {
            it->second += addAmount;
        }
    }
}

// Each reward goes through AddItem, so life codes take effect at once instead of being stored, and
// repeated codes add up.
void PlayerData::AddItemList(const std::vector<RewardData>& rewards) {
    for (const RewardData& reward : rewards)
        AddItem(reward.itemCode, reward.amount);
}

void PlayerData::AddItemListFromServer(const std::vector<P_RewardInfo>& rewards) {
    // Grouping by type in a sorted map fixes the order in which rewards apply: entries of types b,
    // a, b are added as a first, then both b groups in the order they arrived. Amounts arrive as
    // text and are converted on the way.
    std::map<std::string, std::vector<RewardData>> groups;
    for (const P_RewardInfo& info : rewards) {
        std::vector<RewardData>& group = groups[info.type];
        for (const auto& [code, amount] : info.rewards)
            group.push_back(RewardData{code, Util::StringToInt(amount)});
    }
    for (const auto& [type, group] : groups)
        AddItemList(group);
}

void PlayerData::AddUsedContinueItem(std::string_view item) {
    // Checked first so that each code is listed once, however often it is used.
    if (!IsUsedContinueItem(item)) _usedContinueItem.emplace_back(item);
}

bool PlayerData::IsUsedContinueItem(std::string_view item) const {
    // A linear search for the exact code; unlike AddItem, a partial match does not count.
    return std::find(_usedContinueItem.begin(), _usedContinueItem.end(), item) != _usedContinueItem.end();
}

// ---- Save record ----

SavePlayerData PlayerData::GetSaveData() const {
    // Copies the fields as they stand, without bringing the timers up to date; that works because
    // the due second and the period's stamp are saved with them. Oranges, head stage, name and
    // picture are not part of the record. A field added here needs its counterpart in
    // LoadSaveData.
    SavePlayerData data;
    data.guid = _userId;
    data.lastChangedLifeTime = _lastChangedLifeTime;
    data.leftTime = _leftTime;
    data.lifeCount = _lifeCount;
    data.lastChagnedLifeFreeTime = _lastChangedLifeFreeTime;
    data.leftLifeFreeTime = _leftLifeFreeTime;
    data.lifeFreeState = _lifeFreeState;
    data.lifeFreeItemCode = lifeFreeItemCode;
    data.rubyAmount = _rubyAmount;
    data.rubyFreeAmount = _rubyFreeAmount;
    for (const auto& [code, count] : _itemDic)
        data.itemDic.emplace(code, count);
    data.usedContinueItem = _usedContinueItem;
    data.playerProfileId = playerProfileId;
    return data;
}

// The setters are bypassed on purpose: lifeCount(4) on a full count would restart the 1800 s timer
// over the saved due second. The record's guid is not applied, so the user id stays what
// InitAccount set.
void PlayerData::LoadSaveData(const SavePlayerData& saveData) {
    _lastChangedLifeTime = saveData.lastChangedLifeTime;
    _lifeCount = std::clamp(saveData.lifeCount, 0, cMaxLife);
    // A full count has no next life to wait for, so a saved due second is dropped.
    _leftTime = _lifeCount == cMaxLife ? 0 : saveData.leftTime;
    // A saved period whose stored seconds are negative is treated as ended, and its time, stamp
    // and code are cleared together.
    if (saveData.lifeFreeState && saveData.leftLifeFreeTime >= 0) {
        _lifeFreeState = true;
        _leftLifeFreeTime = saveData.leftLifeFreeTime;
        // The saved stamp is kept rather than set to now, so time spent with the game closed
        // counts: 600 s saved at second 1000 reads as 100 at second 1500.
        _lastChangedLifeFreeTime = saveData.lastChagnedLifeFreeTime;
        lifeFreeItemCode = saveData.lifeFreeItemCode;
    } else {
        _lifeFreeState = false;
        _leftLifeFreeTime = 0;
        _lastChangedLifeFreeTime = 0;
        lifeFreeItemCode.clear();
    }
    _rubyAmount = saveData.rubyAmount;
    _rubyFreeAmount = saveData.rubyFreeAmount;
    _itemDic.clear();
    for (const auto& [code, count] : saveData.itemDic)
        _itemDic.emplace(code, count);
    _usedContinueItem = saveData.usedContinueItem;
    playerProfileId = saveData.playerProfileId;
    // Set last, once the whole record has been taken over.
    loadedPlayerData = true;
}
