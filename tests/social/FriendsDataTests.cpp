/*
 * Checks how the friends list is filled, indexed, sorted, reset and saved, against fixed sources
 * for the player, the Facebook profiles and the clock. Server rows go in as a full replacement or
 * one at a time, and become shared records that the head-stage index and the two sorted lists
 * refer to. The sorted lists are built on request and also contain the player. They survive an
 * update of a known friend and are dropped when a new friend is added, so several tests depend on
 * the order of their calls.
 */
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "social/FriendsData.h"
#include "tests/social/SocialTestSupport.h"

namespace {

// Installs the two sources before a test adds friends, because names and pictures are resolved
// from them while the rows are stored.
class FriendsDataTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        // "fb7" has a Facebook record; every other id is shown as a guest.
        SocialSources::SetFacebookUserSource(
            [](const std::string& id) -> std::optional<SocialSources::FacebookProfile> {
                if (id == "fb7") return SocialSources::FacebookProfile{"Zoe", "https://pic/zoe.png"};
                return std::nullopt;
            });
        // The player's own entry in the sorted lists comes from here. Stage 203 and 30 stars lie
        // between the friends' values, so the player is sorted in among them and not simply put at
        // an end.
        SocialSources::SetPlayerSource([] {
            SocialSources::PlayerProfile player;
            player.userId = "me1";
            player.playerProfileId = 4;
            player.starSum = 30;
            player.headStage = 203;
            return player;
        });
    }

    // Builds one server row. The cool-down is in seconds from now, as the server sends it, while
    // the stored record holds an absolute second.
    static P_FriendInfo Row(int headStage, int starSum, int64_t cooltime = 0, int leagueHeadStage = 0) {
        P_FriendInfo row;
        row.head_stage = headStage;
        row.star_sum = starSum;
        row.req_heart_cooltime = cooltime;
        row.league_head_stage = leagueHeadStage;
        return row;
    }

    // Reduces a list to its ids, so that a whole order can be compared at once.
    static std::vector<std::string> Ids(const FriendsData::FriendList& list) {
        std::vector<std::string> ids;
        for (const auto& info : list)
            ids.push_back(info->userId);
        return ids;
    }

    FriendsData friends;
};

TEST_F(FriendsDataTest, LoginReplyFillsTheListFromFacebookRecordsOrGuestNames) {
    // The rows are incomplete on purpose: G2005 has just a head stage, and the missing numbers
    // must be accepted.
    const auto reply = Reply<ToC_INIT>(R"({"friends_info": {
        "fb7": {"head_stage": 305, "league_head_stage": 12, "star_sum": 44, "req_heart_cooltime": 86400},
        "G1043": {"head_stage": 101, "star_sum": 2, "req_heart_cooltime": 0},
        "G2005": {"head_stage": 305}}})");
    friends.SetFriendDatas(reply.friends_info);

    ASSERT_EQ(friends.GetFriendCount(), 3);
    const FriendInfo* fb = friends.GetFriendInfo("fb7");
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->userName, "Zoe");
    EXPECT_EQ(fb->pictureUrl, "https://pic/zoe.png");
    EXPECT_EQ(fb->headStage, 305);
    EXPECT_EQ(fb->leagueHeadStage, 12);
    EXPECT_EQ(fb->starSum, 44);
    EXPECT_EQ(fb->heartLeftTime, kNow + 86400) << "an absolute second, not the seconds left";
    EXPECT_FALSE(fb->isMy);

    const FriendInfo* guest = friends.FindFriendInfo("G1043");
    ASSERT_NE(guest, nullptr);
    // The digits 43 of G1043 select text 12043, in the same way as G001 selects 12001 in the
    // sorting test.
    EXPECT_EQ(guest->userName, "T12043") << "guest nickname of the last digits";
    // The last digit of G1043.
    EXPECT_EQ(guest->imgIndex, 3);
    EXPECT_EQ(guest->pictureUrl, "");
    EXPECT_EQ(guest->heartLeftTime, kNow) << "no cool-down ends now";
    EXPECT_EQ(Util::GetGuestPicture(guest->imgIndex), "profile_03");

    // The map's order is the stored order; the head-stage index keeps it.
    EXPECT_EQ(friends.GetFriendUserIdList(), (std::vector<std::string>{"G1043", "G2005", "fb7"}));
    ASSERT_NE(friends.GetFriendHeadStage(305), nullptr);
    EXPECT_EQ(*friends.GetFriendHeadStage(305), (std::vector<std::string>{"G2005", "fb7"}));
    EXPECT_EQ(friends.GetFriendHeadStage(999), nullptr);
    // fb7 is the one friend with a league stage above zero.
    EXPECT_EQ(friends.GetLeagueFriendHeadStage(), "fb7");

    EXPECT_EQ(friends.GetFriendInfo("nobody"), nullptr);
    EXPECT_EQ(friends.GetFriendReqHeartLeftTime("nobody"), 0);
    EXPECT_EQ(friends.GetFriendReqHeartLeftTime("fb7"), kNow + 86400);
    friends.ResetFriendReqHeartLeftTime("fb7");
    friends.ResetFriendReqHeartLeftTime("nobody");
    // A reset gives 0, which is not the same as a cool-down that ends now. Resetting an unknown id
    // is allowed and adds no friend.
    EXPECT_EQ(friends.GetFriendReqHeartLeftTime("fb7"), 0);

    // A reply without the map leaves no friend.
    friends.SetFriendDatas(Reply<ToC_INIT>("{}").friends_info);
    EXPECT_EQ(friends.GetFriendCount(), 0);
    EXPECT_TRUE(friends.GetFriendUserIdList().empty());
    EXPECT_EQ(friends.GetFriendHeadStage(305), nullptr);
}

