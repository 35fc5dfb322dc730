#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ItemTypes.h"
#include "core/SavePlayerData.h"
#include "net/Payloads.h"
#include "shop/RewardData.h"

// The local player inside the client state (LocalData::playerData): the account, the lives and
// the next-life time, an unlimited-lives period, the two ruby balances, the oranges, the head
// stage and the items held. The game server is the authority: replies overwrite the wallet, the
// lives and the items; the client never adds a life when a timer runs out. Times are whole
// seconds on the synchronised clock (Util::GetCurrentUTCTime). The setters broadcast the
// notifications named beside them. Main thread only.
class PlayerData {
public:
    static constexpr int cMaxLife = 5;
    // The next life is due this long after the count leaves the maximum.
    static constexpr int64_t cLifeChargeSeconds = 1800;

    // Preference keys; the guest access token lives in the credential store only, and the guest
    // id in both stores (so either may be damaged without losing the account).
    static constexpr std::string_view kUserIdPref = "UserID";
    static constexpr std::string_view kGuestUserIdPref = "GuestUserID";
    static constexpr std::string_view kGuestProfilePref = "Guest_profile_id";
    static constexpr std::string_view kGuestAccessTokenName = "GuestAccessToken";
    static constexpr std::string_view kGuestUserIdName = "GuestUserID";

    PlayerData();

    // Creates the item map and sets every value to its start value.
    void Init();

    // ---- Account ----
    const std::string& userId() const { return _userId; }
    void userId(std::string value) { _userId = std::move(value); }
    std::string name;
    std::string pictureUrl;
    int playerProfileId = -1;
    // The local save files of this account have been loaded.
    bool loadedPlayerData = false;

    // Makes this the current account: head stage reset, account data of the client state cleared,
    // the three values stored, "UserID" written, then the account's save files loaded.
    void InitAccount(std::string userId, std::string name, std::string pictureUrl);
    // "Guest_profile_id" as a whole number (-1 when it does not parse); when the key is absent or
    // empty, the user id's last character as a digit (0 when it is not one).
    int guestProfileIndex() const;
    // The stored guest id. The credential store's, which holds the token that goes with it, wins
    // (the preferences are brought in line); without one, the preferences' (older installs kept
    // the id there only).
    static std::string GetGuestID();
    // Stores the id in both stores.
    static void SetGuestID(std::string_view guestId);
    // A registered guest: its id and token in the credential store in one write, the id in the
    // preferences. False when the credential store could not write them (nothing changed there).
    static bool SetGuestAccount(std::string_view guestId, std::string_view guestAccessToken);
    // The guest access token from the credential store; empty when absent. Never logged.
    static std::string GetGuestAccessToken();
    // False when the credential store could not write it (logged without the value).
    static bool SetGuestAccessToken(std::string_view guestAccessToken);
    // Removes the token from the credential store (also part of the data wipe).
    static bool DeleteGuestAccessToken();
    // Empties "GuestUserID" (in both stores), the guest access token and "Guest_profile_id" where
    // present.
    static void ResetGuestID();

    // ---- Lives ----
    int lifeCount() const { return _lifeCount; }
    // When the count is at the maximum and the value is below it, the next life becomes due in
    // 1800 s first; then stores the value clamped to 0..5. Broadcasts "RefreshLifeCount".
    void lifeCount(int value);
    // 0 at the maximum; otherwise the seconds until the stored due second, never below 0.
    int64_t leftTime() const;
    // Stores now + seconds as the due second. Broadcasts "RefreshLifeTime".
    void leftTime(int64_t seconds);
    bool IsLifeFree() const { return _lifeFreeState; }
    // Stores the state (false also clears the period's time and code). Broadcasts
    // "RefreshLifeCount".
    void IsLifeFree(bool value);
    // The period's seconds left (negative once it has run out). A clock standing more than 10 s
    // before the last change restarts the count there and returns the stored value.
    int64_t leftLifeFreeTime();
    // Stores the seconds as of now. Broadcasts "RefreshLifeTime".
    void leftLifeFreeTime(int64_t seconds);
    std::string lifeFreeItemCode;
    // The unlimited period's time while one runs, else leftTime.
    int64_t displayLeftTime();
    bool CanPlayGame() const { return _lifeFreeState || _lifeCount > 0; }
    // A reply's `life` map: "life" -1 starts an unlimited period, another value is the count (and
    // ends a period); "next_time" then sets the period's or the next life's seconds.
    void SetLifeDataFromWebGLServer(const std::map<std::string, int32_t>& life);
    // Starts or extends an unlimited period from an item code "LIFE_FREE_<minutes>".
    void UseLifeFreeItem(std::string_view strItem);

    // ---- Wallet ----
    int rubyAmount() const { return _rubyAmount; }
    // Broadcasts "RefreshRubyAmount".
    void rubyAmount(int value);
    int rubyFreeAmount() const { return _rubyFreeAmount; }
    void rubyFreeAmount(int value) { _rubyFreeAmount = value; }
    void PreRubySave() { _preRubyAmount = _rubyAmount; }
    int PreRubyAmount() const { return _preRubyAmount; }
    void PreRubyAmount(int value) { _preRubyAmount = value; }
    int orange() const { return _orange; }
    // The balance is -1 until the first server reply brings it: not a count to show.
    bool orangeKnown() const { return _orange >= 0; }
    // addOrange = value - old value, then stores. Broadcasts "RefreshOrangeAmout".
    void orange(int value);
    int addOrange() const { return _addOrange; }

    // ---- Head stage ----
    // -1 is recomputed from the stage progress on read (101 without a progress holder).
    int headStage();
    // Stores the value clamped to the last stage of the highest available chapter (unclamped
    // while no stage data is loaded) and the value itself in backupHeadStage.
    void headStage(int value);
    int backupHeadStage() const { return _backupHeadStage; }
    // The stored head stage / 100, without recomputation.
    int headChapter() const { return _headStage / 100; }
    // The progress holds the last stage of the highest available chapter with a star.
    bool IsAllClear() const;

    // ---- Items ----
    // Replaces the whole map. Broadcasts "RefreshItemCount".
    void SetItemData(const std::map<std::string, int32_t>& itemData);
    int GetItemCount(std::string_view itemCode) const;
    int GetItemCount(StageItemType boosterType) const;
    const std::map<std::string, int, std::less<>>& GetItemDic() const { return _itemDic; }
    void ClearItemList() { _itemDic.clear(); }
    void AddItem(std::string_view itemCode, int addAmount);
    void AddItemList(const std::vector<RewardData>& rewards);
    void AddItemListFromServer(const std::vector<P_RewardInfo>& rewards);
    void AddUsedContinueItem(std::string_view item);
    bool IsUsedContinueItem(std::string_view item) const;

    // ---- Save record ----
    SavePlayerData GetSaveData() const;
    void LoadSaveData(const SavePlayerData& saveData);

private:
    std::string _userId;
    int _lifeCount = cMaxLife;
    int64_t _leftTime = 0;
    int64_t _lastChangedLifeTime = 0;
    bool _lifeFreeState = false;
    int64_t _leftLifeFreeTime = 0;
    int64_t _lastChangedLifeFreeTime = 0;
    int _rubyAmount = 0;
    int _rubyFreeAmount = 0;
    int _preRubyAmount = 0;
    int _orange = -1;
    int _addOrange = 0;
    int _headStage = -1;
    int _backupHeadStage = -1;
    std::map<std::string, int, std::less<>> _itemDic;
    std::vector<std::string> _usedContinueItem;
};
