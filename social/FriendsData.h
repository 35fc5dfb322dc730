#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/Payloads.h"
#include "social/FriendInfo.h"
#include "social/FriendSortType.h"
#include "social/GuestInfo.h"
#include "social/SaveFriendInfo.h"
#include "social/SaveGuestInfo.h"

// The server friend list: friends by user id in the order they were stored, an index of friends
// by head stage, and two sorted lists for the views. The sorted lists share the records of the
// friend map, so an update of a friend shows in them; the player's own record in them is a copy
// that nothing else holds. One instance lives in the client state for the whole run.
class FriendsData {
public:
    using FriendList = std::vector<std::shared_ptr<FriendInfo>>;

    // Replaces the whole list with the friends of the map (a login reply's `friends_info`; an
    // absent map reads as empty), in the map's order; empties both sorted lists.
    void SetFriendDatas(const std::map<std::string, P_FriendInfo>& friendsInfo);
    // The same in the reply's own order (InKeyOrder with the reply text's key order): the friends
    // are stored, listed and walked in that order.
    void SetFriendDatasInOrder(const std::vector<std::pair<std::string, P_FriendInfo>>& friendsInfo);
    // Updates one friend, or adds it (and empties both sorted lists) when it is new.
    void SetFriendData(const std::string& userId, const P_FriendInfo& row);
    // Rebuilds the head-stage index from the friend map.
    void SetHeadStageDic();

    // The user ids of the friends standing on that head stage, in stored order; null for none.
    const std::vector<std::string>* GetFriendHeadStage(int stage) const;
    // The friend with the highest league head stage (the first stored of equals); empty when no
    // friend has one above 0.
    std::string GetLeagueFriendHeadStage() const;
    // The friend record, or null. Valid until the friend list is replaced or reset.
    FriendInfo* GetFriendInfo(std::string_view userId);
    const FriendInfo* GetFriendInfo(std::string_view userId) const;
    FriendInfo* FindFriendInfo(std::string_view userId) { return GetFriendInfo(userId); }
    const FriendInfo* FindFriendInfo(std::string_view userId) const { return GetFriendInfo(userId); }
    int GetFriendCount() const { return static_cast<int>(_friendInfoDic.size()); }
    // The friends' user ids in stored order (the `friend_list` of a friends ranking request).
    const std::vector<std::string>& GetFriendUserIdList() const { return _friendUserIdList; }
    // A new record of the player: "1319" as name, the picture or the guest picture value, the
    // player's stars and head stage.
    FriendInfo GetFriendInfoFromPlayerData() const;

    // Empties the friend map, its id list and the head-stage index, then rebuilds the all-friends
    // list from the friends list as it stands (Facebook logout).
    void ResetFriendsDatas();
    // The friends list: every friend in stored order, then the player's own record; type None.
    void InitSortFriendList();
    // The all-friends list: a copy of the friends list (made first when it is empty); type None.
    void InitSortAllFriendList();
    // Rebuilds the friends list and sorts it by the type (None and NameWithInvite: unsorted).
    const FriendList& GetFriendSortedList(FriendSortType type);
    // The all-friends list sorted by the type; kept as it is when already in that order.
    const FriendList& GetAllFriendSortedList(FriendSortType type);
    void ClearSortFriendList();
    void ClearSortAllFreindList();
    FriendSortType sortFriendType() const { return _sortFriendType; }
    FriendSortType sortAllFriendType() const { return _sortAllFriendType; }

    // The friend's cool-down end (an absolute UTC second); 0 for a user id not in the list.
    int64_t GetFriendReqHeartLeftTime(std::string_view userId) const;
    void ResetFriendReqHeartLeftTime(std::string_view userId);

    bool AlreadyGuestName(std::string_view name) const;
    // Drops every guest entry that is not a friend, except the player's own.
    void RemoveGuestInfo();
    const std::map<std::string, GuestInfo, std::less<>>& guestInfoDic() const { return _guestInfoDic; }

    // Save records (kinds Friends and Guests). The friend record keeps each friend's cool-down;
    // loading it restores the cool-down of the friends in the list and ignores the others.
    SaveFriendInfoDictionary GetSaveData() const;
    void LoadSaveData(const SaveFriendInfoDictionary& saveData);
    SaveGuestInfoDictionary GetGuestSaveData() const;
    // Replaces the guest list.
    void LoadGuestSaveData(const SaveGuestInfoDictionary& saveData);

private:
    static void SortList(FriendList& list, FriendSortType type);

    std::map<int, std::vector<std::string>> _friendHeadStageDic;
    std::map<std::string, std::shared_ptr<FriendInfo>, std::less<>> _friendInfoDic;
    std::map<std::string, GuestInfo, std::less<>> _guestInfoDic;
    std::vector<std::string> _friendUserIdList;
    FriendList _sortedFriendList;
    FriendList _sortedAllFriendList;
    FriendSortType _sortFriendType = FriendSortType::None;
    FriendSortType _sortAllFriendType = FriendSortType::None;
};
