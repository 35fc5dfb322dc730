// League seasons on the development server: the star league's event, ranking, popup and place
// rewards from the store, and the best ranking by champions seasons won.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t kT0 = 1700000000;

// Returns the first event with the code, or JSON null when there is none or the reply has no
// event_info, so callers test the result with is_object or is_null.
json EventOf(const Answer& reply, const std::string& code) {
    for (const json& event : reply.body.value("event_info", json::array()))
        if (event.value("event_code", "") == code) return event;
    return nullptr;
}

// Each comparison adds 0 or 1, and a reply without popups counts as 0.
int Popups(const Answer& init, const std::string& type) {
    int count = 0;
    for (const json& popup : init.body.value("popups", json::array()))
        count += popup.value("type", "") == type;
    return count;
}

// Rows keep the reply's order, so comparing two results checks the places as well as the stars. A
// row without a star reads as -1, which no real total matches.
std::vector<std::pair<std::string, int>> Ranking(const Answer& reply) {
    std::vector<std::pair<std::string, int>> rows;
    for (const json& row : reply.body.value("tournament_info", json::array()))
        rows.emplace_back(row.value("user_id", ""), row.value("star", -1));
    return rows;
}

// The test framework builds a new fixture for each test, so each one starts its own server and
// sees no seasons or players of another.
class SeasonTest : public ::testing::Test {
protected:
    // A set clock makes the period text and the order of equal scores predictable. If setting it
    // fails, the test body does not run.
    void SetUp() override { ASSERT_TRUE(server.SetClock(kT0)); }

    // Play must come first, since the finish request carries the session it returns. The score
    // follows the stars, so 3 stars send 3000 and a failed stage sends 0 for both.
    Answer Finish(const Player& player, int stage, int star) {
        const std::string session = Play(server, player, stage);
        return Game(
            server, player, "ToS_FINISH_GAME",
            {{"play_session", session}, {"score", 1000 * star}, {"star", star}, {"options", nullptr}});
    }

    // Stars are won on any stage of the map here.
    DevServerProcess server{{}, {"--open-stages"}};
};

