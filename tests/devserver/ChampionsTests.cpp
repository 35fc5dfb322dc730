// The champions league on the development server, from its store: groups of the players who
// cleared every stage, league plays moving the league head stage on, orange milestones, the final
// places with their rewards, the "H" ranking and the next league.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t kT0 = 1700000000;

// Gives a null value when the reply has no such event, so callers test with is_object or is_null
// before they read a field.
json EventOf(const Answer& reply, const std::string& code) {
    for (const json& event : reply.body.value("event_info", json::array()))
        if (event.value("event_code", "") == code) return event;
    return nullptr;
}

// Keeps the order of the reply, so index 0 is the first place. A reply without a ranking gives no
// rows, and a row without a head stage shows as -1, which no expected row contains.
std::vector<std::pair<std::string, int>> Ranking(const Answer& reply) {
    std::vector<std::pair<std::string, int>> rows;
    for (const json& row : reply.body.value("league_info", json::array()))
        rows.emplace_back(row.value("user_id", ""), row.value("head_stage", -1));
    return rows;
}

// Collects the reward objects of one type, for example [{"RUBY": "500"}]. The result is an empty
// array when the reply carries none.
json Rewards(const Answer& reply, const std::string& type) {
    json rewards = json::array();
    for (const json& reward : reply.body.value("reward_info", json::array()))
        if (reward.value("type", "") == type) rewards.push_back(reward["rewards"]);
    return rewards;
}

// A server whose last normal stage is 102, so clearing 101 and 102 clears every stage.
class ChampionsTest : public ::testing::Test {
protected:
    ChampionsTest() : root_("devserver-champions"), server(Server(root_, {{"last_stage", 102}})) {}

    // Static because the constructor calls it while the members are still being set up, and
    // because a test starts a second server with it. The stream closes at the end of its
    // statement, so the file is complete before the server reads it.
    static DevServerProcess Server(const testsupport::TempFolder& root, const json& config) {
        std::ofstream(root / "config.json") << config.dump();
        return DevServerProcess({}, {"--events", (root / "config.json").string()});
    }

    void SetUp() override {
        // The clock is fixed first because the season's times count from it: the league runs from
        // 100 seconds before kT0 to 3600 seconds after it.
        ASSERT_TRUE(server.SetClock(kT0));
        // The numbers the tests rely on: groups of 3, layouts 1 to 2, 5 oranges on reaching league
        // stage 2 and 7 more on reaching 3. The first place gets 500 RUBY, the second and third
        // get 2 hammers. The settings travel as strings, numbers included.
        ASSERT_TRUE(server.SetSeason({{"id", "C1"},
                                      {"kind", "champions"},
                                      {"starts_in", -100},
                                      {"ends_in", 3600},
                                      {"add_info",
                                       {{"group_len", "3"},
                                        {"stage_start", "1"},
                                        {"stage_end", "2"},
                                        {"orange_stage0", "2"},
                                        {"orange_count0", "5"},
                                        {"orange_stage1", "3"},
                                        {"orange_count1", "7"},
                                        {"reward0_code", "RUBY"},
                                        {"reward0_count", "500"},
                                        {"reward0_start", "1"},
                                        {"reward0_end", "1"},
                                        {"reward1_code", "B_01_HAMMER"},
                                        {"reward1_count", "2"},
                                        {"reward1_start", "2"},
                                        {"reward1_end", "3"}}}}));
    }

    // The stars add up to 4, which the friend total test counts on. The order of these calls
    // decides the groups: with groups of three, a fourth player starts a new one.
    Player ClearedPlayer() {
        const Player player = NewGuest(server);
        EXPECT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"stages", {{"101", 3}, {"102", 1}}}}));
        return player;
    }

    // Plays a stage from start to finish and returns the reply to the finish. A star count of 0 is
    // a lost play, and "L" as the mode makes it a league play.
    Answer Finish(const Player& player, int stage, int star, const std::string& mode) {
        const std::string session = Play(server, player, stage, mode);
        return Game(
            server, player, "ToS_FINISH_GAME",
            {{"play_session", session}, {"score", 1000 * star}, {"star", star}, {"options", nullptr}});
    }

    // The folder is declared before the server because the server's start writes into it. Members
    // are destroyed in reverse, so the server goes before its folder does.
    testsupport::TempFolder root_;
    DevServerProcess server;
};

