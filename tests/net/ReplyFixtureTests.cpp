// Replies as the server sends them (tests/net/data), and the protocol's own edge cases.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "net/Packets.h"

namespace {

using nlohmann::json;

// A file that cannot be opened is reported here and gives an empty text, which ParseReply refuses,
// so the calling test stops at its own ASSERT. Binary mode keeps the bytes as they are on disk.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(NET_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReplyFixtures, InitReply) {
    ToC_INIT reply;
    ASSERT_TRUE(ParseReply(ReadFixture("ToC_INIT.json"), reply));

    // Shared fields.
    EXPECT_EQ(reply.server_time, 1700000000);
    EXPECT_EQ(reply.orange, 1250);
    EXPECT_EQ(reply.life.at("life"), 3);
    EXPECT_EQ(reply.life.at("next_time"), 940);
    EXPECT_EQ(reply.ruby.at("free"), 15);
    EXPECT_EQ(reply.item_data.at("B001"), 2);
    // A time range is kept as one text, start and end joined by a tilde; reading the reply does
    // not split it.
    EXPECT_EQ(reply.price_time.at("SALE_RUBY"), "2023-11-14 00:00:00~2023-11-21 00:00:00");
    const auto& life5 = reply.price_data.at("LIFE").at("LIFE_5");
    ASSERT_EQ(life5.size(), 1u);
    EXPECT_EQ(life5[0].price, 9);
    EXPECT_EQ(life5[0].original_price, 12);
    const auto& booster = reply.price_data["BOOSTER"]["B001"];
    ASSERT_EQ(booster.size(), 2u);
    EXPECT_EQ(booster[0].original_price, 0);  // absent inside a row
    EXPECT_TRUE(booster[0].add_info.IsNull());
    EXPECT_EQ(booster[1].add_info.at("best"), "1");
    ASSERT_EQ(reply.event_info.size(), 2u);
    EXPECT_EQ(reply.event_info[0].event_code, "PIGGY_BANK");
    EXPECT_EQ(reply.event_info[0].add_info.at("max_coin"), "300");
    EXPECT_TRUE(reply.event_info[1].add_info.empty());

    // Shared fields the reply does not carry keep their defaults.
    EXPECT_EQ(reply.new_mail_count, 0);
    EXPECT_TRUE(reply.popups.IsNull());
    // A container that was never set counts as empty as well as null, so empty() alone does not
    // tell an absent key from an empty one.
    EXPECT_TRUE(reply.reward_info.empty());
    EXPECT_TRUE(reply.pkg_price_data.empty());
    EXPECT_TRUE(reply.ruby_price_data.empty());

    // Its own fields.
    ASSERT_EQ(reply.friends_info.size(), 2u);
    const P_FriendInfo& ann = reply.friends_info.at("u1002");
    EXPECT_EQ(ann.head_stage, 305);
    EXPECT_EQ(ann.league_head_stage, 12);
    EXPECT_EQ(ann.star_sum, 44);
    EXPECT_EQ(ann.req_heart_cooltime, 86400);
    EXPECT_EQ(reply.friends_info.at("u1003").req_heart_cooltime, 4102444800000);  // beyond 32 bits
    EXPECT_EQ(reply.friends_info.at("u1003").star_sum, 0);
    EXPECT_EQ(reply.head_stage, 214);
    EXPECT_EQ(reply.init_options.at("tutorial"), "1");
    EXPECT_EQ(reply.league_grade, 3);
    ASSERT_EQ(reply.league_info.size(), 1u);
    EXPECT_EQ(reply.league_info[0].nickname, "Ann");
    EXPECT_EQ(reply.league_info[0].time, 1699000000);
    ASSERT_EQ(reply.mail_list.size(), 2u);
    EXPECT_EQ(reply.mail_list[0].mail_type, "LIFE");
    EXPECT_TRUE(reply.mail_list[0].rewards.empty());
    // Digits inside quotes stay text: the title is not turned into a number.
    EXPECT_EQ(reply.mail_list[1].title, "612");
    EXPECT_EQ(reply.mail_list[1].rewards.at("RUBY"), 5);
    EXPECT_EQ(reply.mail_list[1].options.at("src"), "gm");
    EXPECT_EQ(reply.max_area, 3);
    EXPECT_EQ(reply.settings.at("server_push"), "1");
    EXPECT_EQ(reply.stage_info.at("s101").score, 15200);
    EXPECT_EQ(reply.stage_info.at("s101").star, 3);
    EXPECT_EQ(reply.stage_info.at("s102").star, 1);
    EXPECT_EQ(reply.user_status, 0);
}

