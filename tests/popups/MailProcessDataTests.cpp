/*
 * Tests the mail store by itself, without panels or a server. Records go in as parsed replies or
 * hand-made wire lists, and come back by id, as the display list or as a save record, while Heard
 * counts the notifications sent on the way. The store reaches friends and the request layer
 * through static hooks, which SetUp points at the fixture's own friends and counter. Each test
 * starts with an empty store, but hooks and social sources are shared, so they are set anew each
 * time.
 */
#include <limits>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "popups/MailProcessData.h"
#include "social/FriendsData.h"
#include "social/SocialSources.h"
#include "tests/popups/PopupsTestSupport.h"

namespace {

class MailProcessDataTest : public PopupsTest {
protected:
    void SetUp() override {
        PopupsTest::SetUp();
        SocialSources::ResetForTests();
        SocialSources::SetFacebookUserSource(
            [](const std::string& id) -> std::optional<SocialSources::FacebookProfile> {
                // The one known profile has a name long enough to be cut. Other ids get no
                // profile.
                if (id == "fb1") return SocialSources::FacebookProfile{"Alexandria Montgomery", ""};
                return std::nullopt;
            });
        friends.SetFriendDatas({{"fb1", P_FriendInfo{}}});
        // The first hook looks up a sender among the fixture's friends, where fb1 is the sole
        // entry; the second counts requests for the mail list. Both capture this and must not be
        // called after the fixture is gone.
        MailProcessData::SetHooks({[this](const std::string& id) { return friends.GetFriendInfo(id); },
                                   [this] { ++loadMailRequests; }});
        texts["610"] = "A heart from {0}";
        texts["609"] = "{0} asks for a heart";
        texts["612"] = "a friend";
        texts["7001"] = "Your gift";
        // Deliberately present but empty, to reach the fallback that shows the id instead of a
        // blank text.
        texts["7002"] = "";
    }
    void TearDown() override {
        SocialSources::ResetForTests();
        PopupsTest::TearDown();
    }

    // Reduces a list to its ids in order, so one comparison covers both content and sorting.
    static std::vector<std::string> Ids(const std::vector<MailData>& mails) {
        std::vector<std::string> ids;
        for (const MailData& mail : mails)
            ids.push_back(mail.mail_id);
        return ids;
    }

    static P_CMail Mail(const std::string& id, const std::string& type, int32_t mailTime, int32_t endTime,
                        const std::string& etc = "") {
        P_CMail mail;
        mail.mail_id = id;
        mail.mail_type = type;
        mail.mail_time = mailTime;
        mail.end_time = endTime;
        // Without etc the options stay empty, which differs from an "ETC" entry holding an empty
        // text.
        if (!etc.empty()) mail.options = {{"ETC", etc}};
        return mail;
    }

    FriendsData friends;
    MailProcessData mails;
    int loadMailRequests = 0;
};

TEST_F(MailProcessDataTest, MailsAreBuiltFromTheLoginReplyByKind) {
    const auto reply = Reply<ToC_INIT>(R"({"mail_list": [
        {"mail_id": "m1", "mail_type": "LIFE", "sub_type": "invite_heart", "sender_id": "fb1",
         "mail_time": 1710000000, "end_time": 0},
        {"mail_id": "m2", "mail_type": "REQ_LIFE", "sender_id": "stranger", "mail_time": 1710000100,
         "end_time": 1710100000},
        {"mail_id": "m3", "mail_type": "ITEM", "title": "7001", "message": "7002", "rewards": {"RUBY": 5},
         "options": {"GRADE": "3"}, "mail_time": 1710000200, "end_time": 1710200000},
        {"mail_id": "m4", "mail_type": "AD", "sub_type": "ad_mail", "title": "7001", "message": "7001",
         "end_time": 1710300000}]})");
    // Four mails arrive, yet one notification goes out for the whole list.
    mails.SetMailData(reply.mail_list);
    EXPECT_EQ(Heard(MessengerEvent::RefreshMessageList), 1);
    ASSERT_EQ(mails.GetMailCount(), 4u);

    const MailData* life = mails.GetMailData("m1");
    ASSERT_NE(life, nullptr);
    // The full name has 21 characters. The first 16 end after "Montg", and two dots are added to
    // the cut name.
    EXPECT_EQ(life->text, "A heart from Alexandria Montg..") << "the name is cut to 16 characters";
    EXPECT_EQ(life->mail_subType, "invite_heart");
    EXPECT_EQ(life->sender_id, "fb1");
    EXPECT_EQ(life->mail_time, 1710000000);
    EXPECT_EQ(life->end_time, 0);
    EXPECT_EQ(life->expired_sec, -1);

    EXPECT_EQ(mails.GetMailData("m2")->text, "a friend asks for a heart") << "a sender who is no friend";

    const MailData* item = mails.GetMailData("m3");
    EXPECT_EQ(item->text, "Your gift");
    EXPECT_EQ(item->message, "7002") << "an empty text shows its id";
    EXPECT_EQ(item->rewards.at("RUBY"), 5);
    EXPECT_EQ(item->options.at("GRADE"), "3");

    const MailData* ad = mails.GetMailData("m4");
    // An ad mail gets no texts, although its record names the filled string 7001 for both.
    EXPECT_EQ(ad->text, "");
    EXPECT_EQ(ad->message, "");

    // An absent list does nothing; a present empty one only notifies.
    mails.SetMailData(Reply<ToC_LOAD_MAIL>("{}").mail_list);
    EXPECT_EQ(Heard(MessengerEvent::RefreshMessageList), 1);
    mails.SetMailData(Reply<ToC_LOAD_MAIL>(R"({"mail_list": []})").mail_list);
    EXPECT_EQ(Heard(MessengerEvent::RefreshMessageList), 2);
    EXPECT_EQ(mails.GetMailCount(), 4u);
}

