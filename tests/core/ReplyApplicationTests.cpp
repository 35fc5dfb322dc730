/*
 * Feeds server replies, by name and JSON body, into the client state and checks what each one
 * changes, leaves alone and announces on the bus. A reply passes through two stages: a common
 * handler for the fields that replies share, then a parser for those replies that have fields of
 * their own. Most tests run both at once through Reply, while others call the stages one by one or
 * compare two ways of reading the same text. Results are read back from the static holders of
 * LocalData, which carry over between the replies of a test, so later steps depend on earlier
 * ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ClientStateTestSupport.h"
#include "app/StateTool.h"
#include "core/FlatCommonReply.h"
#include "core/StageClearRewardData.h"
#include "deco/DecorationData.h"
#include "events/EventSkinData.h"
#include "events/EventStageData.h"
#include "events/LadyBugCrownData.h"
#include "events/StarRewardData.h"
#include "popups/MailProcessData.h"
#include "popups/NoticeDataGroup.h"
#include "popups/NoticePopupNoviewData.h"
#include "shop/ADData.h"
#include "shop/PackagePriceData.h"
#include "shop/PiggyBankData.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "social/FriendsData.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"
#include "ui/PopupManager.h"

namespace {

using client_state_test::BusRecorder;
using client_state_test::ClientStateTest;
using client_state_test::kServerTime;
using Json = nlohmann::json;

// Adds builders for the entries that recur in reply bodies, so a test spells out just the settings
// it is about.
class ReplyApplicationTest : public ClientStateTest {
protected:
    static Json Event(const std::string& code, const Json& settings) {
        return {{"event_code", code}, {"add_info", settings}};
    }
    // The default is an empty object, so add_info is written as {} and not as null when a popup
    // has no settings.
    static Json Popup(const std::string& type, const Json& settings = Json::object()) {
        return {{"type", type}, {"title", "t"}, {"message", "m"}, {"add_info", settings}};
    }
    // Every shared field, each with a value that changes the state.
    static Json AllSharedFields() {
        // The fields are listed in the order in which the handler applies them, but nlohmann::json
        // sorts its keys, so that order is not kept in the reply. The extra braces around a price
        // step or an event make it a list with one entry.
        return {
            {"server_time", kServerTime},
            {"price_data", {{"LIFE", {{"LIFE", {{{"price", 9}, {"amount", 1}, {"price_type", "RUBY"}}}}}}}},
            {"ruby", {{"ruby", 50}, {"free", 10}}},
            {"price_time", {{"RUBY", "2023-11-01 00:00:00~2023-12-01 00:00:00"}}},
            {"event_info", {Event("GIFT", {{"A", "1"}})}},
            {"ruby_price_data", {{"RUBY01", {{"p_code", "ruby_pack_1"}, {"price", "0.99"}, {"amount", 10}}}}},
            {"new_mail_count", 3},
            {"life", {{"life", 4}, {"next_time", 500}}},
            {"item_data", {{"B_01_HAMMER", 2}}},
            {"popups", {Popup("COMMON")}},
            {"pkg_price_data", {{"PKG1", {{"pcode", "pkg_1"}, {"order", 1}}}}},
            {"orange", 77},
        };
    }
};

TEST_F(ReplyApplicationTest, TheSharedFieldsAreAppliedInTheirTwelveSteps) {
    BusRecorder bus;
    Reply("ToC_LIFE_TICK", AllSharedFields());
    // The number in each remark is the step that announces the name. Steps 1, 6, 10 and 11 (clock,
    // ruby prices, popups, packages) announce nothing. As the reply's keys are sorted, this
    // sequence comes from the handler and not from the text. A changed order of steps fails here
    // even if the final state is the same.
    EXPECT_EQ(bus.heard, (std::vector<std::string>{
                             "RefreshPriceData",                      // 2 prices
                             "RefreshRubyAmount",                     // 3 rubies
                             "RefreshPriceTime", "RefreshPriceData",  // 4 sale periods
                             "RefreshEventInfo",                      // 5 events
                             "RefrshMessageCount",                    // 7 mail count
                             "RefreshLifeTime", "RefreshLifeCount",   // 8 count (the timer first)
                             "RefreshLifeCount", "RefreshLifeTime",   //   period ended, next_time
                             "RefreshItemCount",                      // 9 items
                             "RefreshOrangeAmout",                    // 12 oranges
                         }));
    EXPECT_EQ(Util::GetCurrentUTCTime(), kServerTime);
    ASSERT_NE(LocalData::GetPriceItem("LIFE", "LIFE", 1), nullptr);
    EXPECT_EQ(LocalData::GetPriceItem("LIFE", "LIFE", 1)->price, 9);
    EXPECT_EQ(LocalData::GetPriceItem("LIFE", "LIFE", 2), nullptr) << "no step of that amount";
    EXPECT_EQ(Player().rubyAmount(), 50);
    EXPECT_EQ(Player().rubyFreeAmount(), 10);
    ASSERT_NE(LocalData::GetPriceTime("RUBY"), nullptr);
    // The period is the text split at the tilde, so the December date on the right becomes the
    // end.
    EXPECT_EQ(LocalData::GetPriceTime("RUBY")->endTime.month, 12);
    EXPECT_NE(LocalData::GetEventInfo("GIFT"), nullptr);
    ASSERT_NE(LocalData::GetRubyPriceData("RUBY01"), nullptr);
    EXPECT_EQ(LocalData::GetRubyPriceCodeList(), (std::vector<std::string>{"ruby_pack_1"}));
    EXPECT_EQ(LocalData::mailProcessData->newMailCount(), 3);
    EXPECT_EQ(Player().lifeCount(), 4);
    EXPECT_EQ(Player().leftTime(), 500);
    EXPECT_EQ(Player().GetItemCount("B_01_HAMMER"), 2);
    ASSERT_TRUE(LocalData::enterLobbyPopupList.has_value());
    EXPECT_EQ(LocalData::enterLobbyPopupList->size(), 1u) << "held while not in the lobby";
    EXPECT_NE(LocalData::packagePriceData->GetPackageInfo("PKG1"), nullptr);
    // Products can be looked up backwards: the store code pkg_1 leads to its key PKG1, and the
    // ruby codes share the same lookup.
    EXPECT_EQ(LocalData::GetItemServerTag("pkg_1"), "PKG1");
    EXPECT_EQ(LocalData::GetItemServerTag("ruby_pack_1"), "RUBY01");
    EXPECT_EQ(Player().orange(), 77);
    // Prices and sale periods are also written to disk when they arrive, not just held in memory.
    EXPECT_TRUE(engine::io::Exists(DataPath("datafiles/price")));
    EXPECT_TRUE(engine::io::Exists(DataPath("datafiles/priceTime")));
}

TEST_F(ReplyApplicationTest, AnErrorReplyChangesNothing) {
    Reply("ToC_LIFE_TICK", AllSharedFields());
    // Recording starts after the good reply, so anything heard from here on would come from an
    // error reply.
    BusRecorder bus;
    Json error = AllSharedFields();
    // The balances differ from those already applied, so a handler that read the fields in spite
    // of the error would show up as 0 oranges and 0 rubies.
    error["orange"] = 0;
    error["ruby"] = {{"ruby", 0}};
    error["code"] = "100";
    error["message"] = "refused";
    Reply("ToC_ERROR", error);
    // The common handler reports the refusal through its result, which lets a caller tell it from
    // an applied reply.
    EXPECT_FALSE(LocalData::ApplyCommonReply("ToC_ERROR", error.dump()));
    // The transport's own error replies carry only defaults.
    Reply("ToC_ERROR", Json::parse(SerializeReply(ToC_ERROR{})));
    EXPECT_TRUE(bus.heard.empty());
    EXPECT_EQ(Player().orange(), 77);
    EXPECT_EQ(Player().rubyAmount(), 50);
    EXPECT_EQ(LocalData::mailProcessData->newMailCount(), 3);
}

TEST_F(ReplyApplicationTest, FieldsAReplyLeavesOutOrSendsAsNullKeepTheirState) {
    Reply("ToC_LIFE_TICK", AllSharedFields());
    BusRecorder bus;
    // What a server writes for unset fields: null lists and maps; numbers left out.
    Reply("ToC_LIFE_TICK", {{"price_data", nullptr},
                            {"ruby", nullptr},
                            {"event_info", nullptr},
                            {"life", nullptr},
                            {"item_data", nullptr},
                            {"popups", nullptr},
                            {"orange", "12"}});
    // An object without fields counts as a valid reply in which everything is left out.
    Reply("ToC_LIFE_TICK", Json::object());
    EXPECT_TRUE(bus.heard.empty());
    EXPECT_EQ(Player().orange(), 77) << "a reply without a whole-number orange keeps the balance";
    EXPECT_NE(LocalData::GetPriceItem("LIFE", "LIFE", 1), nullptr);
    EXPECT_EQ(Player().GetItemCount("B_01_HAMMER"), 2);
    // A reply that carries 0 does set 0.
    Reply("ToC_LIFE_TICK", {{"orange", 0}});
    // Absent and 0 have to stay distinct for the orange: the first keeps 77, the second empties
    // the balance.
    EXPECT_EQ(Player().orange(), 0);
}

// The common handler reads a small flat reply straight from its text and leaves any other to the
// JSON road: whatever the reply, the client state after it is the one the JSON road leaves.
TEST_F(ReplyApplicationTest, TheCommonHandlerLeavesFromAReplysTextWhatTheJsonRoadLeaves) {
    // The flag states which road must take the text. A wrong choice fails the test even if both
    // roads would leave the same state.
    struct Case {
        std::string text;
        bool flat;  // read from the text
    };
    // The text road takes plain whole numbers within the int range: 2147483647 and -2147483648
    // pass, 2147483648 does not. It also declines fractions, exponents, leading zeros, repeated
    // keys, null or quoted values for known fields, popups, escapes, bytes outside ASCII, and text
    // that is cut short or goes on after the object. Unknown fields such as options may hold
    // nested lists and are passed over.
    const std::vector<Case> cases = {
        {R"({"options":{},"server_time":1700000000,"ruby":{"ruby":50,"free":10},"life":{"life":4,"next_time":500},)"
         R"("item_data":{"B_01_HAMMER":2},"orange":77,"new_mail_count":3})",
         true},
        {R"( { "life" : { "life" : -1 , "next_time" : 30 } , "options" : { "a" : [ 1 , true , null , "x" ] } } )",
         true},
        {R"({"ruby":{},"item_data":{},"new_mail_count":-1})", true},
        {R"({"orange":2147483647,"server_time":-5,"new_mail_count":6})", true},
        {R"({"orange":-2147483648})", true},
        {R"({})", true},
        {R"({"orange":2147483648})", false},
        {R"({"orange":1.0})", false},
        {R"({"orange":1e2})", false},
        {R"({"orange":01})", false},
        {R"({"orange":"12"})", false},
        {R"({"ruby":{"ruby":"5","free":1}})", false},
        {R"({"life":{"life":4,"life":5}})", false},
        {R"({"orange":5,"orange":6})", false},
        {R"({"orange":5,"popups":[]})", false},
        {R"({"orange":5,"ruby":null})", false},
        {R"({"orange":5} trailing)", false},
        {R"({"name":"caf\u00e9","orange":6})", false},
        {"{\"name\":\"caf\xc3\xa9\",\"orange\":6}", false},
        {"{\"name\":\"\xff\",\"orange\":6}", false},
        {R"([1,2])", false},
        {R"({"orange":5)", false},
    };
    // Gives each run the same empty start. The memory is reset and the data folder deleted before
    // Init runs, so files and preferences left by the previous case cannot reach the next
    // comparison.
    auto fresh = [this] {
        LocalData::Reset();
        std::filesystem::remove_all(root / "data");
        engine::io::PreferenceStore::ResetForTests(root / "data" / "prefs.json");
        LocalData::Init();
    };
    fresh();
    // The state right after a fresh start, against which a declined text is compared.
    const nlohmann::ordered_json untouched = StateTool::DumpState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fresh();
        // This call both decides and applies: when it returns true, the fields are already in the
        // state.
        EXPECT_EQ(ApplyFlatCommonReply(c.text), c.flat);
        if (!c.flat) {
            // Declining must leave no partial work. In a text with two orange fields, for example,
            // the first 5 must not have been stored when the second is met.
            EXPECT_EQ(StateTool::DumpState(), untouched) << "nothing applied from the text";
            fresh();
        }
        // The short circuit matters: a flat reply was applied above and must not be applied twice,
        // while any other still has to go through the JSON road here.
        const bool applied = c.flat || LocalData::ApplyCommonReply("ToC_LIFE_TICK", c.text);
        const nlohmann::ordered_json byHandler = StateTool::DumpState();
        // The second road starts from the same empty state, so the two dumps differ only if the
        // roads do. The results are compared as well, which covers texts that are no valid reply.
        fresh();
        // ApplyReply always reads the reply as a JSON document (a life tick has no parser of its
        // own).
        EXPECT_EQ(applied, LocalData::ApplyReply("ToC_LIFE_TICK", c.text));
        EXPECT_EQ(byHandler, StateTool::DumpState());
    }
}

TEST_F(ReplyApplicationTest, TheNewMailCountIgnoresZeroAndMinusOne) {
    struct Case {
        int sent;
        int count;
    };
    Reply("ToC_LOAD_MAIL", {{"new_mail_count", 4}});
    // The rows build on each other, starting from 4. -1 and 0 leave it at 4, -2 brings it to 0,
    // and 6 is stored as sent.
    for (const Case c : {Case{-1, 4}, Case{0, 4}, Case{-2, 0}, Case{6, 6}}) {
        Reply("ToC_LOAD_MAIL", {{"new_mail_count", c.sent}});
        EXPECT_EQ(LocalData::mailProcessData->newMailCount(), c.count) << c.sent;
    }
}

TEST_F(ReplyApplicationTest, TheServerEventsReachTheirHolders) {
    MakeStages(3);
    BusRecorder bus;
    Reply("ToC_EVENT_INFO",
          {{"event_info",
            {Event("EVENT_STAGE", {{"STAGE1", "100001"},
                                   {"STAGE2", "100002"},
                                   {"REWARD", "RUBY:3"},
                                   {"PREIOD", "2023-11-01 00:00:00~2023-12-01 00:00:00"}}),
             Event("FACEBOOK_SHARE_REWARD", {{"FREWARD1", "RUBY:10:1"}}),
             Event("STAR_REWARDS", {{"START_STAGE", "3"},
                                    {"REQ_STAR", "20"},
                                    {"PROB_ON_0", "5"},
                                    {"REWARD_ON_0", "RUBY:1"},
                                    {"PREIOD", "2023-11-01 00:00:00~2023-12-01 00:00:00"}}),
             Event("TOURNAMENT", {{"TM_MIN_STAGE", "2"},
                                  {"TM_MAX_STAGE", "9"},
                                  {"PREIOD", "2023-11-01 00:00:00~2023-12-01 00:00:00"}}),
             Event("LEAGUE", {{"league_key", "L7"}, {"PREIOD", "2023-11-01 00:00:00~2023-12-01 00:00:00"}}),
             Event("OPTION_SETTING",
                   {{"NOTICE", "https://notice.example/"}, {"TERMS", "https://terms.example/"}}),
             Event("THREE_SUPPORT",
                   {{"MIN_STAGE", "12"}, {"PREIOD", "2023-11-01 00:00:00~2023-12-01 00:00:00"}}),
             Event("NOTICE_BOARD", {{"N1", "EVT_CODE:n1,NOTI_ORDER:1"}}),
             Event("STAGE_CLEAR_REWARDS", {{"P15", "RUBY:1"}}),
             Event("AD_CONFIG", {{"START_AD_HEAD_STAGE", "8"}, {"LOBBY_AD_USE", "1"}}),
             Event("PIGGY_BANK", {{"P_CODE", "piggy_1"},
                                  {"MAX_STACK_COIN", "300"},
                                  {"PREIOD", "2023-11-01 00:00:00~2023-12-01 00:00:00"}}),
             Event("BTN_CONFIG", {{"BTN_MAIL", "5"}, {"BTN_DECO", ""}}),
             Event("EVT_SKIN", {{"EVENT_KEY", "xmas_snow"}}), Event("TIMED_STAGE_REWARD", {{"X", "1"}})}}});
    // Fourteen events arrive in one reply, yet the refresh is announced once for the whole list
    // and not once per event.
    EXPECT_EQ(std::count(bus.heard.begin(), bus.heard.end(), "RefreshEventInfo"), 1);
    // The STAGE1 and STAGE2 settings make up the list; REWARD and PREIOD from the same event stay
    // out of it.
    EXPECT_EQ(LocalData::eventStageData->eventStageNumList, (std::vector<std::string>{"100001", "100002"}));
    EXPECT_EQ(Progress().chapterClearRewards()->size(), 1u);
    EXPECT_EQ(LocalData::starRewardData->reqStarCount, 20);
    EXPECT_EQ(LocalData::tournamentData->m_stage_max, 9);
    EXPECT_EQ(LocalData::championsData->m_league_key, "L7");
    EXPECT_EQ(LocalData::noticeURL, "https://notice.example/");
    EXPECT_EQ(LocalData::termsURL, "https://terms.example/");
    EXPECT_EQ(LocalData::_ladyBugCrown->GetOpenStageSequence(), 12);
    EXPECT_EQ(LocalData::_noticeDataGrop->GetDataSize(), 1);
    // The setting counts stages from 1 and the index from 0, so P15 becomes 14.
    EXPECT_EQ(LocalData::stageClearRewardData->GetRewardStageIndexes(), (std::vector<int>{14}));
    EXPECT_EQ(LocalData::adData->lobbyBeforeHeadStage(), 8);
    EXPECT_TRUE(LocalData::adData->isUseAdCheck("LOBBY_AD_USE"));
    EXPECT_EQ(LocalData::_piggyBankData->pcode(), "piggy_1");
    EXPECT_EQ(LocalData::GetItemServerTag("piggy_1"), "PIGGY_BANK");
    // The code is the part of the event key before the underscore.
    EXPECT_EQ(LocalData::eventSkinData->GetCode(), "xmas");
    EXPECT_NE(LocalData::GetEventInfo("TIMED_STAGE_REWARD"), nullptr) << "unknown codes are only stored";

    // Button unlocks: an empty value reads 1; a known key keeps its first value.
    EXPECT_EQ(LocalData::GetButtonConfigOpenValue("BTN_DECO"), 1);
    // BTN_MAIL is already known with 5, so the 1 sent now is ignored. BTN_AD is new, and its
    // unreadable value is stored as 0.
    Reply("ToC_EVENT_INFO", {{"event_info", {Event("BTN_CONFIG", {{"BTN_MAIL", "1"}, {"BTN_AD", "junk"}})}}});
    EXPECT_EQ(LocalData::GetButtonConfigOpenValue("BTN_MAIL"), 5);
    EXPECT_EQ(LocalData::GetButtonConfigOpenValue("BTN_AD"), 0);
    EXPECT_TRUE(LocalData::GetButtonConfigEventValue("BTN_SHOP")) << "an unconfigured button is open";
    struct Case {
        int head;
        bool open;
    };
    // With a value of 5 the button opens once the head stage is past the fifth stage: 105 is still
    // closed, 106 is open, and 201 is open because earlier chapters count too.
    for (const Case c : {Case{101, false}, Case{105, false}, Case{106, true}, Case{201, true}}) {
        Player().headStage(c.head);
        EXPECT_EQ(LocalData::GetButtonConfigEventValue("BTN_MAIL"), c.open) << c.head;
    }
}

TEST_F(ReplyApplicationTest, OnlyTheLoginReplyEmptiesTheEventTable) {
    // Both entries have the same code, and the table holds one entry per code, so the later
    // settings replace the empty ones.
    Reply("ToC_EVENT_INFO", {{"event_info", {Event("GIFT", Json::object()), Event("GIFT", {{"v", "2"}})}}});
    EXPECT_EQ(LocalData::GetEventInfo("GIFT")->add_info.at("v"), "2") << "the second of a code wins";
    BusRecorder bus;
    // An empty list still announces a refresh although it removes nothing, which is why two
    // announcements are expected after the login reply below.
    Reply("ToC_EVENT_INFO", {{"event_info", Json::array()}});
    EXPECT_NE(LocalData::GetEventInfo("GIFT"), nullptr);
    Reply("ToC_INIT", {{"event_info", Json::array()}});
    EXPECT_EQ(LocalData::GetEventInfo("GIFT"), nullptr);
    EXPECT_EQ(bus.heard, (std::vector<std::string>{"RefreshEventInfo", "RefreshEventInfo"}));
    // Written straight into the table, so this insertion announces nothing and the counts below
    // belong to RemoveEventInfo alone.
    LocalData::_event_infoDic["X"] = P_EventInfo{};
    LocalData::RemoveEventInfo("X");
    // The code is already gone, so the second removal is silent: 2 announcements before and 1 for
    // the first removal make 3.
    LocalData::RemoveEventInfo("X");
    EXPECT_EQ(std::count(bus.heard.begin(), bus.heard.end(), "RefreshEventInfo"), 3);
}

TEST_F(ReplyApplicationTest, ServerPopupsAreHeldForTheLobbyOrShownInIt) {
    Reply("ToC_PLAY_GAME", {{"popups", {Popup("COMMON"), Popup("EVENT")}}});
    Reply("ToC_FINISH_GAME", {{"popups", {Popup("REVIEW")}}});
    // The first reply left two popups and the second carried one. A size of 1 shows that the list
    // was replaced and not extended.
    ASSERT_EQ(LocalData::enterLobbyPopupList->size(), 1u) << "a later reply replaces the held popups";
    EXPECT_EQ(LocalData::enterLobbyPopupList->front().type, "REVIEW");

    // Filters: an answered review, and a notice marked not to show again today.
    engine::io::PreferenceStore::SetInt("OpenReviewPopup", 1);
    // Marks notice k1 as dismissed at the current device time, which falls on the same day as the
    // replies below.
    LocalData::_noticeNoviewData->Notice_SaveData["k1"] =
        SaveInGameNoviewData{"k1", std::to_string(deviceNow)};
    Reply("ToC_FINISH_GAME",
          {{"popups",
            {Popup("REVIEW"), Popup("NOTICE", {{"NOTI_WAY", "AlwaysCheck"}, {"NOTI_KEY", "k1"}}),
             Popup("NOTICE", {{"NOTI_WAY", "AlwaysCheck"}, {"NOTI_KEY", "k2"}}),
             Popup("NOTICE", {{"NOTI_WAY", "Once"}, {"NOTI_KEY", "k1"}})}}});
    // Of the four sent, the review and the AlwaysCheck notice k1 are dropped. The k2 notice has no
    // mark, and the Once notice stays although its key k1 is marked, so the mark counts for
    // AlwaysCheck here.
    ASSERT_EQ(LocalData::enterLobbyPopupList->size(), 2u);
    EXPECT_EQ(LocalData::enterLobbyPopupList->at(0).add_info.at("NOTI_KEY"), "k2");
    // Unlike a reply, this call adds to the held popups: 2 + 1 = 3.
    LocalData::AddEnterLobbyPopupList({P_PopupInfo{"COMMON", "", "", {}}});
    EXPECT_EQ(LocalData::enterLobbyPopupList->size(), 3u);

    // In the lobby they open at once and nothing is held.
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    Reply("ToC_LIFE_TICK", {{"popups", {Popup("COMMON", {{"NOTI_TYPE", "EVENT"}})}}});
    const auto& queue = PopupManager::GetInstance()->GetQueue();
    ASSERT_EQ(queue.size(), 1u);
    // The popup was sent as COMMON, but its NOTI_TYPE setting decides the type under which it is
    // queued.
    EXPECT_EQ(queue[0].type, "EVENT");
    // The three popups held earlier are neither shown nor replaced by a reply that arrives in the
    // lobby.
    EXPECT_EQ(LocalData::enterLobbyPopupList->size(), 3u);
}

TEST_F(ReplyApplicationTest, SalePeriodsNeedTwoDates) {
    Reply("ToC_GET_PRICE", {{"price_time",
                             {{"RUBY", "2023-11-01 10:00:00~2023-11-02 10:00:00~2023-11-09 10:00:00"},
                              {"LIFE", "2023-11-01 10:00:00"},
                              {"START", ""}}}});
    ASSERT_NE(LocalData::GetPriceTime("RUBY"), nullptr);
    // Of three dates the first two are used and the third is ignored. A single date or an empty
    // text gives no period at all, so the lookup returns null.
    EXPECT_EQ(LocalData::GetPriceTime("RUBY")->startTime.day, 1);
    EXPECT_EQ(LocalData::GetPriceTime("RUBY")->endTime.day, 2);
    EXPECT_EQ(LocalData::GetPriceTime("LIFE"), nullptr);
    EXPECT_EQ(LocalData::GetPriceTime("START"), nullptr);
}

TEST_F(ReplyApplicationTest, TheLoginReplySetsTheAccountState) {
    MakeStages(20, false);
    Reply("ToC_INIT",
          {{"friends_info", {{"f1", {{"head_stage", 203}, {"star_sum", 12}}}, {"f2", {{"head_stage", 105}}}}},
           {"max_area", 10},
           {"head_stage", 1502},
           {"league_head_stage", 7},
           {"league_grade", 3},
           {"league_stage_num", 44},
           {"stage_info", {{"s101", {{"score", 10}, {"star", 1}}}}},
           {"init_options", {{"opt", "1"}}},
           {"settings", {{"night_push", "0"}, {"hide_info", "1"}}},
           {"league_info", {{{"num", 1}, {"user_id", "f1"}}}},
           {"reward_info",
            {{{"type", "league"}, {"rewards", {{"RUBY", "5"}}}},
             {{"type", "tournament"}, {"rewards", {{"RUBY", "1"}}}},
             {{"type", "league"}, {"rewards", {{"B_01_HAMMER", "2"}, {"RUBY", "9"}}}}}},
           {"mail_list", {{{"mail_id", "m1"}, {"mail_type", "MESSAGE"}}}}});
    EXPECT_EQ(LocalData::friendsData->GetFriendCount(), 2);
    EXPECT_EQ(LocalData::maxChapter, 10);
    // 1502 lies in chapter 15, beyond the max_area of 10 in the same reply, although 20 chapters
    // were made. The head stage therefore stops at 1015, while the raw value stays available for
    // the progress and the backup.
    EXPECT_EQ(Player().headStage(), 1015) << "clamped to the server's last chapter";
    EXPECT_EQ(Player().backupHeadStage(), 1502);
    EXPECT_TRUE(PatchSystemManager::GetInstance()->IsAllStageDownload());
    EXPECT_EQ(Progress().GetServerHeadStage(), 1502);
    EXPECT_EQ(LocalData::championsData->ChampionsLeagueHeadStage(), 7);
    EXPECT_EQ(LocalData::championsData->ChampionsLeagueMyRank(), 3);
    EXPECT_EQ(LocalData::championsData->ChampionsCurStageNum(), 44);
    EXPECT_TRUE(LocalData::championsData->IsRewardPopupOpen());
    EXPECT_TRUE(LocalData::_championsInfo->GetIsChampionsRankData());
    ASSERT_TRUE(LocalData::champions_reward.has_value());
    // The reply has two league entries: the first with 5 rubies, the last with a hammer and 9
    // rubies. Two rewards mean that the last one replaced the first and was not merged into it.
    EXPECT_EQ(LocalData::champions_reward->rewards.size(), 2u) << "the last league entry wins";
    // Index 0 holds the rubies although B_01_HAMMER sorts before RUBY, so the positions here do
    // not follow the order of the keys.
    EXPECT_EQ(LocalData::GetChampionsLeagueReward()->at("reward_amount_0"), "9");
    // The tournament entry in the same list is not taken from a login reply; the event info reply
    // is the one that sets it.
    EXPECT_FALSE(LocalData::tournament_reward.has_value());
    EXPECT_EQ(Progress().GetStageProcess(101)->star, 1);
    EXPECT_EQ(LocalData::_initOptionDic.at("opt"), "1");
    EXPECT_FALSE(LocalData::IsNightPush());
    EXPECT_TRUE(LocalData::IsServerPush()) << "absent reads as on";
    EXPECT_NE(LocalData::mailProcessData->GetMailData("m1"), nullptr);

    // A login without the lists leaves the mail and settings, and empties the friends.
    Reply("ToC_INIT", {{"max_area", 10}, {"head_stage", 201}});
    EXPECT_NE(LocalData::mailProcessData->GetMailData("m1"), nullptr);
    EXPECT_EQ(LocalData::_initOptionDic.size(), 1u);
    // A missing friends list counts as an empty one at login, in contrast to the missing mail and
    // option lists, which keep what was there.
    EXPECT_EQ(LocalData::friendsData->GetFriendCount(), 0);
    EXPECT_EQ(Player().headStage(), 201);
}

// The friends stand in the order the server wrote them, not sorted by id: the list, the head-stage
// index, the league friend of equal stages and the views' lists; new friends of later replies are
// added in their reply's order.
TEST_F(ReplyApplicationTest, FriendsKeepTheServersOrder) {
    MakeStages(20, false);
    // The body is given as raw text because nlohmann::json would sort the ids and put amy first,
    // hiding the order under test.
    ASSERT_TRUE(LocalData::ApplyReply("ToC_INIT", R"({"max_area": 10, "head_stage": 105, "friends_info": {
        "zed": {"head_stage": 203, "league_head_stage": 9},
        "amy": {"head_stage": 203, "league_head_stage": 9},
        "kim": {"head_stage": 101}}})"));
    // Refers to the holder itself, so the checks after the second reply see its changes without
    // fetching it again.
    const FriendsData& friends = *LocalData::friendsData;
    using Ids = std::vector<std::string>;
    EXPECT_EQ(friends.GetFriendUserIdList(), (Ids{"zed", "amy", "kim"}));
    ASSERT_NE(friends.GetFriendHeadStage(203), nullptr);
    EXPECT_EQ(*friends.GetFriendHeadStage(203), (Ids{"zed", "amy"})) << "the map marker is zed's";
    EXPECT_EQ(friends.GetLeagueFriendHeadStage(), "zed") << "of equal stages, the first the server sent";
    Ids listed;
    // The unsorted list keeps the server's order and ends with the player's own record, which the
    // plain id list does not contain.
    for (const auto& info : LocalData::friendsData->GetFriendSortedList(FriendSortType::None))
        listed.push_back(info->userId);
    EXPECT_EQ(listed, (Ids{"zed", "amy", "kim", LocalData::playerData->userId()}));

    // amy is already known, so she keeps her second place and just changes her stage. yan and bob
    // are new and are added in the order written, although bob would sort first.
    ASSERT_TRUE(LocalData::ApplyReply("ToC_FINISH_GAME", R"({"head_stage": 105, "updated_friend_info": {
        "yan": {"head_stage": 101}, "bob": {"head_stage": 101}, "amy": {"head_stage": 204}}})"));
    EXPECT_EQ(friends.GetFriendUserIdList(), (Ids{"zed", "amy", "kim", "yan", "bob"}));
    // The head-stage index follows the same rule: kim was at 101 already, and the newcomers line
    // up behind.
    EXPECT_EQ(*friends.GetFriendHeadStage(101), (Ids{"kim", "yan", "bob"}));
    EXPECT_EQ(friends.GetFriendInfo("amy")->headStage, 204);
}

TEST_F(ReplyApplicationTest, TheEventInfoReplySetsLeaguesBoxesAdsAndDecorations) {
    Reply("ToC_EVENT_INFO",
          {{"three_support", 2},
           {"tournament_grade", 17},
           {"tournament_info", {{{"num", 1}, {"user_id", "u9"}}, {{"num", 2}, {"user_id", "u8"}}}},
           {"reward_info", {{{"type", "tournament"}, {"rewards", {{"RUBY", "3"}}}}}},
           {"ad_counts", {{"lobby", 2}}},
           {"ad_next_time", {{"lobby", kServerTime + 60}}},
           {"piggy_coin", 120},
           {"deco_tuto", 1}});
    EXPECT_EQ(LocalData::tournamentData->StarLeagueMyRank(), 17);
    ASSERT_NE(LocalData::_tournamentInfo->GetTournamentList(), nullptr);
    EXPECT_EQ(LocalData::_tournamentInfo->GetTournamentList()->size(), 2u);
    ASSERT_TRUE(LocalData::tournament_reward.has_value());
    EXPECT_EQ(LocalData::_piggyBankData->currentPiggyCoin(), 120);
    EXPECT_TRUE(LocalData::decorationData->IsTutorial());
    // Most fields are left out this time, with different effects: the missing piggy_coin reads as
    // 0 and is ignored, while the missing deco_tuto switches the tutorial off.
    Reply("ToC_EVENT_INFO", {{"three_support", 1}});
    // The level before this reply is kept as a backup: 2 came first, then 1, so the backup reads
    // 2.
    EXPECT_EQ(LocalData::_ladyBugCrown->GetBackupCrownLeve(), 2);
    EXPECT_EQ(LocalData::_piggyBankData->currentPiggyCoin(), 120) << "0 coins leave the count";
    EXPECT_FALSE(LocalData::decorationData->IsTutorial());
}

TEST_F(ReplyApplicationTest, AChampionsLeagueFinishLeavesTheStageProgressAlone) {
    // Outside the league mode the same reply name updates the normal progress, which gives the
    // values 130 and 4 that must survive the league finish below.
    Reply("ToC_FINISH_GAME", {{"head_stage", 130}, {"tournament_grade", 4}, {"league_stage_num", 9}});
    EXPECT_EQ(Progress().GetServerHeadStage(), 130);
    EXPECT_EQ(LocalData::tournamentData->StarLeagueMyRank(), 4);

    // Despite its name this call switches the league mode on, and it has to come before the
    // finishes and the reply, as the mode decides where their values go.
    LocalData::championsData->GetChampionsIngameMode(true);
    LocalData::FinishGame(105, 800, 0, true, true);
    // The second finish brings 2 stars after one with none. The star count and the success flag
    // read below reflect this later result.
    LocalData::FinishGame(105, 900, 2, true, true);
    Reply("ToC_FINISH_GAME", {{"head_stage", 12}, {"league_grade", 2}, {"tournament_grade", 1}});
    // The head_stage of 12 went to the league's own head stage, so the normal one is still 130.
    // Stage 105 has no progress entry either, although it was finished twice.
    EXPECT_EQ(Progress().GetServerHeadStage(), 130);
    EXPECT_EQ(Progress().GetStageProcess(105), nullptr);
    EXPECT_EQ(LocalData::championsData->ChampionsLeagueHeadStage(), 12);
    EXPECT_EQ(LocalData::championsData->ChampionsLeagueMyRank(), 2);
    EXPECT_EQ(LocalData::championsData->ChampionsStarCount(), 2);
    EXPECT_TRUE(LocalData::successStageChampions);
    EXPECT_EQ(ChampionsLeagueData::GetMissionFailCount(), 0);
    EXPECT_EQ(LocalData::lastPlayFinishStageNum(), 0);
    // The tournament grade of 1 in the league reply is ignored, and the earlier 4 stays.
    EXPECT_EQ(LocalData::tournamentData->StarLeagueMyRank(), 4);
}

TEST_F(ReplyApplicationTest, RepliesWhoseRequestsSkipTheCommonHandlerChangeNothing) {
    for (const char* name :
         {"ToC_GET_TOURNAMENT", "ToC_GET_RANK", "ToC_CHECK_VER", "ToC_EXIST_USER", "ToC_TRANSFER"})
        Reply(name, {{"orange", 5}});
    // -1 is the balance before any reply has set one, so none of the five replies reached the
    // orange field.
    EXPECT_EQ(Player().orange(), -1);
    // A list is well-formed JSON but not a reply object, so it is refused just like the broken
    // text on the next line.
    EXPECT_FALSE(LocalData::ApplyReply("ToC_INIT", "[1, 2]"));
    EXPECT_FALSE(LocalData::ApplyReply("ToC_INIT", "{oops"));
    // False here means that the name has no parser of its own, not that the body is bad: {} is a
    // valid object.
    EXPECT_FALSE(LocalData::ApplyReplyParser("ToC_LIFE_TICK", "{}")) << "no own parser here";
}

TEST_F(ReplyApplicationTest, TheRequestLayersTwoCallsApplyAFinishAsTheWholeChainDoes) {
    MakeStages(1);
    Reply("ToC_EVENT_INFO", {{"event_info", {Event("STAGE_CLEAR_REWARDS", {{"P2", "RUBY:1"}})}}});
    BusRecorder bus;
    LocalData::FinishGame(101, 10, 1, true, true);
    // Serialised once, so both calls read the same text, as they would with a single reply from
    // the server.
    const std::string finish = Json{{"head_stage", 102}, {"orange", 5}}.dump();
    // The common handler comes first and sets the oranges; the parser then takes the head stage
    // from the same text.
    ASSERT_TRUE(LocalData::ApplyCommonReply("ToC_FINISH_GAME", finish));
    ASSERT_TRUE(LocalData::ApplyReplyParser("ToC_FINISH_GAME", finish));
    EXPECT_EQ(Player().orange(), 5);
    EXPECT_EQ(Progress().GetServerHeadStage(), 102);
    // Splitting the work over two calls must not repeat the announcement, so exactly one is
    // expected.
    EXPECT_EQ(std::count(bus.heard.begin(), bus.heard.end(), "RefrshStageClearReward"), 1);
}

TEST_F(ReplyApplicationTest, PushSettingsLiveInThePreferences) {
    AppManager* app = App();
    // The setting reads as on before anything has called SetPush, and the preference then holds
    // the text 1.
    EXPECT_TRUE(LocalData::IsPush());
    EXPECT_EQ(engine::io::PreferenceStore::GetString("SettingPush"), "1");
    // Switching on cancels no alarms. The count rises to 1 only with the switch to off, so it can
    // be told which of the two calls did it.
    LocalData::SetPush(true);
    EXPECT_EQ(app->cancelAllAlarmsCount(), 0);
    LocalData::SetPush(false);
    EXPECT_FALSE(LocalData::IsPush());
    EXPECT_EQ(app->cancelAllAlarmsCount(), 1);
}

TEST_F(ReplyApplicationTest, StoreProductsAreKeptByIdAndTheirCurrencyHandedOn) {
    std::vector<std::string> codes;
    LocalData::SetPriceCurrencyCodeHandler([&codes](const std::string& code) { codes.push_back(code); });
    // An empty product list has no currency to report, so the handler is not called.
    LocalData::SetSkuDataDic({});
    EXPECT_TRUE(codes.empty());
    SkuData first;
    first.storeId = "ruby_pack_1";
    first.price_currency_code = "EUR";
    SkuData second = first;
    second.storeId = "ruby_pack_2";
    second.price_currency_code = "USD";
    LocalData::SetSkuDataDic({first, second});
    // The handler gets one code per list, that of the first product. The second product's USD
    // stays in its own record.
    EXPECT_EQ(codes, (std::vector<std::string>{"EUR"}));
    // Both products are kept because their store ids differ; the second is a copy of the first
    // with a new id and currency.
    EXPECT_EQ(LocalData::GetSkuDatas().size(), 2u);
    EXPECT_EQ(SkuData::Find("ruby_pack_2")->price_currency_code, "USD") << "the shop records find them";
}

}  // namespace
