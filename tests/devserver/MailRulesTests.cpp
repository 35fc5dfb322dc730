/*
 * Checks mail between players and from the configuration, and the friend data shown in lists and
 * rankings, against a server started anew in each test. Friendships, stages and scores are seeded
 * through SetPlayer, then read back with the requests a game client sends, so the tests cover both
 * the seeding and the replies. Small lambdas repeat one request and reduce its reply to the values
 * compared. The mail tests depend on order: a mail is loaded to learn its id, accepted, and then
 * tried again to show that it is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testsupport::DevServerProcess;

TEST(DevServerMail, SendLoadAndAccept) {
    DevServerProcess server;
    const Player ann = NewGuest(server);
    const Player bob = NewGuest(server);
    ASSERT_TRUE(server.SetPlayer({{"user_id", ann.userId}, {"friends", {bob.userId}}}));
    const auto send = [&](const Player& from, const Player& to, const char* type) {
        return Game(server, from, "ToS_SEND_MAIL", {{"friend_id", {to.userId}}, {"mail_type", type}});
    };

    const auto sent = send(ann, bob, "REQ_LIFE");
    ASSERT_EQ(sent.name, "ToC_SEND_MAIL");
    // The wait is reported per friend, in seconds, and a fresh request sets it to a full day. The
    // same request sent again at once is therefore refused with 200015.
    EXPECT_EQ(sent.body["friends_info"][bob.userId]["req_heart_cooltime"], 86400);
    EXPECT_EQ(ErrorCode(send(ann, bob, "REQ_LIFE")), "200015");

    const auto box = Game(server, bob, "ToS_LOAD_MAIL");
    ASSERT_EQ(box.body["mail_list"].size(), 1u);
    const auto& mail = box.body["mail_list"][0];
    EXPECT_EQ(mail["mail_type"], "REQ_LIFE");
    EXPECT_EQ(mail["sender_id"], ann.userId);
    const std::string mailId = mail["mail_id"];

    // Only the addressee accepts, once; answering a life request sends a life back.
    EXPECT_EQ(Game(server, ann, "ToS_ACCEPT_MAIL", {{"mail_id", mailId}, {"ad_network", ""}}).body["result"],
              2);
    // Result 1 means the mail was accepted. Result 2 means there is no such mail for this player,
    // whether it is addressed to someone else, as for the sender above, or already taken, as in
    // the next call.
    EXPECT_EQ(Game(server, bob, "ToS_ACCEPT_MAIL", {{"mail_id", mailId}, {"ad_network", ""}}).body["result"],
              1);
    EXPECT_EQ(Game(server, bob, "ToS_ACCEPT_MAIL", {{"mail_id", mailId}, {"ad_network", ""}}).body["result"],
              2);
    EXPECT_TRUE(Game(server, bob, "ToS_LOAD_MAIL").body["mail_list"].empty());

    // Starting a stage costs a life, which brings ann from 5 to 4. The life sent back by bob then
    // shows as a change from 4 to 5.
    Play(server, ann, 101);
    const auto annBox = Game(server, ann, "ToS_LOAD_MAIL");
    ASSERT_EQ(annBox.body["mail_list"].size(), 1u);
    EXPECT_EQ(annBox.body["mail_list"][0]["mail_type"], "LIFE");
    EXPECT_EQ(annBox.body["life"]["life"], 4);
    // No ad_network is sent here, and a LIFE mail is accepted without it.
    const auto accepted =
        Game(server, ann, "ToS_ACCEPT_MAIL", {{"mail_id", annBox.body["mail_list"][0]["mail_id"]}});
    EXPECT_EQ(accepted.body["result"], 1);
    EXPECT_EQ(accepted.body["life"]["life"], 5);
}

// Stages set by the test control keep the star total the friend list shows and the friend ranking
// orders by: all best stars of the stored stages, a stage set again counted once with its new stars.
TEST(DevServerFriends, SeededStagesKeepTheStarTotal) {
    DevServerProcess server;
    const Player me = NewGuest(server);
    const Player amy = NewGuest(server);
    const Player ben = NewGuest(server);
    ASSERT_TRUE(server.SetPlayer({{"user_id", me.userId}, {"friends", {amy.userId, ben.userId}}}));
    // Asks the server afresh on each call and returns amy's total first and ben's second. A
    // missing star_sum becomes -1, which no step expects.
    const auto starSums = [&] {
        const auto init = Game(server, me, "ToS_INIT",
                               {{"friend_id_list", {amy.userId, ben.userId}}, {"device_token", ""}});
        // A non-fatal check is needed in this lambda, because the ASSERT macros return without a
        // value and so compile only in functions returning void.
        EXPECT_EQ(init.name, "ToC_INIT") << init.body.dump();
        return std::pair<int, int>{init.body["friends_info"][amy.userId].value("star_sum", -1),
                                   init.body["friends_info"][ben.userId].value("star_sum", -1)};
    };
    const auto ranking = [&] {
        std::vector<std::string> ids;
        const auto reply = Game(server, me, "ToS_GET_RANK", {{"mode", "F"}});
        EXPECT_EQ(reply.name, "ToC_GET_RANK") << reply.body.dump();
        for (const auto& row : reply.body["rank_info"])
            ids.push_back(row.value("user_id", ""));
        return ids;
    };
    // One round of the test: the stages to set for each friend, then the star totals and the
    // ranking expected afterwards. Rounds build on each other, since the server and its players
    // are the same throughout.
    struct Step {
        const char* what;
        nlohmann::json amyStages;
        nlohmann::json benStages;
        std::pair<int, int> sums;
        std::vector<std::string> order;
    };
    // Stages that a round does not name keep their stars. Amy starts with 3 + 3 + 1 = 7. Setting
    // 101 to 0 and 102 to 1 leaves 0 + 1 + 1 = 2 with the untouched 103, and adding 104 gives 2 +
    // 3 = 5. Ben's empty objects leave him at 1 + 1 + 2 = 4, so amy falls behind him and then
    // passes him again.
    const std::vector<Step> steps = {
        {"seeded",
         {{"101", 3}, {"102", 3}, {"103", 1}},
         {{"101", 1}, {"102", 1}, {"103", 2}},
         {7, 4},
         {amy.userId, ben.userId, me.userId}},
        {"set again, fewer stars",
         {{"101", 0}, {"102", 1}},
         nlohmann::json::object(),
         {2, 4},
         {ben.userId, amy.userId, me.userId}},
        {"a new stage added",
         {{"104", 3}},
         nlohmann::json::object(),
         {5, 4},
         {amy.userId, ben.userId, me.userId}},
    };
    // Both friends get the same head stage in every round, which leaves the stars as the
    // difference that decides their order.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(
            server.SetPlayer({{"user_id", amy.userId}, {"stages", step.amyStages}, {"head_stage", 104}}));
        ASSERT_TRUE(
            server.SetPlayer({{"user_id", ben.userId}, {"stages", step.benStages}, {"head_stage", 104}}));
        EXPECT_EQ(starSums(), step.sums);
        EXPECT_EQ(ranking(), step.order);
    }
}

TEST(DevServerFriends, RegisteredGuestsPairedAsFriendsShareTheirScoresAndTheFriendRanking) {
    DevServerProcess server;
    const Player me = NewGuest(server);
    const Player amy = NewGuest(server);
    const Player ben = NewGuest(server);
    const Player stranger = NewGuest(server);
    // Both paired by the test control (a login's list pairs only the social platform's friends).
    ASSERT_TRUE(server.SetPlayer({{"user_id", me.userId}, {"friends", {amy.userId, ben.userId}}}));
    ASSERT_TRUE(
        server.SetPlayer({{"user_id", amy.userId}, {"scores", {{"105", 9000}}}, {"head_stage", 120}}));
    ASSERT_TRUE(
        server.SetPlayer({{"user_id", ben.userId}, {"scores", {{"105", 4000}}}, {"head_stage", 104}}));
    // The stranger has the highest score of all but is nobody's friend. A list that let other
    // players in would show this row first.
    ASSERT_TRUE(server.SetPlayer({{"user_id", stranger.userId}, {"scores", {{"105", 99999}}}}));
    ASSERT_TRUE(server.SetPlayer({{"user_id", me.userId}, {"scores", {{"105", 7000}}}, {"head_stage", 110}}));

    const auto scores = [&] {
        const auto reply = Game(server, me, "ToS_STAGE_SCORE", {{"mode", "N"}, {"stage_number", 105}});
        EXPECT_EQ(reply.name, "ToC_STAGE_SCORE") << reply.body.dump();
        // Rows are kept in the order of the reply, so one comparison checks the sorting, the
        // values and that no extra player appears.
        std::vector<std::pair<std::string, int>> rows;
        for (const auto& row : reply.body["score_list"])
            rows.emplace_back(row.value("friend_id", ""), row.value("score", 0));
        return rows;
    };
    const auto friendRanking = [&] {
        const auto reply = Game(server, me, "ToS_GET_RANK", {{"mode", "F"}});
        EXPECT_EQ(reply.name, "ToC_GET_RANK") << reply.body.dump();
        std::vector<std::pair<std::string, int>> rows;
        for (const auto& row : reply.body["rank_info"])
            rows.emplace_back(row.value("user_id", ""), row.value("head_stage", 0));
        return rows;
    };
    using Rows = std::vector<std::pair<std::string, int>>;
    // The outer parentheses are required: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the commas inside.
    EXPECT_EQ(scores(), (Rows{{amy.userId, 9000}, {me.userId, 7000}, {ben.userId, 4000}}));
    EXPECT_EQ(friendRanking(), (Rows{{amy.userId, 120}, {me.userId, 110}, {ben.userId, 104}}));

    // A friend's play shows in the very next answers: its best score, and its head stage once the
    // play clears the stage in front of it.
    const std::string session = Play(server, ben, 104);
    // Ben's head stage is 104, so clearing 104 moves it to 105 and clearing 105 next moves it to
    // 106. The two plays must come in this order, because each one clears the stage he stands at.
    ASSERT_EQ(Game(server, ben, "ToS_FINISH_GAME",
                   {{"play_session", session}, {"score", 3000}, {"star", 1}, {"options", nullptr}})
                  .name,
              "ToC_FINISH_GAME");
    // The inner Play call runs first, as an argument, so the play session exists before the
    // finishing request is sent.
    ASSERT_EQ(
        Game(server, ben, "ToS_FINISH_GAME",
             {{"play_session", Play(server, ben, 105)}, {"score", 9500}, {"star", 2}, {"options", nullptr}})
            .name,
        "ToC_FINISH_GAME");
    EXPECT_EQ(scores(), (Rows{{ben.userId, 9500}, {amy.userId, 9000}, {me.userId, 7000}}));
    // Ben's 9500 puts him first in the stage's scores, but the friend ranking follows the head
    // stage, where 106 is still behind 110 and 120.
    EXPECT_EQ(friendRanking(), (Rows{{amy.userId, 120}, {me.userId, 110}, {ben.userId, 106}}));
    // A lower score later keeps the best one.
    Game(server, ben, "ToS_FINISH_GAME",
         {{"play_session", Play(server, ben, 105)}, {"score", 100}, {"star", 1}, {"options", nullptr}});
    EXPECT_EQ(scores().front(), (std::pair<std::string, int>{ben.userId, 9500}));
}

TEST(DevServerMail, KindsExpiryAndAcceptResults) {
    testsupport::TempFolder root("devserver-mail");
    // Three usable mails and one of an unknown type. The last must be skipped with a log line and
    // must not keep the others from being delivered.
    const json config = {{"mails",
                          {{{"mail_type", "ITEM"},
                            {"title", "613"},
                            {"rewards", {{"RUBY", 100}}},
                            {"options", {{"ETC", "1"}}}},
                           {{"mail_type", "LIFE"}, {"sender_id", "friend"}},
                           {{"mail_type", "AD"}, {"rewards", {{"B_01_HAMMER", 1}}}, {"expires_in", 600}},
                           {{"mail_type", "BOGUS"}}}}};
    std::ofstream(root / "config.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    // The clock is set before the guest exists, because the mails' end times count from server
    // time: 1700000000 plus an expires_in of 600 gives the 1700000600 checked below.
    ASSERT_TRUE(server.SetClock(1700000000));
    const Player player = NewGuest(server);
    EXPECT_NE(server.logText().find("configuration mail skipped"), std::string::npos);

    const auto box = Game(server, player, "ToS_LOAD_MAIL");
    ASSERT_EQ(box.body["mail_list"].size(), 3u) << box.body.dump();
    EXPECT_EQ(box.body["new_mail_count"], 3);
    // Indexing by type makes the checks independent of the order of the list. It loses nothing
    // here, since the three delivered mails have three different types.
    std::map<std::string, json> byKind;
    for (const auto& mail : box.body["mail_list"])
        byKind[mail["mail_type"]] = mail;
    EXPECT_EQ(byKind["ITEM"]["options"]["ETC"], "1");
    EXPECT_EQ(byKind["AD"]["end_time"], 1700000600);
    // A mail configured without expires_in carries an end time of 0, meaning that it does not
    // expire.
    EXPECT_EQ(byKind["LIFE"]["end_time"], 0);
    // Works from the copy saved in byKind, so a mail can be tried again after the server has
    // dropped it. Leaving out the network sends an empty one, which an ad mail answers with 0.
    const auto accept = [&](const json& mail, const std::string& network = {}) {
        return Game(server, player, "ToS_ACCEPT_MAIL",
                    {{"mail_id", mail["mail_id"]}, {"ad_network", network}});
    };

    // An ad mail needs the network that showed its video; it stays until then.
    EXPECT_EQ(accept(byKind["AD"]).body["result"], 0);
    const auto item = accept(byKind["ITEM"]);
    EXPECT_EQ(item.body["result"], 1);
    EXPECT_EQ(item.body["ruby"]["free"], 100);
    EXPECT_EQ(accept(byKind["ITEM"]).body["result"], 2) << "gone";

    // Uses up a life first, so that the gift is visible as a return from 4 to 5.
    Play(server, player, 101);
    const auto life = accept(byKind["LIFE"]);
    EXPECT_EQ(life.body["result"], 1);
    EXPECT_EQ(life.body["life"]["life"], 5) << "a life mail without a LIFE reward gives one life";

    // Test-control mails, and expiry: an expired mail is dropped from the list and answers 2.
    EXPECT_TRUE(server.AddMail({{"user_id", player.userId}, {"mail_type", "MESSAGE"}, {"expires_in", 60}}));
    // The test control refuses an unknown user, and in the next line a reward amount given as
    // text.
    EXPECT_FALSE(server.AddMail({{"user_id", "nobody"}, {"mail_type", "MESSAGE"}}));
    EXPECT_FALSE(server.AddMail({{"mail_type", "ITEM"}, {"rewards", {{"RUBY", "lots"}}}}));
    const auto withMessage = Game(server, player, "ToS_LOAD_MAIL");
    // The two are the ad mail, which stayed after its result 0, and the new message. The accepted
    // mails are gone.
    ASSERT_EQ(withMessage.body["mail_list"].size(), 2u);
    ASSERT_TRUE(server.AdvanceClock(600));
    // The clock now stands exactly at the mail's end time, and that already counts as expired. A
    // network is given this time, so a missing one cannot be the cause of the refusal.
    EXPECT_EQ(accept(byKind["AD"], "test-network").body["result"], 2) << "expired";
    const auto later = Game(server, player, "ToS_LOAD_MAIL");
    EXPECT_TRUE(later.body["mail_list"].empty()) << later.body.dump();
    // With no mail left the count is omitted from the reply, not sent as 0.
    EXPECT_FALSE(later.body.contains("new_mail_count"));
}

}  // namespace