// Follows one running league from a player outside it to wins, a loss, a stale stage and seeded
// head stages. The steps build on each other, so the expected orange and stage numbers hold in
// this order alone.
TEST_F(ChampionsTest, SeededPlayersAndLeaguePlaysChangeTheGroupRankingAtOnce) {
    const Player eve = NewGuest(server);  // has not cleared every stage
    const Answer before = Game(server, eve, "ToS_GET_LEAGUE");
    ASSERT_EQ(before.name, "ToC_GET_LEAGUE");
    // The result is 1 while the league runs, even for a player who is not in it, and 2 once it has
    // ended.
    EXPECT_EQ(before.body["result"], 1);
    EXPECT_EQ(before.body["league_grade"], 0);
    EXPECT_TRUE(before.body["league_info"].empty());
    const json event = EventOf(Game(server, eve, "ToS_EVENT_INFO"), "LEAGUE");
    ASSERT_TRUE(event.is_object());
    EXPECT_EQ(event["add_info"]["league_key"], "C1") << "the season's id tells it apart from the next";
    EXPECT_EQ(event["add_info"]["group_len"], "3");
    EXPECT_EQ(ErrorCode(Game(server, eve, "ToS_PLAY_GAME",
                             {{"mode", "L"}, {"stage_number", 1}, {"start_items", json::array()}})),
              "200000")
        << "no league play outside the league";

    // The players who cleared every stage join groups of three, in the order they came.
    const Player amy = ClearedPlayer();
    const Player ben = ClearedPlayer();
    const Player cat = ClearedPlayer();
    const Player dan = ClearedPlayer();
    const Answer login = Game(server, amy, "ToS_INIT");
    EXPECT_EQ(login.body["league_head_stage"], 1);
    EXPECT_GE(login.body["league_grade"], 1);
    EXPECT_FALSE(login.body.contains("league_info")) << "a running league has no result to show";
    const int layout = login.body["league_stage_num"];
    EXPECT_TRUE(layout == 1 || layout == 2) << layout;
    const Answer group = Game(server, amy, "ToS_GET_LEAGUE");
    const auto rows = Ranking(group);
    // All three stand at head stage 1, so the rows are compared as a set and the order among
    // equals is left open.
    EXPECT_EQ(std::set(rows.begin(), rows.end()),
              (std::set<std::pair<std::string, int>>{{amy.userId, 1}, {ben.userId, 1}, {cat.userId, 1}}));
    EXPECT_EQ(group.body["league_info"][0]["num"], 1);
    EXPECT_EQ(group.body["league_info"][0]["playform"], "G");
    // Dan came fourth, so the group of three was full and he stands alone, and therefore first, in
    // a second one.
    EXPECT_EQ(Ranking(Game(server, dan, "ToS_GET_LEAGUE")),
              (std::vector<std::pair<std::string, int>>{{dan.userId, 1}}));
    EXPECT_EQ(Game(server, dan, "ToS_GET_LEAGUE").body["league_grade"], 1);

    // A won league play moves the head stage on, picks the other layout and grants the milestone.
    const int oranges = Game(server, ben, "ToS_INIT").body["orange"];
    // Read before the play, because the finish below must pick the other of the two layouts: 3 - 1
    // = 2 and 3 - 2 = 1.
    const int benLayout = Game(server, ben, "ToS_INIT").body["league_stage_num"];
    ASSERT_TRUE(server.AdvanceClock(10));
    const Answer won = Finish(ben, 1, 2, "L");
    ASSERT_EQ(won.name, "ToC_FINISH_GAME") << won.body.dump();
    EXPECT_EQ(won.body["head_stage"], 2) << "after a league play: the league head stage";
    EXPECT_EQ(won.body["league_grade"], 1);
    EXPECT_EQ(won.body["league_stage_num"], 3 - benLayout);
    // The win moved the league head stage from 1 to 2, which is the first milestone, worth 5.
    EXPECT_EQ(won.body["orange"], oranges + 5);
    EXPECT_FALSE(won.body.contains("league_info"));
    EXPECT_EQ(Ranking(Game(server, amy, "ToS_GET_LEAGUE"))[0], (std::pair<std::string, int>{ben.userId, 2}));
    EXPECT_EQ(Game(server, ben, "ToS_INIT").body["head_stage"], 103) << "the normal head stage stays";

    ASSERT_TRUE(server.AdvanceClock(10));
    // The head stage goes from 2 to 3 and reaches the second milestone: 5 + 7 = 12 over the
    // starting amount.
    EXPECT_EQ(Finish(ben, 2, 1, "L").body["orange"], oranges + 12);
    const Answer lost = Finish(ben, 3, 0, "L");
    EXPECT_EQ(lost.body["head_stage"], 3) << "a lost play leaves the head stage";
    EXPECT_EQ(lost.body["orange"], oranges + 12);
    EXPECT_EQ(Finish(ben, 1, 3, "L").body["head_stage"], 3) << "a stale stage moves nothing";

    // Seeding a head stage reorders the group at once; the next win grants every milestone reached
    // that was not granted yet, each once.
    ASSERT_TRUE(server.SetSeason({{"id", "C1"}, {"members", {{cat.userId, 5}}}}));
    // Cat is now at 5, Ben at 3 and Amy still at 1, so Amy's place drops to 3 without her having
    // played.
    const Answer seeded = Game(server, amy, "ToS_GET_LEAGUE");
    ASSERT_EQ(Ranking(seeded).size(), 3u);
    EXPECT_EQ(Ranking(seeded)[0], (std::pair<std::string, int>{cat.userId, 5}));
    EXPECT_EQ(Ranking(seeded)[1], (std::pair<std::string, int>{ben.userId, 3}));
    EXPECT_EQ(seeded.body["league_grade"], 3);
    const int catOranges = Game(server, cat, "ToS_INIT").body["orange"];
    // Cat was seeded past both milestones, so the first win pays 5 + 7 = 12 together. The amount
    // is read after the seeding, and the second win leaves it unchanged.
    EXPECT_EQ(Finish(cat, 5, 1, "L").body["orange"], catOranges + 12);
    EXPECT_EQ(Finish(cat, 6, 1, "L").body["orange"], catOranges + 12);

    // Rankings and friends carry the running league head stage.
    const Answer top = Game(server, eve, "ToS_GET_RANK", {{"mode", "G"}, {"friend_list", json::array()}});
    std::map<std::string, int> leagueStages;
    for (const json& row : top.body["rank_info"])
        leagueStages[row["user_id"]] = row["league_stage"];
    // Seeded at 5 and moved on by two wins: 7. Eve never joined, so her row carries 0.
    EXPECT_EQ(leagueStages[cat.userId], 7);
    EXPECT_EQ(leagueStages[ben.userId], 3);
    EXPECT_EQ(leagueStages[eve.userId], 0);

    // A player past the last stage stands in no chapter beyond the content's last.
    ASSERT_TRUE(server.SetPlayer({{"user_id", amy.userId}, {"head_stage", 301}}));
    // Stage 301 would belong to a third chapter, but the content of this server ends in chapter 1.
    EXPECT_EQ(Game(server, amy, "ToS_INIT").body["max_area"], 1);
}

