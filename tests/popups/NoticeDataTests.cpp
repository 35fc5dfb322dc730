/*
 * Runs notice boards and saved no-view marks through NoticeDataGroup and NoticePopupNoviewData and
 * checks what those holders keep. Board texts pass through the reply parser of the base fixture,
 * so a test covers the way from reply JSON to the sorted notice list. Codes already read are kept
 * in the preference string "NoticeNewNews", which outlasts a change of board and decides which
 * notices count as new. The no-view tests catch each save through a hook and steer the day by
 * assigning the fixture's clock.
 */
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "engine/io/PreferenceStore.h"
#include "popups/NoticeDataGroup.h"
#include "popups/NoticePopupNoviewData.h"
#include "tests/popups/PopupsTestSupport.h"

namespace {

using engine::io::PreferenceStore;

class NoticeDataGroupTest : public PopupsTest {
protected:
    // The board as an event of any reply carries it.
    static P_EventInfo Board(const std::string& addInfoJson) {
        // The argument is pasted in unquoted as the value of add_info, so it must be a complete
        // JSON value such as {"1": "EVT_CODE:A"}.
        const auto reply = Reply<ToC_NOTICE_BOARD>(
            R"({"event_info": [{"event_code": "NOTICE_BOARD", "add_info": )" + addInfoJson + "}]}");
        // ASSERT_EQ cannot be used in a function that returns a value, so the size is checked
        // without stopping, and the next line must not call front() on an empty list.
        EXPECT_EQ(reply.event_info.size(), 1u);
        return reply.event_info.empty() ? P_EventInfo{} : reply.event_info.front();
    }

    static std::vector<std::string> Codes(const NoticeDataGroup& board) {
        std::vector<std::string> codes;
        // The codes come in list order, so comparing the result checks sorting and content at
        // once.
        for (const NoticeServerData& notice : board.GetListNotice())
            codes.push_back(notice._code);
        return codes;
    }