TEST(ReplyFixtures, ConnectReply) {
    ToC_CONNECT reply;
    ASSERT_TRUE(ParseReply(ReadFixture("ToC_CONNECT.json"), reply));
    EXPECT_EQ(reply.cache_reset_version, (std::vector<std::string>{"1.0.3", "1.0.7"}));
    EXPECT_EQ(reply.cdn_res_url, "https://127.0.0.1:8443/content/");
    EXPECT_EQ(reply.kwp_version.at("version"), "12");
    EXPECT_EQ(reply.kwp_version.at("url"), "https://127.0.0.1:8443/content/MapFile/stage.kwp");
    EXPECT_EQ(reply.login_reward, "FB:10");
    EXPECT_EQ(reply.store_version, R"({"MIN":"1.0.0","MAX":"1.2.0"})");  // text, not an object
    EXPECT_EQ(reply.system_notice, "");
    EXPECT_EQ(reply.session_token, "");  // absent
    EXPECT_EQ(reply.server_time, 1700000005);
    EXPECT_EQ(reply.orange, 0);  // absent: 0
}

TEST(ReplyFixtures, DecorationReplyWithMapOfLists) {
    ToC_GET_DECO reply;
    ASSERT_TRUE(ParseReply(ReadFixture("ToC_GET_DECO.json"), reply));
    // An empty text is an element like any other, so the list keeps its length of three and the
    // positions of the entries.
    EXPECT_EQ(reply.equip.at("g0"), (std::vector<std::string>{"d101", "d205", ""}));
    EXPECT_TRUE(reply.equip.at("g1").empty());  // null list inside the map
    EXPECT_EQ(reply.hold.size(), 3u);
    // These two checks together tell an empty object from null: the key was read as a map with no
    // entries.
    EXPECT_TRUE(reply.options.empty());
    EXPECT_FALSE(reply.options.IsNull());
    EXPECT_EQ(reply.orange, 80);
}

TEST(ReplyFixtures, ErrorReply) {
    const std::string text = ReadFixture("ToC_ERROR.json");
    ToC_ERROR error;
    ASSERT_TRUE(ParseReply(text, error));
    EXPECT_EQ(error.cmd, "ToS_SEND_MAIL");
    EXPECT_EQ(error.code, "200015");
    EXPECT_EQ(error.message, "friend mail cool time");
    EXPECT_EQ(error.action, 0);
    EXPECT_EQ(error.title, "");
    EXPECT_EQ(error.server_time, 1700000100);
    EXPECT_EQ(error.life.at("life"), 2);

    // An error reply reads fine as the reply that was expected, its own fields missing.
    ToC_SEND_MAIL expected;
    // The reader matches keys and does not ask which reply the text was meant to be. A true result
    // therefore does not prove that the expected reply arrived; the caller has to go by the
    // reply's name.
    ASSERT_TRUE(ParseReply(text, expected));
    EXPECT_TRUE(expected.friends_info.IsNull());
    EXPECT_TRUE(expected.options.IsNull());
    EXPECT_EQ(expected.server_time, 1700000100);
    EXPECT_EQ(expected.life.at("next_time"), 300);
    ToC_PACKETBASE shared;
    ASSERT_TRUE(ParseReply(text, shared));
    EXPECT_EQ(shared.life.at("life"), 2);
}

// The lock error is built on the client and not by a server, yet it is written and read like any
// other reply. Fields left unset are written too: texts as "", numbers as 0 and containers as
// null.
TEST(ReplyFixtures, TransportMadeErrorCarriesEveryKey) {
    ToC_ERROR lock;
    lock.cmd = "ToS_GETURL";
    lock.message = "lockRequest";
    const json written = json::parse(SerializeReply(lock));
    EXPECT_EQ(written["cmd"], "ToS_GETURL");
    EXPECT_EQ(written["message"], "lockRequest");
    EXPECT_EQ(written["code"], "");
    EXPECT_TRUE(written["event_info"].is_null());
    EXPECT_EQ(written["server_time"], 0);

    ToC_ERROR back;
    // The nulls written for unset containers must be accepted on the way back, or the client could
    // not read its own error.
    ASSERT_TRUE(ParseReply(written.dump(), back));
    EXPECT_EQ(back.message, "lockRequest");
    EXPECT_EQ(back.code, "");
}

TEST(ReplyFixtures, UnparsableOrNonObjectTextIsRefused) {
    for (const char* bad :
         {"", "not json", R"({"orange": )", "[]", R"([{"orange": 1}])", R"("text")", "42", "null", "{} {}"}) {
        // The fields are filled beforehand to show that a refused text leaves the record
        // untouched, neither half read nor reset. The last text, "{} {}", holds a complete object
        // followed by more, which is refused as well.
        ToC_FINISH_GAME reply;
        reply.orange = 7;
        reply.head_stage = 305;
        reply.options = {{"k", "v"}};
        EXPECT_FALSE(ParseReply(bad, reply)) << bad;
        EXPECT_EQ(reply.orange, 7) << bad;
        EXPECT_EQ(reply.head_stage, 305) << bad;
        EXPECT_EQ(reply.options.at("k"), "v") << bad;
    }
}