// Ends a league and lets each of the four players meet its result through a different request: Amy
// by ToS_INIT, Cat by ToS_GET_LEAGUE and Ben by finishing a play, while Dan's win is counted
// before he asks. Whichever reply brings the result also pays the reward, so an extra request put
// in between could use it up.
TEST_F(ChampionsTest, AfterTheEndTheResultAndEachPlaceRewardComeOnceAndANewLeagueFollows) {
    const Player amy = ClearedPlayer();
    const Player ben = ClearedPlayer();
    const Player cat = ClearedPlayer();
    const Player dan = ClearedPlayer();
    Game(server, amy, "ToS_INIT");  // everyone joins
    // Sets the places for the whole test: Cat 9, Ben 4 and Amy 1 in the first group, with Dan
    // alone in the second.
    ASSERT_TRUE(server.SetSeason({{"id", "C1"}, {"members", {{cat.userId, 9}, {ben.userId, 4}}}}));
    ASSERT_TRUE(server.AdvanceClock(10));
    const std::string late = Play(server, ben, 4, "L");  // started before the end, finished after it

    // "/dev/season" without a kind moves the season's end: it ends now.
    ASSERT_TRUE(server.SetSeason({{"id", "C1"}, {"ends_in", 0}}));
    // One second more puts the clock past the end and not just on it.
    ASSERT_TRUE(server.AdvanceClock(1));
    EXPECT_EQ(ErrorCode(Game(server, amy, "ToS_PLAY_GAME",
                             {{"mode", "L"}, {"stage_number", 1}, {"start_items", json::array()}})),
              "200000");

    // The first reply after the end carries the result and the place reward, once.
    const int amyHammers = Game(server, amy, "ToS_EVENT_INFO").body["item_data"].value("B_01_HAMMER", 0);
    // The hammers above were read through ToS_EVENT_INFO because that request does not use up the
    // result. This ToS_INIT does.
    const Answer result = Game(server, amy, "ToS_INIT");
    EXPECT_TRUE(EventOf(result, "LEAGUE").is_object()) << "the reply with the result still names the league";
    EXPECT_EQ(result.body["league_grade"], 3);
    EXPECT_EQ(Ranking(result),
              (std::vector<std::pair<std::string, int>>{{cat.userId, 9}, {ben.userId, 4}, {amy.userId, 1}}));
    // Amy is third, which falls into the second reward's places 2 to 3. The braces give an array
    // with one object in it, and the amount stays a string, while item_data counts in numbers.
    EXPECT_EQ(Rewards(result, "league"), json::array({{{"B_01_HAMMER", "2"}}}));
    EXPECT_EQ(result.body["item_data"]["B_01_HAMMER"], amyHammers + 2);
    const Answer again = Game(server, amy, "ToS_INIT");
    EXPECT_FALSE(again.body.contains("league_info"));
    EXPECT_FALSE(again.body.contains("reward_info"));
    EXPECT_EQ(again.body["item_data"]["B_01_HAMMER"], amyHammers + 2);
    EXPECT_TRUE(EventOf(again, "LEAGUE").is_null()) << "a shown result does not lead back to the end";

    const int catRubies = Game(server, cat, "ToS_EVENT_INFO").body["ruby"]["free"];
    // Asked for directly, the ended league keeps answering with result 2 and the final ranking.
    // Just the reward is missing from the second reply, and the rubies stay as they were.
    const Answer ranking = Game(server, cat, "ToS_GET_LEAGUE");
    EXPECT_EQ(ranking.body["result"], 2);
    EXPECT_EQ(ranking.body["league_grade"], 1);
    EXPECT_EQ(Rewards(ranking, "league"), json::array({{{"RUBY", "500"}}}));
    EXPECT_EQ(ranking.body["ruby"]["free"], catRubies + 500);
    const Answer asked = Game(server, cat, "ToS_GET_LEAGUE");
    EXPECT_EQ(asked.body["result"], 2);
    EXPECT_EQ(Ranking(asked), Ranking(result));
    EXPECT_FALSE(asked.body.contains("reward_info"));
    EXPECT_EQ(asked.body["ruby"]["free"], catRubies + 500);

    // A play finished after the end moves nothing, and its reply brings the result.
    EXPECT_TRUE(EventOf(Game(server, ben, "ToS_EVENT_INFO"), "LEAGUE").is_object()) << "result still to come";
    const Answer finished = Game(server, ben, "ToS_FINISH_GAME",
                                 {{"play_session", late}, {"score", 900}, {"star", 2}, {"options", nullptr}});
    // Stage 4 was Ben's head stage, so the same win before the end would have moved him to 5.
    EXPECT_EQ(finished.body["head_stage"], 4);
    EXPECT_EQ(Ranking(finished)[1], (std::pair<std::string, int>{ben.userId, 4}));
    EXPECT_EQ(Rewards(finished, "league"), json::array({{{"B_01_HAMMER", "2"}}}));
    // The reply to the finish already paid Ben's reward, so asking for the league must not bring
    // it again.
    EXPECT_FALSE(Game(server, ben, "ToS_GET_LEAGUE").body.contains("reward_info"));

    // The winners of both groups count in "H", with or without having asked for their result.
    const Answer best = Game(server, amy, "ToS_GET_RANK", {{"mode", "H"}, {"friend_list", json::array()}});
    // Dan has not asked for his result yet and still counts as a winner. His 500 RUBY are waiting
    // and come with his next ToS_INIT, checked below.
    std::set<std::pair<std::string, std::string>> wins;
    for (const json& row : best.body["rank_info"])
        wins.emplace(row["user_id"], row["league_order"]);
    EXPECT_EQ(wins, (std::set<std::pair<std::string, std::string>>{{cat.userId, "1"}, {dan.userId, "1"}}));
    EXPECT_EQ(Rewards(Game(server, dan, "ToS_INIT"), "league"), json::array({{{"RUBY", "500"}}}));

    // The next league: a new key (and a build it needs), which the players join afresh.
    ASSERT_TRUE(server.SetSeason({{"id", "C2"},
                                  {"kind", "champions"},
                                  {"starts_in", 0},
                                  {"ends_in", 7200},
                                  {"add_info", {{"open_version", "9.0.0"}}}}));
    // Amy ended the first league at head stage 1, so the new key is what shows the change here.
    // Cat, who had a result of 2 before, gets 1 again because the new league is running.
    const Answer next = Game(server, amy, "ToS_INIT");
    const json league = EventOf(next, "LEAGUE");
    ASSERT_TRUE(league.is_object()) << next.body.dump();
    EXPECT_EQ(league["add_info"]["league_key"], "C2");
    EXPECT_EQ(league["add_info"]["open_version"], "9.0.0");
    EXPECT_EQ(next.body["league_head_stage"], 1);
    EXPECT_FALSE(next.body.contains("league_info"));
    EXPECT_EQ(Game(server, cat, "ToS_GET_LEAGUE").body["result"], 1);
}