TEST_F(SeasonTest, StarsWonInRangeAndPeriodRankPlayersAndEachPlaceRewardComesOnce) {
    const Player amy = NewGuest(server);
    const Player ben = NewGuest(server);
    const Player cat = NewGuest(server);
    // Stars won before the season count for nothing.
    Finish(cat, 101, 3);
    // The offsets are seconds from the server's clock: -100 gives 22:11:40 and 3600 gives
    // 23:13:20. Cat's stars fall inside that period by the clock, but were won before the season
    // was set, and cat's grade of 0 further down shows that they are not counted.
    ASSERT_TRUE(server.SetSeason({{"id", "S1"},
                                  {"kind", "star"},
                                  {"starts_in", -100},
                                  {"ends_in", 3600},
                                  {"add_info",
                                   {{"TM_MIN_STAGE", "1"},
                                    {"TM_MAX_STAGE", "15"},
                                    {"TM_REWARD1", "RUBY:300"},
                                    {"TM_REWARD2", "B_01_HAMMER:3"}}}}));

    const Answer info = Game(server, amy, "ToS_EVENT_INFO");
    const json event = EventOf(info, "TOURNAMENT");
    ASSERT_TRUE(event.is_object()) << info.body.dump();
    EXPECT_EQ(event["add_info"]["PREIOD"], "2023-11-14 22:11:40~2023-11-14 23:13:20");
    EXPECT_EQ(event["add_info"]["TM_REWARD1"], "RUBY:300");
    // A grade is the player's place, and 0 means not ranked.
    EXPECT_EQ(info.body["tournament_grade"], 0);
    EXPECT_EQ(Popups(Game(server, amy, "ToS_INIT"), "TOURNAMENT"), 1) << "announced at the first login";
    EXPECT_EQ(Popups(Game(server, amy, "ToS_INIT"), "TOURNAMENT"), 0) << "once";

    EXPECT_EQ(Finish(amy, 101, 3).body["tournament_grade"], 1);
    // Moving the clock separates the times at which the players reach their totals. Amy has 3
    // stars at the start time and ben only 20 seconds later, which decides their tie.
    ASSERT_TRUE(server.AdvanceClock(10));
    Finish(ben, 101, 2);
    ASSERT_TRUE(server.AdvanceClock(10));
    Finish(ben, 101, 3);  // one new star: 3, reached after amy's
    Finish(amy, 101, 3);  // none new
    Finish(cat, 201, 3);  // stage 16 is outside the range
    Finish(cat, 102, 0);  // a failed stage wins nothing

    const Answer running = Game(server, ben, "ToS_GET_TOURNAMENT");
    ASSERT_EQ(running.name, "ToC_GET_TOURNAMENT");
    // The result is 1 while the season runs, 2 once it has ended and 0 when there is none to show.
    EXPECT_EQ(running.body["result"], 1);
    EXPECT_EQ(running.body["tournament_grade"], 2);
    EXPECT_EQ(Ranking(running), (std::vector<std::pair<std::string, int>>{{amy.userId, 3}, {ben.userId, 3}}));
    EXPECT_EQ(running.body["tournament_info"][0]["num"], 1);
    EXPECT_EQ(running.body["tournament_info"][0]["playform"], "G");
    EXPECT_EQ(running.body["tournament_info"][0]["head_stage"], 102);
    EXPECT_FALSE(running.body.contains("reward_info")) << "no reward while it runs";
    EXPECT_EQ(Game(server, cat, "ToS_GET_TOURNAMENT").body["tournament_grade"], 0);

    // The end: the ranking is final, each place reward comes once.
    ASSERT_TRUE(server.AdvanceClock(3600));
    // Stage 102 is in range, so only the time, now 3620 seconds after the start of the test
    // against an end at 3600, keeps these stars out.
    Finish(cat, 102, 3);
    // Read before the tournament request, because that request pays the reward and the checks
    // below need the balance from before it.
    const int rubies = Game(server, amy, "ToS_INIT").body["ruby"]["free"];
    const Answer ended = Game(server, amy, "ToS_GET_TOURNAMENT");
    EXPECT_EQ(ended.body["result"], 2);
    EXPECT_EQ(ended.body["tournament_grade"], 1);
    EXPECT_EQ(Ranking(ended), Ranking(running)) << "no stars after the end";
    ASSERT_TRUE(ended.body.contains("reward_info")) << ended.body.dump();
    ASSERT_EQ(ended.body["reward_info"].size(), 1u);
    EXPECT_EQ(ended.body["reward_info"][0]["type"], "tournament");
    EXPECT_EQ(ended.body["reward_info"][0]["rewards"], json({{"RUBY", "300"}}));
    EXPECT_EQ(ended.body["ruby"]["free"], rubies + 300);
    const Answer again = Game(server, amy, "ToS_GET_TOURNAMENT");
    EXPECT_FALSE(again.body.contains("reward_info"));
    EXPECT_EQ(again.body["ruby"]["free"], rubies + 300);

    // Ben collects through the event request instead. The tournament request after it must then
    // bring nothing, so both requests share one record of what was paid.
    const Answer second = Game(server, ben, "ToS_EVENT_INFO");
    ASSERT_TRUE(second.body.contains("reward_info")) << second.body.dump();
    EXPECT_EQ(second.body["reward_info"][0]["rewards"], json({{"B_01_HAMMER", "3"}}));
    EXPECT_EQ(second.body["item_data"]["B_01_HAMMER"], 3);
    EXPECT_FALSE(Game(server, ben, "ToS_GET_TOURNAMENT").body.contains("reward_info"));
    // A new login reads the items back: still 3, where a second payment would give 6.
    EXPECT_EQ(Game(server, ben, "ToS_INIT").body["item_data"]["B_01_HAMMER"], 3);
    EXPECT_FALSE(Game(server, cat, "ToS_GET_TOURNAMENT").body.contains("reward_info")) << "not ranked";

    // The ended season's event is sent for the 48 hours of its results, then not.
    EXPECT_TRUE(EventOf(Game(server, cat, "ToS_EVENT_INFO"), "TOURNAMENT").is_object());
    EXPECT_EQ(Popups(Game(server, cat, "ToS_INIT"), "TOURNAMENT"), 0) << "no announcement after the end";
    // 172800 seconds are 48 hours. The clock now stands 20 seconds past the end of the results
    // period, because it was already 20 seconds past the season's end.
    ASSERT_TRUE(server.AdvanceClock(172800));
    const Player later = NewGuest(server);  // the sessions above have expired
    EXPECT_TRUE(EventOf(Game(server, later, "ToS_EVENT_INFO"), "TOURNAMENT").is_null());
    EXPECT_EQ(Game(server, later, "ToS_GET_TOURNAMENT").body["result"], 0);
}