    NoticeDataGroup board;
};

TEST_F(NoticeDataGroupTest, EachEntryIsOneNoticeInOrder) {
    // The notices come out by NOTI_ORDER and not by JSON key: D is -1, E is 0, B is 1, C is 2 and
    // A is 3. Entry C also holds a lower-case evt_code, which must not replace its code, and entry
    // E holds a piece without a colon and empty pieces, which must not cost the notice.
    board.SetEventData(Board(R"({
        "zz": "EVT_CODE:A,NOTI_ORDER:3,BANNER_IMG:https://cdn/a.png,PERIOD:2024-03-01 00:00:00~2024-04-01 00:00:00",
        "k1": "EVT_CODE:B,NOTI_ORDER:1,DEEP_LINK:UIShopPopup:tab:2,LINK_URL:",
        "a0": "EVT_CODE:C,NOTI_ORDER:2,POPUP_IMG:https://cdn/c.png,LINK_URL:https://web/c,evt_code:ignored",
        "b7": "EVT_CODE:D,NOTI_ORDER:two,NOTI_ORDER:-1,POPUP_IMG:https://cdn/d.png",
        "c3": "EVT_CODE:E,NOTI_ORDER:x,broken,,"})"));

    ASSERT_EQ(board.GetDataSize(), 5);
    EXPECT_EQ(Codes(board), (std::vector<std::string>{"D", "E", "B", "C", "A"}));
    const std::vector<NoticeServerData>& list = board.GetListNotice();
    EXPECT_EQ(list[0]._order, -1) << "a key given twice keeps its last value";
    EXPECT_EQ(list[1]._order, 0) << "text that is no number sorts as 0";
    EXPECT_EQ(list[2]._deepLink, "UIShopPopup:tab:2") << "the value may hold colons";
    EXPECT_EQ(list[4]._bannerImg, "https://cdn/a.png");
    EXPECT_EQ(list[3]._linkUrl, "https://web/c");
    EXPECT_TRUE(board.IsNewAlarm());
    for (const NoticeServerData& notice : list)
        EXPECT_TRUE(notice._newAlarm) << notice._code << ": nothing was read";
}

TEST_F(NoticeDataGroupTest, NoticeKinds) {
    struct Case {
        const char* deepLink;
        const char* linkUrl;
        const char* popupImg;
        bool deepOnly, webOnly, imageOnly, imageAndDeep, imageAndWeb;
    };
    // The kinds exclude one another, and two rows are easy to get wrong. A deep link together with
    // a web link but no image counts as web only, and a notice with all three set is of no kind at
    // all.
    const Case cases[] = {
        {"UILobby", "", "", true, false, false, false, false},
        {"", "https://w", "", false, true, false, false, false},
        {"UILobby", "https://w", "", false, true, false, false, false},
        {"", "", "https://i", false, false, true, false, false},
        {"UILobby", "", "https://i", false, false, false, true, false},
        {"", "https://w", "https://i", false, false, false, false, true},
        {"UILobby", "https://w", "https://i", false, false, false, false, false},
        {"", "", "", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        NoticeServerData notice;
        notice._deepLink = c.deepLink;
        notice._linkUrl = c.linkUrl;
        notice._popupImg = c.popupImg;
        const std::string label = std::string(c.deepLink) + "|" + c.linkUrl + "|" + c.popupImg;
        EXPECT_EQ(notice.IsOnlyNoticeDeepLink(), c.deepOnly) << label;
        EXPECT_EQ(notice.IsOnlyWebView(), c.webOnly) << label;
        EXPECT_EQ(notice.IsOnlyImageUrl(), c.imageOnly) << label;
        EXPECT_EQ(notice.IsImageUrlAndDeepLink(), c.imageAndDeep) << label;
        EXPECT_EQ(notice.IsImageUrlAndWebView(), c.imageAndWeb) << label;
    }
}

TEST_F(NoticeDataGroupTest, ReadCodesMarkNoticesAndArePrunedToTheBoard) {
    // The stored form is each read code followed by a question mark, so this marks A and C as read
    // before the board arrives. Only A is on the new board, so only B is new.
    PreferenceStore::SetString("NoticeNewNews", "A?C?");
    board.SetEventData(Board(R"({"1": "EVT_CODE:A", "2": "EVT_CODE:B"})"));
    EXPECT_FALSE(board.GetListNotice()[0]._newAlarm);
    EXPECT_TRUE(board.GetListNotice()[1]._newAlarm);
    EXPECT_TRUE(board.IsNewAlarm());
    EXPECT_EQ(PreferenceStore::GetString("NoticeNewNews"), "A?") << "C is on the board no more";

    // Opening the only new notice.
    board.ReadNoticeAndSave("B");
    EXPECT_FALSE(board.GetListNotice()[1]._newAlarm);
    EXPECT_FALSE(board.IsNewAlarm());
    EXPECT_EQ(PreferenceStore::GetString("NoticeNewNews"), "A?B?");
    EXPECT_EQ(Heard(MessengerEvent::RefreshNoticeAlarm), 1);
    // Reading a notice a second time leaves the stored codes alone but still sends the refresh, so
    // the count goes from 1 to 2.
    board.ReadNoticeAndSave("B");
    EXPECT_EQ(PreferenceStore::GetString("NoticeNewNews"), "A?B?") << "a code is kept once";
    EXPECT_EQ(Heard(MessengerEvent::RefreshNoticeAlarm), 2);

    // The next board: every notice read, none left over.
    board.SetEventData(Board(R"({"x": "EVT_CODE:B"})"));
    EXPECT_FALSE(board.IsNewAlarm());
    EXPECT_EQ(PreferenceStore::GetString("NoticeNewNews"), "B?");
    // An empty board clears the stored codes too, because pruning keeps only codes that the board
    // carries.
    board.SetEventData(Board("{}"));
    EXPECT_EQ(board.GetDataSize(), 0);
    EXPECT_FALSE(board.IsNewAlarm());
    EXPECT_EQ(PreferenceStore::GetString("NoticeNewNews"), "");
}

TEST_F(NoticeDataGroupTest, ANoticeWithoutCodeStaysNew) {
    board.SetEventData(Board(R"({"1": "BANNER_IMG:https://cdn/x.png"})"));
    ASSERT_EQ(board.GetDataSize(), 1);
    // The flag is cleared by hand because there is no code by which ReadNoticeAndSave could find
    // the notice.
    board.GetListNotice()[0]._newAlarm = false;  // as the row does on open
    board.ReadNoticeAndSave("");
    EXPECT_FALSE(board.IsNewAlarm());
    // The empty code is not stored. When the same board arrives again nothing marks the notice as
    // read, and it is new once more.
    EXPECT_TRUE(NoticeDataGroup::LoadNoticeCodeData().empty());
    board.SetEventData(Board(R"({"1": "BANNER_IMG:https://cdn/x.png"})"));
    EXPECT_TRUE(board.IsNewAlarm());
}

class NoticePopupNoviewDataTest : public PopupsTest {
protected:
    void SetUp() override {
        // The base set-up resets the NoticePopupNoviewData class, so the hook is set after it.
        PopupsTest::SetUp();
        NoticePopupNoviewData::SetHooks({[this] {
            ++saves;
            lastSaved = engine::codec::ToJsonText(noview.GetSaveData());
        }});
    }

    // Counts the calls of the save hook; lastSaved holds the JSON of the latest one.
    int saves = 0;
    std::string lastSaved;
    NoticePopupNoviewData noview;
};

TEST_F(NoticePopupNoviewDataTest, AMarkIsSavedAtOnceAndReplacedPerKey) {
    EXPECT_FALSE(noview.isNotiNoViewData("EVT1"));
    noview.SetNoticeNoView("EVT1", "1710000000");
    noview.SetNoticeNoView("EVT1", std::to_string(kNow));
    noview.SetNoticeNoView("EVT2", "1710000000");
    // Each mark saves once, also the one that replaces an earlier mark: three calls, two entries
    // left.
    EXPECT_EQ(saves, 3);
    EXPECT_TRUE(noview.isNotiNoViewData("EVT1"));
    // Keys are compared with their case.
    EXPECT_FALSE(noview.isNotiNoViewData("evt1"));
    EXPECT_EQ(lastSaved, R"({"items":{"EVT1":{"noViewTime":"1710072000","popup_key":"EVT1"},)"
                         R"("EVT2":{"noViewTime":"1710000000","popup_key":"EVT2"}}})");
}

TEST_F(NoticePopupNoviewDataTest, LoadingKeepsOnlyTheMarksOfToday) {
    // 2024-03-10 23:59:00 UTC.
    const int64_t lateEvening = 1710115140;
    // Each entry tests one rule: "late" is of the current day, "yesterday" lies one second before
    // its midnight, "garbage" has no readable time, and "renamed" is filed under a key that
    // differs from its popup_key.
    SaveInGameNoviewDataDictionary saved;
    ASSERT_TRUE(engine::codec::ParseRecord(
        R"({"items": {"late": {"popup_key": "late", "noViewTime": ")" + std::to_string(lateEvening) +
            R"("}, "yesterday": {"popup_key": "yesterday", "noViewTime": "1710028799"},
            "garbage": {"popup_key": "garbage", "noViewTime": "soon"},
            "renamed": {"popup_key": "other", "noViewTime": ")" +
            std::to_string(lateEvening) + R"("}}})",
        saved));

    // The clock is set before loading, because loading compares each mark with the current day.
    now = lateEvening;
    // This mark is of the current day, so its absence after the load can only come from the
    // replacement, not from its age.
    noview.SetNoticeNoView("stale", std::to_string(lateEvening));
    noview.LoadSaveData(saved);
    EXPECT_TRUE(noview.isNotiNoViewData("late"));
    EXPECT_TRUE(noview.isNotiNoViewData("other")) << "kept under its popup_key";
    EXPECT_FALSE(noview.isNotiNoViewData("yesterday"));
    EXPECT_FALSE(noview.isNotiNoViewData("garbage")) << "text that is no number is 1970";
    EXPECT_FALSE(noview.isNotiNoViewData("stale")) << "loading replaces every entry";

    // The marks are just 61 seconds old but belong to the day before. The calendar day decides,
    // not a span of 24 hours.
    now = lateEvening + 61;  // 2024-03-11 00:00:01
    noview.LoadSaveData(saved);
    EXPECT_TRUE(noview.Notice_SaveData.empty());

    noview.LoadSaveData(SaveInGameNoviewDataDictionary{});
    EXPECT_TRUE(noview.Notice_SaveData.empty());
}

}  // namespace