TEST_F(ChampionsTest, BadRecordsAndSettingsAreRefusedOrLoggedWithoutACrash) {
    const Player amy = ClearedPlayer();
    // In order: a player who doesn't exist, a head stage below 1, members as an array and not as
    // an object, members for a season of another kind, an end before the start 100 seconds ago,
    // and an unknown id without a kind.
    const json bad[] = {
        {{"id", "C1"}, {"members", {{"nobody", 2}}}},
        {{"id", "C1"}, {"members", {{amy.userId, 0}}}},
        {{"id", "C1"}, {"members", json::array()}},
        {{"id", "S9"}, {"kind", "star"}, {"starts_in", 0}, {"ends_in", 10}, {"members", {{amy.userId, 2}}}},
        {{"id", "C1"}, {"ends_in", -200}},  // before its start
        {{"id", "C9"}, {"ends_in", 10}},    // no such season, no kind
    };
    for (const json& record : bad)
        EXPECT_FALSE(server.SetSeason(record)) << record.dump();
    // The refused records must leave the league as it was, with Amy at head stage 1 and not at any
    // of the values sent.
    EXPECT_EQ(Ranking(Game(server, amy, "ToS_GET_LEAGUE")),
              (std::vector<std::pair<std::string, int>>{{amy.userId, 1}}));

    // Settings that are not numbers: the milestone is skipped and the reward left out, both logged;
    // a layout range past the last stage is cut back to it.
    ASSERT_TRUE(server.SetSeason({{"id", "C1"},
                                  {"add_info",
                                   {{"stage_start", "9"},
                                    {"stage_end", "12"},
                                    {"orange_stage0", "two"},
                                    {"orange_count0", "5"},
                                    {"reward0_code", "RUBY"},
                                    {"reward0_count", "lots"},
                                    {"reward0_start", "1"},
                                    {"reward0_end", "1"}}}}));
    const int oranges = Game(server, amy, "ToS_INIT").body["orange"];
    // The win takes Amy to league stage 2, where the first milestone would have paid 5 oranges if
    // its stage were still a number. With both ends of the layout range cut back, 2 is the one
    // layout left.
    const Answer won = Finish(amy, 1, 1, "L");
    EXPECT_EQ(won.body["orange"], oranges);
    EXPECT_EQ(won.body["league_stage_num"], 2);
    ASSERT_TRUE(server.SetSeason({{"id", "C1"}, {"ends_in", 0}}));
    const Answer result = Game(server, amy, "ToS_GET_LEAGUE");
    EXPECT_EQ(result.body["result"], 2);
    EXPECT_EQ(result.body["league_grade"], 1);
    // Amy is first, and the reward for that place has no usable amount. The reply then has no
    // reward_info at all, not an empty one.
    EXPECT_FALSE(result.body.contains("reward_info"));
    const std::string log = server.logText();
    EXPECT_NE(log.find("orange milestone 0 of C1 is not a number"), std::string::npos) << log;
    EXPECT_NE(log.find("has no amount: lots"), std::string::npos) << log;

    // A configuration whose last stage is no stage number is logged, and nobody joins.
    testsupport::TempFolder other("devserver-champions-bad");
    // Uses a folder of its own, so the configuration of the fixture's server is not overwritten.
    DevServerProcess odd = Server(other, {{"last_stage", "all"}});
    EXPECT_NE(odd.logText().find("\"last_stage\" is not a normal stage number"), std::string::npos);
}