TEST(ReplyFixtures, WrongTypedReplyKeepsDefaults) {
    // Nearly each key has a value of a wrong kind: a number in quotes, a fraction for a whole
    // number, an object where a list belongs. The text itself is a valid object, so the read
    // succeeds, and max_area at the end shows that it did not stop at the first bad key.
    const char* text =
        R"({"orange": "12", "server_time": 3000000000, "life": {"life": "3"}, "head_stage": 1.5,
                           "stage_info": {"s101": {"score": 5, "star": 3}, "s102": 1},
                           "league_info": [{"num": 1}, null], "reward_info": {"type": "league"},
                           "price_data": {"LIFE": {"L1": [{"price": "9"}]}}, "max_area": 4})";
    ToC_INIT reply;
    bool ok = false;
    ASSERT_NO_THROW(ok = ParseReply(text, reply));
    ASSERT_TRUE(ok);
    // The text "12" is not converted to the number 12.
    EXPECT_EQ(reply.orange, 0);
    // 3000000000 is above 2147483647, the largest signed 32-bit value, and the field stays at 0
    // instead of wrapping to a negative number.
    EXPECT_EQ(reply.server_time, 0);
    // One entry of the wrong kind is enough to leave the whole map unset, here the text "3" for a
    // number.
    EXPECT_TRUE(reply.life.IsNull());
    // 1.5 is refused, not cut to 1.
    EXPECT_EQ(reply.head_stage, 0);
    EXPECT_TRUE(reply.stage_info.IsNull());  // one bad row: the whole map is kept
    // The null row spoils the list although the row before it is a valid object.
    EXPECT_TRUE(reply.league_info.IsNull());
    EXPECT_TRUE(reply.reward_info.IsNull());
    // A wrong key inside a row keeps that key's default; the row itself is read.
    ASSERT_EQ(reply.price_data.at("LIFE").at("L1").size(), 1u);
    EXPECT_EQ(reply.price_data.at("LIFE").at("L1")[0].price, 0);
    EXPECT_EQ(reply.max_area, 4);  // its neighbours still read
}

TEST(RequestRecords, WrittenWithEveryKey) {
    ToS_FINISH_GAME finish;
    finish.pseq = 4;
    finish.user_id = "u1001";
    finish.session_token = "tok";
    finish.play_session = "ps-9";
    finish.score = 15200;
    finish.star = 3;
    finish.options = {{"move", "12"}, {"booster", "0"}};
    // The exact text is compared, so the order of the keys matters: they come out sorted by name,
    // also inside options, where "move" was given first and "booster" is written first.
    EXPECT_EQ(SerializeRequest(finish),
              R"({"options":{"booster":"0","move":"12"},"play_session":"ps-9","pseq":4,"s_time":0,)"
              R"("score":15200,"session_token":"tok","star":3,"user_id":"u1001"})");

    // Maps that were never set go out as null under their key.
    EXPECT_EQ(SerializeRequest(ToS_LIFE_TICK{}),
              R"({"options":null,"pseq":0,"s_time":0,"session_token":"","user_id":""})");
}

TEST(RequestRecords, EmptyListIsNotNull) {
    ToS_INIT guest;
    // Assigning an empty list sets the field, which makes it go out as [] and not as null like the
    // untouched options below.
    guest.friend_id_list = {};  // a guest sends an empty list
    EXPECT_EQ(json::parse(SerializeRequest(guest))["friend_id_list"], json::array());
    EXPECT_TRUE(json::parse(SerializeRequest(guest))["options"].is_null());

    // Mode "G" leaves friend_list untouched and sends null, while in mode "F" the first push_back
    // is enough to turn the unset list into a real one.
    ToS_GET_RANK all;
    all.mode = "G";
    EXPECT_TRUE(json::parse(SerializeRequest(all))["friend_list"].is_null());
    ToS_GET_RANK friends;
    friends.mode = "F";
    friends.friend_list.push_back("u1002");
    EXPECT_EQ(json::parse(SerializeRequest(friends))["friend_list"], json::parse(R"(["u1002"])"));
}

TEST(RequestRecords, ReadBackByTheServerSide) {
    ToS_PLAY_GAME play;
    // A key the record does not know is ignored, and a known key that is absent, such as
    // session_token, keeps its default.
    ASSERT_TRUE(ParseRequest(R"({"cmd_is_not_a_field": 1, "mode": "N", "stage_number": 101,
                                 "start_items": ["S001"], "pseq": 2, "user_id": "u1"})",
                             play));
    EXPECT_EQ(play.mode, "N");
    EXPECT_EQ(play.stage_number, 101);
    EXPECT_EQ(play.start_items, (std::vector<std::string>{"S001"}));
    EXPECT_EQ(play.pseq, 2);
    EXPECT_EQ(play.session_token, "");
    // A list is refused even though it is valid JSON, since a record is read from an object.
    EXPECT_FALSE(ParseRequest("[1]", play));
}

}  // namespace