TEST_F(FriendsDataTest, ACoolDownBeyondTheClockSaturates) {
    // Adding the current time to the largest 64-bit value would overflow, so the end time must
    // stop at that maximum.
    friends.SetFriendData("u1", Row(101, 0, std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(friends.GetFriendReqHeartLeftTime("u1"), std::numeric_limits<int64_t>::max());
}

TEST_F(FriendsDataTest, LeagueFriendIsTheFirstStoredOfTheHighestAndNoneAtZero) {
    friends.SetFriendDatas({{"a", Row(101, 0, 0, 0)}, {"b", Row(101, 0, 0, 0)}});
    EXPECT_EQ(friends.GetLeagueFriendHeadStage(), "");
    // Two friends share the highest stage, 8. The one added first, "c", must win.
    friends.SetFriendData("c", Row(101, 0, 0, 8));
    friends.SetFriendData("d", Row(101, 0, 0, 8));
    EXPECT_EQ(friends.GetLeagueFriendHeadStage(), "c");
}

TEST_F(FriendsDataTest, AnUpdateChangesTheSharedRecordAndANewFriendEmptiesTheSortedLists) {
    friends.SetFriendDatas({{"a", Row(101, 5)}, {"b", Row(202, 9)}});
    // Held as a reference on purpose: the checks after the update look at the same list, not at a
    // new one.
    const FriendsData::FriendList& all = friends.GetAllFriendSortedList(FriendSortType::HeadStage);
    // Highest stage first: the player with 203, then b with 202, then a with 101.
    ASSERT_EQ(Ids(all), (std::vector<std::string>{"me1", "b", "a"}));

    // A finish reply's update of a known friend: the same record, seen by the sorted list.
    friends.SetFriendData("a", Row(404, 7, 60));
    EXPECT_EQ(friends.GetFriendCount(), 2);
    EXPECT_EQ(friends.GetFriendInfo("a")->headStage, 404);
    EXPECT_EQ(all.size(), 3u) << "an update keeps the sorted lists";
    EXPECT_EQ(friends.sortAllFriendType(), FriendSortType::HeadStage);
    // The new stage is visible through the shared record, but the list is not sorted again: "a"
    // has 404 and still stands last.
    EXPECT_EQ(all.back()->headStage, 404);
    EXPECT_EQ(friends.GetFriendHeadStage(101), nullptr) << "the index follows the update";
    EXPECT_EQ(*friends.GetFriendHeadStage(404), (std::vector<std::string>{"a"}));

    // A friend that is new: added last, both sorted lists dropped, and the next request has it.
    friends.SetFriendData("c", Row(101, 1));
    EXPECT_EQ(friends.GetFriendUserIdList(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(friends.sortAllFriendType(), FriendSortType::None);
    // Asking again builds the list anew, now in the order 404, 203, 202, 101.
    EXPECT_EQ(Ids(friends.GetAllFriendSortedList(FriendSortType::HeadStage)),
              (std::vector<std::string>{"a", "me1", "b", "c"}));

    // A full update replaces the list: friends not in the new map are gone.
    friends.SetFriendDatas({{"d", Row(101, 1)}});
    EXPECT_EQ(friends.GetFriendCount(), 1);
    EXPECT_EQ(friends.GetFriendInfo("a"), nullptr);
    EXPECT_EQ(Ids(friends.GetAllFriendSortedList(FriendSortType::Name)),
              (std::vector<std::string>{"d", "me1"}));
}

TEST_F(FriendsDataTest, SortedListsEndWithThePlayerAndSortByEachOrder) {
    // Gives the guests readable names whose order differs from that of their ids. An unknown text
    // id comes back unchanged.
    Util::SetLanguageTextSource([](const std::string& id) {
        static const std::map<std::string, std::string> texts = {
            {"1319", "Me"}, {"12001", "Bob"}, {"12002", "Amy"}, {"12003", "Cal"}, {"12004", "Dan"}};
        const auto found = texts.find(id);
        return found == texts.end() ? id : found->second;
    });
    // Guest names: G001 Bob, G002 Amy, G003 Cal, G004 Dan.
    friends.SetFriendDatas({{"G001", Row(301, 10, 500)},
                            {"G002", Row(105, 10, 100)},
                            {"G003", Row(301, 40, 100)},
                            {"G004", Row(105, 2, 900)}});

    // Without a sort type the stored order stays, and the player is added at the end.
    const FriendsData::FriendList& unsorted = friends.GetFriendSortedList(FriendSortType::None);
    ASSERT_EQ(Ids(unsorted), (std::vector<std::string>{"G001", "G002", "G003", "G004", "me1"}));
    const FriendInfo& me = *unsorted.back();
    EXPECT_TRUE(me.isMy);
    EXPECT_EQ(me.userName, "Me");
    EXPECT_EQ(me.pictureUrl, "Guest|profile_04") << "a player without a picture shows the guest picture";
    EXPECT_EQ(me.starSum, 30);
    EXPECT_EQ(me.headStage, 203);

    // Traced for the rows above: by stage Bob and Cal share 301, the player has 203, Amy and Dan
    // share 105. By stars Cal has 40, the player 30, Amy and Bob 10, Dan 2. By time left the
    // player comes first, then Amy and Cal with 100, Bob with 500 and Dan with 900.
    struct Case {
        FriendSortType type;
        std::vector<std::string> order;
    };
    // Equal keys fall back to the name; the player's own record has no cool-down.
    const Case cases[] = {
        {FriendSortType::Name, {"G002", "G001", "G003", "G004", "me1"}},
        {FriendSortType::HeadStage, {"G001", "G003", "me1", "G002", "G004"}},
        {FriendSortType::StarCount, {"G003", "me1", "G002", "G001", "G004"}},
        {FriendSortType::NameWithLeftTime, {"me1", "G002", "G003", "G001", "G004"}},
        {FriendSortType::NameWithInvite, {"G001", "G002", "G003", "G004", "me1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ids(friends.GetFriendSortedList(c.type)), c.order) << static_cast<int>(c.type);
        // The list remembers the type it was last sorted by.
        EXPECT_EQ(friends.sortFriendType(), c.type);
    }
}

TEST_F(FriendsDataTest, ResetEmptiesTheFriendsButTheAllFriendsListIsRebuiltFromTheOldOne) {
    friends.SetFriendDatas({{"a", Row(101, 5)}, {"b", Row(202, 9)}});
    // Builds the friends list before the reset, so the last check shows that the old entries do
    // not survive in it.
    friends.GetFriendSortedList(FriendSortType::None);
    friends.ResetFriendsDatas();

    EXPECT_EQ(friends.GetFriendCount(), 0);
    EXPECT_TRUE(friends.GetFriendUserIdList().empty()) << "a logged-out player ranks no old friends";
    EXPECT_EQ(friends.GetFriendHeadStage(101), nullptr);
    // Unlike the list checked below, this one still gives the old friends, with the player added
    // after them.
    EXPECT_EQ(Ids(friends.GetAllFriendSortedList(FriendSortType::None)),
              (std::vector<std::string>{"a", "b", "me1"}));
    EXPECT_EQ(Ids(friends.GetFriendSortedList(FriendSortType::None)), (std::vector<std::string>{"me1"}));
}

TEST_F(FriendsDataTest, GuestsAndSaveRecordsRoundTrip) {
    SaveGuestInfoDictionary guests;
    // Three kinds of guest: the player, a later friend, and someone who is neither. The last must
    // disappear on saving.
    guests.items["me1"] = {"me1", "Me", ""};
    guests.items["a"] = {"a", "Ann", "pa"};
    guests.items["x"] = {"x", "Xan", "px"};
    friends.LoadGuestSaveData(guests);
    EXPECT_TRUE(friends.AlreadyGuestName("Xan"));
    EXPECT_FALSE(friends.AlreadyGuestName("Nobody"));

    friends.SetFriendDatas({{"a", Row(101, 5, 120)}, {"b", Row(202, 9)}});
    SaveGuestInfoDictionary kept;
    // Goes through JSON text and back, so the field names and types are checked together with the
    // contents.
    ASSERT_TRUE(engine::codec::ParseRecord(engine::codec::ToJsonText(friends.GetGuestSaveData()), kept));
    EXPECT_EQ(kept.items.size(), 2u) << "guests that are neither friends nor the player are dropped";
    EXPECT_EQ(kept.items.at("a"), guests.items.at("a"));
    EXPECT_TRUE(kept.items.contains("me1"));

    SaveFriendInfoDictionary saved;
    ASSERT_TRUE(engine::codec::ParseRecord(engine::codec::ToJsonText(friends.GetSaveData()), saved));
    // The time is saved as text and as an absolute second, which keeps it right however long the
    // game is closed.
    EXPECT_EQ(saved.items.at("a").leftTime, std::to_string(kNow + 120));
    // Set to 0 first, so that the value found after loading can only have come from the saved
    // data.
    friends.ResetFriendReqHeartLeftTime("a");
    saved.items["ghost"] = {"ghost", "5"};
    friends.LoadSaveData(saved);
    EXPECT_EQ(friends.GetFriendReqHeartLeftTime("a"), kNow + 120);
    EXPECT_EQ(friends.GetFriendInfo("ghost"), nullptr) << "an entry of no friend adds none";
}

}  // namespace
