/*
 * Stores the server's friend records and hands out ordered lists of them. A reply fills the id
 * list and the friend map together; the head-stage index and the two sorted lists are derived from
 * these, so code that adds or removes a friend has to rebuild or empty them too. Sorting moves
 * shared pointers, not records. Cool-downs and guests go out and come back as save records, and a
 * loaded cool-down lands in a friend already stored, so the friend list has to be filled before
 * LoadSaveData.
 */
#include "social/FriendsData.h"

#include <algorithm>
#include <locale>
#include <stdexcept>
#include <utility>

#include "core/Util.h"
#include "social/SocialSources.h"

namespace {

// Names compare by the device's culture, byte by byte when it has none.
int CompareNames(const std::string& a, const std::string& b) {
    // Built once, on the first comparison. std::locale("") throws when the environment names a
    // locale the system lacks; catching that inside the initialiser still sets the static, where
    // an escaping exception would break off the sort and be met again at the next call.
    static const std::locale culture = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const auto& collate = std::use_facet<std::collate<char>>(culture);
    return collate.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

}  // namespace

void FriendsData::SetFriendDatas(const std::map<std::string, P_FriendInfo>& friendsInfo) {
    SetFriendDatasInOrder(InKeyOrder(friendsInfo, {}));
}

void FriendsData::SetFriendDatasInOrder(
    const std::vector<std::pair<std::string, P_FriendInfo>>& friendsInfo) {
    // Everything derived from the old friends goes first. The old records leave the map here, so
    // pointers from GetFriendInfo must not be kept across this call.
    _friendUserIdList.clear();
    _friendHeadStageDic.clear();
    _friendInfoDic.clear();
    ClearSortFriendList();
    ClearSortAllFreindList();
    for (const auto& [userId, row] : friendsInfo) {
        auto info = std::make_shared<FriendInfo>();
        info->userId = userId;
        info->SetData(row);
        // An id listed twice keeps its first place and record.
        if (!_friendInfoDic.emplace(userId, std::move(info)).second) continue;
        // The id is listed only when the map took a new entry, which keeps the list and the map at
        // the same set of friends.
        _friendUserIdList.push_back(userId);
    }
    // Both calls read the finished tables: the index walks the id list, and the guest clean-up
    // tests each guest against the new friend map.
    SetHeadStageDic();
    RemoveGuestInfo();
}

void FriendsData::SetFriendData(const std::string& userId, const P_FriendInfo& row) {
    if (FriendInfo* known = GetFriendInfo(userId)) {
        // The record is changed in place. The sorted lists point to the same record, so they need
        // no rebuild to show the new values.
        known->SetData(row);
    } else {
        auto info = std::make_shared<FriendInfo>();
        info->userId = userId;
        info->SetData(row);
        _friendInfoDic.emplace(userId, std::move(info));
        _friendUserIdList.push_back(userId);
        // The sorted lists lack the new friend. Emptied, they are made again at the next request.
        ClearSortFriendList();
        ClearSortAllFreindList();
    }
    // Needed for a known friend as well, since the row may have moved it to another stage.
    SetHeadStageDic();
}

// Walks the id list rather than the map, so the ids under a stage keep the stored order. Friends
// A, B, C on stages 12, 7, 12 give 7: B and 12: A, C.
void FriendsData::SetHeadStageDic() {
    _friendHeadStageDic.clear();
    for (const std::string& userId : _friendUserIdList)
        if (const FriendInfo* info = GetFriendInfo(userId))
            _friendHeadStageDic[info->headStage].push_back(userId);
}

const std::vector<std::string>* FriendsData::GetFriendHeadStage(int stage) const {
    const auto found = _friendHeadStageDic.find(stage);
    return found == _friendHeadStageDic.end() ? nullptr : &found->second;
}

std::string FriendsData::GetLeagueFriendHeadStage() const {
    std::string best;
    int bestStage = 0;
    for (const std::string& userId : _friendUserIdList) {
        const FriendInfo* info = GetFriendInfo(userId);
        // Strictly greater, starting from 0: league stages 0, 3, 3 give the second friend, because
        // the third does not beat it.
        if (info && info->leagueHeadStage > bestStage) {
            bestStage = info->leagueHeadStage;
            best = userId;
        }
    }
    return best;
}

FriendInfo* FriendsData::GetFriendInfo(std::string_view userId) {
    // The map's std::less<> comparator lets find take the string_view without building a string.
    const auto found = _friendInfoDic.find(userId);
    return found == _friendInfoDic.end() ? nullptr : found->second.get();
}

const FriendInfo* FriendsData::GetFriendInfo(std::string_view userId) const {
    const auto found = _friendInfoDic.find(userId);
    return found == _friendInfoDic.end() ? nullptr : found->second.get();
}

// Reads the player anew at each call, so the result is a snapshot that later changes of the player
// do not reach. Fields not set here keep their defaults.
FriendInfo FriendsData::GetFriendInfoFromPlayerData() const {
    const SocialSources::PlayerProfile player = SocialSources::GetPlayer();
    FriendInfo info;
    info.isMy = true;
    info.userId = player.userId;
    info.userName = Util::GetLanguageText("1319");
    info.pictureUrl = player.pictureUrl.empty() ? Util::GetGuestTypeAndProfileName(player.playerProfileId)
                                                : player.pictureUrl;
    info.starSum = player.starSum;
    info.headStage = player.headStage;
    return info;
}

void FriendsData::ResetFriendsDatas() {
    _friendInfoDic.clear();
    _friendUserIdList.clear();
    _friendHeadStageDic.clear();
    InitSortAllFriendList();
}

void FriendsData::InitSortFriendList() {
    ClearSortFriendList();
    for (const std::string& userId : _friendUserIdList) {
        const auto found = _friendInfoDic.find(userId);
        if (found != _friendInfoDic.end()) _sortedFriendList.push_back(found->second);
    }
    // Added after the friends, so the player comes last until a sort moves the record.
    _sortedFriendList.push_back(std::make_shared<FriendInfo>(GetFriendInfoFromPlayerData()));
}

void FriendsData::InitSortAllFriendList() {
    ClearSortAllFreindList();
    if (_sortedFriendList.empty()) InitSortFriendList();
    // Copies the pointers only: the two lists can be ordered apart while they share the same
    // records.
    _sortedAllFriendList = _sortedFriendList;
}

// Rebuilds at each call, so ties start from the stored order and the player's record is fresh. The
// reference is to the member list, which the next call refills.
const FriendsData::FriendList& FriendsData::GetFriendSortedList(FriendSortType type) {
    InitSortFriendList();
    _sortFriendType = type;
    SortList(_sortedFriendList, type);
    return _sortedFriendList;
}

const FriendsData::FriendList& FriendsData::GetAllFriendSortedList(FriendSortType type) {
    // Has to come before the type test: the rebuild sets the type back to None, so an earlier sort
    // type cannot pass for the order of a new list.
    if (_sortedAllFriendList.empty()) InitSortAllFriendList();
    if (type == _sortAllFriendType) return _sortedAllFriendList;
    _sortAllFriendType = type;
    SortList(_sortedAllFriendList, type);
    return _sortedAllFriendList;
}

void FriendsData::ClearSortFriendList() {
    _sortedFriendList.clear();
    _sortFriendType = FriendSortType::None;
}

void FriendsData::ClearSortAllFreindList() {
    _sortedAllFriendList.clear();
    _sortAllFriendType = FriendSortType::None;
}

// Sorts in place; entries the comparison holds equal keep their order. Each comparison has to be
// false for equals, as std::stable_sort requires, so ties on a number fall through to the name. By
// StarCount, Ann 40, Bob 55, Abe 40 become Bob, Abe, Ann.
void FriendsData::SortList(FriendList& list, FriendSortType type) {
    const auto sortBy = [&list](auto less) {
        std::stable_sort(list.begin(), list.end(),
                         [&less](const std::shared_ptr<FriendInfo>& a, const std::shared_ptr<FriendInfo>& b) {
                             return less(*a, *b);
                         });
    };
    const auto byName = [](const FriendInfo& a, const FriendInfo& b) {
        return CompareNames(a.userName, b.userName) < 0;
    };
    switch (type) {
        case FriendSortType::Name:
            sortBy(byName);
            break;
        case FriendSortType::HeadStage:
            sortBy([&byName](const FriendInfo& a, const FriendInfo& b) {
                return a.headStage != b.headStage ? a.headStage > b.headStage : byName(a, b);
            });
            break;
        case FriendSortType::StarCount:
            sortBy([&byName](const FriendInfo& a, const FriendInfo& b) {
                return a.starSum != b.starSum ? a.starSum > b.starSum : byName(a, b);
            });
            break;
        case FriendSortType::NameWithLeftTime:
            // Ascending, unlike the two cases above: friends with 0 come first, then those whose
            // cool-down ends soonest.
            sortBy([&byName](const FriendInfo& a, const FriendInfo& b) {
                return a.heartLeftTime != b.heartLeftTime ? a.heartLeftTime < b.heartLeftTime : byName(a, b);
            });
            break;
        case FriendSortType::None:
        case FriendSortType::NameWithInvite:
            break;
    }
}

int64_t FriendsData::GetFriendReqHeartLeftTime(std::string_view userId) const {
    const FriendInfo* info = GetFriendInfo(userId);
    return info ? info->heartLeftTime : 0;
}

void FriendsData::ResetFriendReqHeartLeftTime(std::string_view userId) {
    if (FriendInfo* info = GetFriendInfo(userId)) info->heartLeftTime = 0;
}

bool FriendsData::AlreadyGuestName(std::string_view name) const {
    // The guest map is keyed by user id, so a name takes a walk over the entries. The match is
    // exact, case included.
    return std::any_of(_guestInfoDic.begin(), _guestInfoDic.end(),
                       [name](const auto& entry) { return entry.second.userName == name; });
}

void FriendsData::RemoveGuestInfo() {
    if (_guestInfoDic.empty()) return;
    // Read once before the walk, as the predicate runs for each guest.
    const std::string ownId = SocialSources::GetPlayer().userId;
    std::erase_if(_guestInfoDic, [this, &ownId](const auto& entry) {
        return entry.first != ownId && !_friendInfoDic.contains(entry.first);
    });
}

SaveFriendInfoDictionary FriendsData::GetSaveData() const {
    SaveFriendInfoDictionary saveData;
    // The time is saved as decimal text, which LoadSaveData turns back into a number.
    for (const auto& [userId, info] : _friendInfoDic)
        saveData.items[userId] = SaveFriendInfo{userId, std::to_string(info->heartLeftTime)};
    return saveData;
}

void FriendsData::LoadSaveData(const SaveFriendInfoDictionary& saveData) {
    // An item without its own user id is looked up by its key. Ids that are no longer friends are
    // passed over, and friends without an item keep the value they have.
    for (const auto& [key, item] : saveData.items)
        if (FriendInfo* info = GetFriendInfo(item.userId.empty() ? key : item.userId))
            info->heartLeftTime = Util::StringToInt64(item.leftTime);
}

SaveGuestInfoDictionary FriendsData::GetGuestSaveData() const {
    SaveGuestInfoDictionary saveData;
    for (const auto& [userId, guest] : _guestInfoDic)
        saveData.items[userId] = SaveGuestInfo{guest.userId, guest.userName, guest.pictureUrl};
    return saveData;
}

void FriendsData::LoadGuestSaveData(const SaveGuestInfoDictionary& saveData) {
    _guestInfoDic.clear();
    // The key comes from the saved map, not from the item's userId, so both are restored as they
    // were saved.
    for (const auto& [userId, item] : saveData.items)
        _guestInfoDic[userId] = GuestInfo{item.userId, item.userName, item.pictureUrl};
}