TEST_F(MailProcessDataTest, AMailListReplyMergesAndReplacesByIdInPlace) {
    mails.SetMailData(WireList<P_CMail>{Mail("a", "AD", 1, 500), Mail("b", "AD", 2, 400)});
    P_CMail again = Mail("a", "MESSAGE", 1, 300);
    // The title is a string id. The new record is a MESSAGE, so its title is now turned into text,
    // which did not happen while the mail was an ad.
    again.title = "7001";
    mails.SetMailData(WireList<P_CMail>{again, Mail("c", "AD", 3, 200)});

    EXPECT_EQ(mails.GetMailCount(), 3u) << "mails the reply leaves out stay";
    EXPECT_EQ(mails.GetMailData("a")->mail_type, "MESSAGE");
    EXPECT_EQ(mails.GetMailData("a")->text, "Your gift") << "texts rebuilt from the new record";
    // Mail a was stored first but is no longer an ad, so it moves behind the ads. By end time
    // alone its 300 would fall between 400 and 200.
    EXPECT_EQ(Ids(mails.GetMailDataList()), (std::vector<std::string>{"b", "c", "a"}));

    mails.ClearMailData();
    EXPECT_EQ(mails.GetMailCount(), 0u);
    EXPECT_TRUE(mails.GetMailDataList().empty());
}

TEST_F(MailProcessDataTest, DisplayOrder) {
    // The three mails from time 50 go before the one from time 10, and their "ETC" values 0, 1 and
    // 2 order them among themselves. Among the expiring items the later end comes first:
    // 1710990000 before 1710080000. The storing order is mixed so that it cannot pass for the
    // sorted one.
    mails.SetMailData(WireList<P_CMail>{
        Mail("exp-soon", "ITEM", 900, 1710080000),
        Mail("ad-1", "AD", 100, 1710090000),
        Mail("old-lasting", "LIFE", 10, 0),
        Mail("exp-late", "ITEM", 800, 1710990000),
        Mail("ad-2", "AD", 100, 1710070000),
        Mail("lasting-etc2", "MESSAGE", 50, 0, "2"),
        Mail("lasting-etc1", "MESSAGE", 50, 0, "1"),
        Mail("lasting-bad-etc", "MESSAGE", 50, 0, "x"),
    });
    // Never-expiring first (newest, then smaller "ETC", "x" as 0), the ads as stored, then by end.
    EXPECT_EQ(Ids(mails.GetMailDataList()),
              (std::vector<std::string>{"lasting-bad-etc", "lasting-etc1", "lasting-etc2", "old-lasting",
                                        "ad-1", "ad-2", "exp-late", "exp-soon"}));
}

TEST_F(MailProcessDataTest, ExpiryAndDeletion) {
    // The ends lie around the clock: one second past, exactly now, a minute ahead and 0 for never.
    mails.SetMailData(WireList<P_CMail>{Mail("past", "ITEM", 1, kNow - 1), Mail("now", "ITEM", 1, kNow),
                                        Mail("later", "ITEM", 1, kNow + 60), Mail("never", "ITEM", 1, 0)});
    EXPECT_TRUE(MailProcessData::CheckTimeOutMail(*mails.GetMailData("now"))) << "ending now is expired";
    EXPECT_FALSE(MailProcessData::CheckTimeOutMail(*mails.GetMailData("never")));
    EXPECT_EQ(MailData::GetLeftMailTime(kNow + 60), 60);
    EXPECT_EQ(MailData::GetLeftMailTime(kNow - 60), 0);
    // Subtracting the clock from the smallest 64-bit value would overflow, so this input too must
    // come out as 0 and not as a huge time left.
    EXPECT_EQ(MailData::GetLeftMailTime(std::numeric_limits<int64_t>::min()), 0);

    const int listsBefore = Heard(MessengerEvent::RefreshMessageList);
    // Drops "past" and "now" quietly, with neither a list request nor a notification, unlike
    // DeleteMail below.
    mails.DeleteTimeOutMailsAndNotSnedLoadMailList();
    EXPECT_EQ(Ids(mails.GetMailDataList()), (std::vector<std::string>{"never", "later"}));
    EXPECT_EQ(loadMailRequests, 0);
    EXPECT_EQ(Heard(MessengerEvent::RefreshMessageList), listsBefore);

    mails.DeleteMail("later");
    EXPECT_EQ(mails.GetMailData("later"), nullptr);
    EXPECT_EQ(loadMailRequests, 1);
    mails.DeleteMail("unknown");
    EXPECT_EQ(loadMailRequests, 2) << "the list is asked for again all the same";
    // An empty id is turned away before the request, so the counter stays at 2.
    mails.DeleteMail("");
    EXPECT_EQ(loadMailRequests, 2);
    EXPECT_EQ(mails.GetMailCount(), 1u);

    // Takes the hooks away, so deletion has to cope with no request function to call.
    MailProcessData::ResetForTests();
    mails.DeleteMail("never");
    EXPECT_EQ(mails.GetMailCount(), 0u) << "without a request layer the mail still goes";
}