TEST_F(SeasonTest, TheBestRankingCountsChampionsSeasonsWon) {
    const Player amy = NewGuest(server);
    const Player ben = NewGuest(server);
    const Player cat = NewGuest(server);
    const Player dan = NewGuest(server);
    // Dan and amy will have one win each, so the higher head stage is what puts dan first.
    ASSERT_TRUE(server.SetPlayer({{"user_id", dan.userId}, {"head_stage", 301}}));
    // Both offsets are negative, so each season is already over when it is set, and its places
    // come from the record instead of from play.
    const auto season = [&](const char* id, json places) {
        return server.SetSeason({{"id", id},
                                 {"kind", "champions"},
                                 {"starts_in", -9000},
                                 {"ends_in", -8000},
                                 {"places", std::move(places)}});
    };
    // Only first places count: amy wins C1, ben C2 and C3, dan C4. Cat's third place earns no row,
    // and amy's fourth in C3 adds nothing to her one win.
    ASSERT_TRUE(season("C1", {{amy.userId, 1}, {ben.userId, 2}, {cat.userId, 3}}));
    ASSERT_TRUE(season("C2", {{ben.userId, 1}, {dan.userId, 2}}));
    ASSERT_TRUE(season("C3", {{ben.userId, 1}, {amy.userId, 4}}));
    ASSERT_TRUE(season("C4", {{dan.userId, 1}}));

    // The friend list is empty, yet other players are listed, so this mode does not depend on
    // friends.
    const Answer best = Game(server, cat, "ToS_GET_RANK", {{"mode", "H"}, {"friend_list", json::array()}});
    ASSERT_EQ(best.name, "ToC_GET_RANK");
    std::vector<std::pair<std::string, std::string>> rows;
    // The number of wins arrives as text, hence the string pairs.
    for (const json& row : best.body["rank_info"])
        rows.emplace_back(row["user_id"], row["league_order"]);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {ben.userId, "2"}, {dan.userId, "1"}, {amy.userId, "1"}}))
        << "most wins first, then head stage; no win, no row";

    // Records that do not fit change nothing.
    const json bad[] = {
        {{"id", "X"}, {"kind", "gold"}, {"starts_in", 0}, {"ends_in", 10}},
        {{"id", "X"}, {"kind", "star"}, {"starts_in", 10}, {"ends_in", 0}},
        {{"id", "X"}, {"kind", "star"}, {"start", "soon"}, {"ends_in", 10}},
        {{"id", "X"}, {"kind", "star"}, {"starts_in", 0}, {"ends_in", 10}, {"add_info", {{"PREIOD", "x"}}}},
        {{"id", "X"}, {"kind", "champions"}, {"starts_in", 0}, {"ends_in", 10}, {"places", {{"nobody", 1}}}},
        {{"kind", "star"}, {"starts_in", 0}, {"ends_in", 10}},
    };
    // In order, the records have an unknown kind, an end before the start, a start under the wrong
    // key, a period text of their own, a place for an id without a player, and no id.
    for (const json& record : bad)
        EXPECT_FALSE(server.SetSeason(record)) << record.dump();
    // Still no star league event, so none of the refused star records was kept. The champions
    // seasons set above do not appear under this code either.
    EXPECT_TRUE(EventOf(Game(server, cat, "ToS_EVENT_INFO"), "TOURNAMENT").is_null());
}

}  // namespace