// Stands outside the fixture because it needs the sample configuration with its own seasons, not
// the C1 league that SetUp creates.
TEST(ChampionsSample, TheSampleConfigurationRunsALeagueAndTheNextOneFollowsItsEnd) {
    const auto file = std::filesystem::path(GAME_SAMPLE_EVENTS).parent_path() / "champions.json";
    DevServerProcess server({}, {"--events", file.string()});
    EXPECT_EQ(server.logText().find("skipped"), std::string::npos) << server.logText();
    const json first = EventOf(Game(server, NewGuest(server), "ToS_EVENT_INFO"), "LEAGUE");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["add_info"]["league_key"], "CL-1");
    EXPECT_EQ(first["add_info"]["reward4_end"], "20");

    // A day and a minute, 86460 seconds, takes the clock past the first league's end and into the
    // next one. A new guest asks, so no result of the first league is still due.
    ASSERT_TRUE(server.AdvanceClock(86400 + 60));
    const json next = EventOf(Game(server, NewGuest(server), "ToS_EVENT_INFO"), "LEAGUE");
    ASSERT_TRUE(next.is_object());
    EXPECT_EQ(next["add_info"]["league_key"], "CL-2");
    EXPECT_EQ(next["add_info"]["open_version"], "0.2.0");
}

// A friend's star total (the friend list's and the friend ranking's) is the best stars of the map's
// stages, as the player's own total is: league plays, event stages and stage numbers past the
// map's set by the test control do not count; a better result on a map stage counts its new stars.
TEST_F(ChampionsTest, AFriendsStarTotalIsTheBestStarsOfTheMapsStages) {
    const Player me = NewGuest(server);
    const Player amy = ClearedPlayer();  // 101 with 3 stars, 102 with 1
    ASSERT_TRUE(server.SetPlayer({{"user_id", me.userId}, {"friends", {amy.userId}}}));
    json run = {{"PREIOD", "2023-11-14 00:00:00~2023-11-15 00:00:00"}};
    // Fills STAGE1 to STAGE5 with 100001 to 100005. The clock at kT0 lies within the period, so
    // stage 100001 can be played below.
    for (int slot = 1; slot <= 5; ++slot)
        run["STAGE" + std::to_string(slot)] = std::to_string(100000 + slot);
    ASSERT_TRUE(server.SetEvent({{"code", "EVENT_STAGE"}, {"add_info", run}}));
    // Asks as the friend and not as Amy, since the total under test is the one others see. A
    // missing total gives -1, which matches no expected sum.
    const auto starSum = [&] {
        const Answer init =
            Game(server, me, "ToS_INIT", {{"friend_id_list", json::array()}, {"device_token", ""}});
        EXPECT_EQ(init.name, "ToC_INIT") << init.body.dump();
        return init.body["friends_info"][amy.userId].value("star_sum", -1);
    };
    EXPECT_EQ(starSum(), 4) << "seeded";
    struct Step {
        const char* what;
        int stage;
        int star;
        const char* mode;
        int sum;
    };
    // The steps add up in this order. Amy starts with 3 + 1 = 4 stars, and the league play and the
    // event stage leave that alone. Stage 102 going from 1 to 3 stars makes it 3 + 3 = 6, and one
    // star on 101 doesn't replace the three she has.
    const std::vector<Step> steps = {
        {"a league play", 1, 2, "L", 4},
        {"an event stage", 100001, 3, "E", 4},
        {"a map stage bettered", 102, 3, "N", 6},
        {"a map stage played worse", 101, 1, "N", 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Lives are set back to 5 before each play, so a step does not depend on what the earlier
        // ones cost.
        ASSERT_TRUE(server.SetPlayer({{"user_id", amy.userId}, {"life", 5}}));
        const Answer finished = Finish(amy, step.stage, step.star, step.mode);
        ASSERT_EQ(finished.name, "ToC_FINISH_GAME") << finished.body.dump();
        EXPECT_EQ(starSum(), step.sum);
    }
    // Unlike a play, the test control can lower a result: 101 drops to 2 while 102, which is not
    // named, keeps its 3, so the sum is 5.
    ASSERT_TRUE(server.SetPlayer({{"user_id", amy.userId}, {"stages", {{"100002", 3}, {"101", 2}}}}));
    EXPECT_EQ(starSum(), 5) << "set by the test control: 101 now 2, and 100002 is no map stage";
}

}  // namespace