TEST_F(MailProcessDataTest, TheNewMailCountOfAReply) {
    struct Case {
        int32_t reply;
        int32_t count;
        int notified;
    };
    // Applied in order, starting from 5.
    const Case cases[] = {{0, 5, 0}, {-1, 5, 0}, {3, 3, 1}, {3, 3, 1}, {-2, 0, 1}, {7, 7, 1}};
    mails.newMailCount(5);
    EXPECT_EQ(Heard(MessengerEvent::RefreshMessageCount), 1);
    for (const Case& c : cases) {
        const int before = Heard(MessengerEvent::RefreshMessageCount);
        // The field as the reply carries it; absent reads 0.
        mails.ApplyReplyNewMailCount(
            Reply<ToC_PACKETBASE>(R"({"new_mail_count": )" + std::to_string(c.reply) + "}").new_mail_count);
        EXPECT_EQ(mails.newMailCount(), c.count) << c.reply;
        EXPECT_EQ(Heard(MessengerEvent::RefreshMessageCount) - before, c.notified) << c.reply;
    }
    // The missing field acts like the 0 case, so the last count of 7 stands.
    mails.ApplyReplyNewMailCount(Reply<ToC_PACKETBASE>("{}").new_mail_count);
    EXPECT_EQ(mails.newMailCount(), 7);
}

TEST_F(MailProcessDataTest, NotificationsComeAfterTheValueIsStored) {
    int countSeen = -1;
    size_t mailsSeen = 0;
    // The listeners read the store from inside the notification. Were it sent before storing, they
    // would see the old count of 0 and no mails; -1 would mean the listener never ran.
    Messenger::AddListener<>(MessengerEvent::RefreshMessageCount, [&] { countSeen = mails.newMailCount(); });
    Messenger::AddListener<>(MessengerEvent::RefreshMessageList, [&] { mailsSeen = mails.GetMailCount(); });
    mails.newMailCount(4);
    mails.SetMailData(WireList<P_CMail>{Mail("a", "AD", 1, 0), Mail("b", "AD", 1, 0)});
    EXPECT_EQ(countSeen, 4);
    EXPECT_EQ(mailsSeen, 2u);
}

TEST_F(MailProcessDataTest, TheSaveRecordRoundTrips) {
    mails.SetMailData(WireList<P_CMail>{Mail("z", "LIFE", 100, 0), Mail("a", "ITEM", 200, 0, "1")});
    mails.newMailCount(2);
    SaveMailDataList saved;
    // Goes through JSON text and back, so a field lost in writing or parsing would show.
    ASSERT_TRUE(engine::codec::ParseRecord(engine::codec::ToJsonText(mails.GetSaveData()), saved));
    ASSERT_EQ(saved.items.size(), 2u);
    EXPECT_EQ(saved.newMailCount, 2);
    // On display a would lead, being newer at 200 against 100. The record keeps z first, as it was
    // stored.
    EXPECT_EQ(saved.items[0].mail_id, "z") << "in the store's order";
    // The text is saved as already built. The mail has no sender, so it uses the words for someone
    // who is not a friend.
    EXPECT_EQ(saved.items[0].text, "A heart from a friend");
    EXPECT_EQ(saved.items[1].options.at("ETC"), "1");

    // A second store, so nothing from the first can hide a field that loading leaves out. Loading
    // takes over the count of 2 without a notification.
    MailProcessData loaded;
    const int countsBefore = Heard(MessengerEvent::RefreshMessageCount);
    loaded.LoadSaveData(saved);
    EXPECT_EQ(Heard(MessengerEvent::RefreshMessageCount), countsBefore);
    EXPECT_EQ(loaded.newMailCount(), 2);
    EXPECT_EQ(loaded.GetSaveData(), saved);
    EXPECT_FALSE(MailProcessData::CheckTimeOutMail(*loaded.GetMailData("a")));
}

}  // namespace
