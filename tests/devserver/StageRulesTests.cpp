#include <gtest/gtest.h>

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

TEST(DevServerLives, RefillEvery1800SecondsOfServerTime) {
    DevServerProcess server;
    ASSERT_TRUE(server.SetClock(1700000000));
    const Player player = NewGuest(server);
    for (int i = 0; i < 3; ++i)
        Play(server, player, 101);

    const struct {
        std::int64_t advance;
        int lives;
        int nextTime;
    } steps[] = {
        {0, 2, 1800}, {1799, 2, 1}, {1, 3, 1800}, {900, 3, 900}, {2700, 5, 0}, {5000, 5, 0},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(server.AdvanceClock(step.advance));
        const auto tick = Game(server, player, "ToS_LIFE_TICK");
        ASSERT_EQ(tick.name, "ToC_LIFE_TICK");
        EXPECT_EQ(tick.body["life"]["life"], step.lives) << "after +" << step.advance;
        EXPECT_EQ(tick.body["life"]["next_time"], step.nextTime) << "after +" << step.advance;
    }
    // Out of lives, a stage does not start.
    for (int i = 0; i < 5; ++i)
        Play(server, player, 101);
    EXPECT_EQ(ErrorCode(Game(server, player, "ToS_PLAY_GAME", {{"mode", "N"}, {"stage_number", 101}})),
              "200016");
}

// A play names its mode: "N", "L" or "E". Any other, an empty one too, is refused and takes no
// life.
TEST(DevServerStages, AStageStartsOnlyInAPlayMode) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    for (const char* mode : {"", "n", "X", "NE", " N"}) {
        SCOPED_TRACE(std::string("mode '") + mode + "'");
        const auto play = Game(server, player, "ToS_PLAY_GAME",
                               {{"mode", mode}, {"stage_number", 101}, {"start_items", json::array()}});
        EXPECT_EQ(ErrorCode(play), "100017") << play.body.dump();
    }
    const auto tick = Game(server, player, "ToS_LIFE_TICK");
    ASSERT_EQ(tick.name, "ToC_LIFE_TICK");
    EXPECT_EQ(tick.body["life"]["life"], 5) << "no life taken";
    EXPECT_FALSE(Play(server, player, 101, "N").empty());
}

TEST(DevServerStages, FinishKeepsBestScoreAndStars) {
    DevServerProcess server;
    const Player player = NewGuest(server);
    const auto finish = [&](const std::string& session, int score, int star) {
        return Game(server, player, "ToS_FINISH_GAME",
                    {{"play_session", session}, {"score", score}, {"star", star}, {"options", nullptr}});
    };

    auto first = finish(Play(server, player, 101), 1000, 2);
    ASSERT_EQ(first.name, "ToC_FINISH_GAME") << first.body.dump();
    EXPECT_EQ(first.body["head_stage"], 102);
    EXPECT_EQ(first.body["star_num"], 2);
    EXPECT_EQ(first.body["life"]["life"], 5);  // a cleared stage gives its life back

    auto second = finish(Play(server, player, 101), 500, 3);
    ASSERT_EQ(second.name, "ToC_FINISH_GAME");
    EXPECT_EQ(second.body["head_stage"], 102);
    EXPECT_EQ(second.body["star_num"], 3);  // only the new star counts

    const auto failed = finish(Play(server, player, 102), 50, 0);
    EXPECT_EQ(failed.body["head_stage"], 102);
    EXPECT_EQ(failed.body["life"]["life"], 4);

    // The play session is used once.
    const std::string session = Play(server, player, 102);
    EXPECT_EQ(finish(session, 10, 1).name, "ToC_FINISH_GAME");
    EXPECT_EQ(ErrorCode(finish(session, 99999, 3)), "200001");
    EXPECT_EQ(ErrorCode(finish("", 99999, 3)), "200001");

    const auto init = Game(server, player, "ToS_INIT");
    EXPECT_EQ(init.body["stage_info"]["s101"], (json{{"score", 1000}, {"star", 3}}));
    EXPECT_EQ(init.body["stage_info"]["s102"], (json{{"score", 50}, {"star", 1}}));
    EXPECT_EQ(init.body["head_stage"], 103);
}

// A stage result is taken only for the open play of a stage the player may play, with 0 to 3 stars
// and a score in bounds; anything else gets the stage error and changes nothing (no stars, no star
// box, no head stage), and the play stays open for its real result.
TEST(DevServerStages, OnlyAPlayableStagesPlausibleResultIsTaken) {
    // The build's content: the stage data file whose records bound each stage's score.
    DevServerProcess server(GAME_CONTENT_DIR);
    const Player player = NewGuest(server);
    // Not open yet, or not on the map at all.
    for (const int stage : {102, 115, 301, 100, 116, 199, 99999})
        EXPECT_EQ(ErrorCode(Game(server, player, "ToS_PLAY_GAME",
                                 {{"mode", "N"}, {"stage_number", stage}, {"start_items", json::array()}})),
                  "200000")
            << stage;
    const std::string session = Play(server, player, 101);
    ASSERT_FALSE(session.empty());
    // Stage 101's record (data/stages) has a three-star score of 10,500: its finish is bounded by
    // 50 times that; past the score counter's 999,999 no stage's is.
    const std::int64_t bound = 50 * 10500;
    const std::vector<std::pair<std::int64_t, std::int64_t>> implausible = {
        {1000, 4}, {1000, -1}, {-5, 1}, {std::int64_t{1} << 40, 3}, {bound + 1, 3}, {1000000, 3}};
    for (const auto& [score, star] : implausible) {
        const auto refused =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", session}, {"score", score}, {"star", star}, {"options", nullptr}});
        EXPECT_EQ(ErrorCode(refused), "200000") << score << " with " << star << " stars";
    }
    auto init = Game(server, player, "ToS_INIT");
    EXPECT_FALSE(init.body["stage_info"].contains("s101")) << "nothing was recorded";
    EXPECT_EQ(init.body["head_stage"], 101);
    const auto taken = Game(server, player, "ToS_FINISH_GAME",
                            {{"play_session", session}, {"score", bound}, {"star", 1}, {"options", nullptr}});
    ASSERT_EQ(taken.name, "ToC_FINISH_GAME") << taken.body.dump();
    EXPECT_EQ(taken.body["star_num"], 1);
    EXPECT_EQ(taken.body["head_stage"], 102);
    EXPECT_FALSE(Play(server, player, 102).empty()) << "the next stage is open now";
}

TEST(DevServerLives, UnlimitedPeriodsAndTheHeartAd) {
    testsupport::TempFolder root("devserver-lives");
    const json free = {
        {"price", 0}, {"original_price", 0}, {"amount", 1}, {"original_amount", 1}, {"price_type", "RUBY"}};
    const json adConfig = {{"event_code", "AD_CONFIG"},
                           {"add_info", {{"LIFE_AD_USE", "1"}, {"LIFE_COUNT", "5"}, {"CLEAR_AD_USE", "1"}}}};
    std::ofstream(root / "config.json")
        << json{{"prices", {{"LIFE", {{"LIFE_FREE_60", {free}}}}}}, {"events", {adConfig}}}.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    ASSERT_TRUE(server.SetClock(1700000000));
    const Player player = NewGuest(server);
    const auto buyFree = [&] {
        return Game(
            server, player, "ToS_BUY_ITEM",
            {{"product_code", "LIFE_FREE_60"}, {"amount", 1}, {"price", "0"}, {"price_type", "RUBY"}});
    };
    // The heart popup's ad gives a life; the clear ad nothing.
    ASSERT_EQ(Game(server, player, "ToS_PLAY_GAME", {{"mode", "N"}, {"stage_number", 101}}).name,
              "ToC_PLAY_GAME");
    const auto watch = [&](const char* type) {
        const auto start = Game(server, player, "ToS_START_AD", {{"ad_type", type}, {"ad_max_count", 0}});
        return Game(
            server, player, "ToS_END_AD",
            {{"ad_type", type}, {"session_key", start.body["session_key"]}, {"ad_network", "desktop"}});
    };
    const auto heart = watch("heart");
    EXPECT_EQ(heart.body["result"], 1);
    EXPECT_EQ(heart.body["life"]["life"], 5);
    EXPECT_EQ(heart.body["reward_info"][0]["rewards"], (json{{"LIFE", "1"}}));
    const auto clear = watch("stage_clear");
    EXPECT_EQ(clear.body["result"], 1);
    EXPECT_TRUE(clear.body["reward_info"].empty());
    EXPECT_EQ(clear.body["ruby"]["free"], 0);

    // A period is sent as life -1 with its seconds left; a play in it takes no life; a second
    // grant lengthens it.
    const auto first = buyFree();
    ASSERT_EQ(first.body["buy_flag"], 1);
    EXPECT_EQ(first.body["life"]["life"], -1);
    EXPECT_EQ(first.body["life"]["next_time"], 3600);
    const auto play = Game(server, player, "ToS_PLAY_GAME", {{"mode", "N"}, {"stage_number", 101}});
    EXPECT_EQ(play.body["life"]["life"], -1);
    EXPECT_EQ(buyFree().body["life"]["next_time"], 7200);
    server.AdvanceClock(7200);
    EXPECT_EQ(Game(server, player, "ToS_LIFE_TICK").body["life"]["life"], 5) << "the lives were kept";
}

// A continue is charged at the server's own price and adds nothing; its ad gives no rubies.

TEST(DevServerStages, FirstClearsEarnOrangesAndFillThePiggyBank) {
    testsupport::TempFolder root("devserver-piggy");
    const json config = {{"events",
                          {{{"event_code", "PIGGY_BANK"},
                            {"add_info",
                             {{"PREIOD", "2000-01-01 00:00:00~2099-01-01 00:00:00"},
                              {"MAX_STACK_COIN", "12"},
                              {"BUY_STACK_COIN", "6"}}}}}},
                         {"piggy_per_clear", 5}};
    std::ofstream(root / "events.json") << config.dump();
    DevServerProcess server({}, {"--events", (root / "events.json").string()});
    const Player player = NewGuest(server);
    const auto finish = [&](int stage, int star) {
        const auto answer =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", Play(server, player, stage)}, {"score", 100}, {"star", star}});
        EXPECT_EQ(answer.name, "ToC_FINISH_GAME") << answer.body.dump();
        return answer.body;
    };
    const int oranges = Game(server, player, "ToS_EVENT_INFO").body["orange"];
    const struct {
        int stage;
        int star;
        int oranges;
        int piggy;
    } steps[] = {
        {101, 0, 0, 0},    // a failure earns nothing
        {101, 2, 10, 5},   // the first clear
        {101, 3, 10, 5},   // a replay: nothing more
        {102, 1, 20, 10},  // the next head stage
        {103, 1, 30, 12},  // up to the maximum
    };
    for (const auto& step : steps) {
        const json body = finish(step.stage, step.star);
        EXPECT_EQ(body["orange"].get<int>() - oranges, step.oranges) << step.stage << " " << step.star;
        EXPECT_EQ(body["piggy_coin"], step.piggy) << step.stage << " " << step.star;
    }
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["piggy_coin"], 12);

    // Outside its period the bank is neither filled nor reported.
    const json over = {
        {"events",
         {{{"event_code", "PIGGY_BANK"},
           {"add_info", {{"PREIOD", "2000-01-01 00:00:00~2001-01-01 00:00:00"}, {"MAX_STACK_COIN", "12"}}}}}},
        {"clear_oranges", 3}};
    std::ofstream(root / "over.json") << over.dump();
    DevServerProcess closed({}, {"--events", (root / "over.json").string()});
    const Player other = NewGuest(closed);
    const int before = Game(closed, other, "ToS_EVENT_INFO").body["orange"];
    const auto answer = Game(closed, other, "ToS_FINISH_GAME",
                             {{"play_session", Play(closed, other, 101)}, {"score", 100}, {"star", 1}});
    EXPECT_EQ(answer.body["piggy_coin"], 0);
    EXPECT_EQ(answer.body["orange"].get<int>() - before, 3);
}

// The sample configuration: chests on stages 108 and 112, a star box of three weighted boxes,
// the title, heart and clear ads, a star league, a sale and an image notice.
TEST(DevServerConfig, TheSampleEventsPutChestsOn108And112AndFillTheStarBox) {
    // 2023-11-09 01:00:00 UTC from the start, which the sample's league season counts from.
    DevServerProcess server({},
                            {"--events", GAME_SAMPLE_EVENTS, "--clock", std::to_string(1699488000 + 3600)});
    const Player player = NewGuest(server);
    json events = json::object();
    const Answer info = Game(server, player, "ToS_EVENT_INFO");
    for (const json& event : info.body["event_info"])
        events[event["event_code"].get<std::string>()] = event["add_info"];
    ASSERT_TRUE(events.contains("STAGE_CLEAR_REWARDS"));
    std::vector<int> chestStages;
    for (const auto& [key, value] : events["STAGE_CLEAR_REWARDS"].items())
        chestStages.push_back(100 + std::stoi(key.substr(1)));
    std::sort(chestStages.begin(), chestStages.end());
    EXPECT_EQ(chestStages, (std::vector<int>{108, 112}));
    EXPECT_EQ(events["AD_CONFIG"]["START_AD_USE"], "1");
    // The heart and clear ads, a star league and a start-item sale.
    EXPECT_EQ(events["AD_CONFIG"]["LIFE_AD_USE"], "1");
    EXPECT_EQ(events["AD_CONFIG"]["CLEAR_AD_USE"], "1");
    ASSERT_TRUE(events.contains("TOURNAMENT"));
    EXPECT_EQ(events["TOURNAMENT"]["TM_MAX_STAGE"], "15");
    const Answer init = Game(server, player, "ToS_INIT");
    // The sale runs in three-day windows: the one holding the server's day.
    EXPECT_EQ(init.body["price_time"]["START"], "2023-11-07 00:00:00~2023-11-09 23:59:59");
    EXPECT_EQ(init.body["price_data"]["START"]["S_02_RANDOM_FORK"][0]["original_price"], 8);
    // The image notice points at the picture of this server's content folder.
    const json notice = init.body["popups"][0]["add_info"];
    EXPECT_EQ(notice["NOTI_TYPE"], "IMG");
    EXPECT_EQ(notice["IMG_URL"], server.baseUrl() + "/content/notice.png");
    // The review popup waits for stage 106 (never after a new player's first stage); then its
    // store page is this server's too, whatever its port.
    const auto review = [&server, &player]() -> json {
        const Answer login = Game(server, player, "ToS_INIT");
        for (const json& popup : login.body["popups"])
            if (popup.value("type", "") == "REVIEW") return popup;
        return nullptr;
    };
    EXPECT_TRUE(review().is_null());
    ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"head_stage", 106}}));
    const json asked = review();
    ASSERT_FALSE(asked.is_null());
    EXPECT_EQ(asked["add_info"]["URL"], server.baseUrl() + "/content/store.html");
    EXPECT_FALSE(asked.contains("min_head_stage")) << "the configuration's own key stays home";

    // Too few stars: nothing is picked and nothing is used up.
    const auto early = Game(server, player, "ToS_REWARD_STARBOX");
    ASSERT_EQ(early.name, "ToC_REWARD_STARBOX") << early.body.dump();
    EXPECT_EQ(early.body["result"], 0);
    EXPECT_EQ(early.body["star_num"], 0);

    // Three stages of three stars fill the box of nine; the claim picks a box and grants it.
    for (int stage = 101; stage <= 103; ++stage) {
        const auto finish =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", Play(server, player, stage)}, {"score", 9000}, {"star", 3}});
        ASSERT_EQ(finish.name, "ToC_FINISH_GAME") << finish.body.dump();
    }
    const int rubiesBefore = Game(server, player, "ToS_EVENT_INFO").body["ruby"]["free"];
    const auto claim = Game(server, player, "ToS_REWARD_STARBOX");
    ASSERT_EQ(claim.name, "ToC_REWARD_STARBOX");
    const int box = claim.body["result"];
    ASSERT_GE(box, 1);
    ASSERT_LE(box, 3);
    EXPECT_EQ(claim.body["star_num"], 0);
    const int rubies[] = {5, 10, 20};
    EXPECT_EQ(claim.body["ruby"]["free"].get<int>() - rubiesBefore, rubies[box - 1]);
    if (box == 2) {
        EXPECT_EQ(claim.body["item_data"]["B_01_HAMMER"], 1);
    }
    EXPECT_EQ(Game(server, player, "ToS_REWARD_STARBOX").body["result"], 0) << "the box is used up";

    // The title interstitial counts and gives nothing.
    const auto start = Game(server, player, "ToS_START_AD", {{"ad_type", "game_start"}, {"ad_max_count", 0}});
    ASSERT_EQ(start.body["result"], 1);
    const auto end = Game(server, player, "ToS_END_AD",
                          {{"ad_type", "game_start"}, {"session_key", start.body["session_key"]}});
    EXPECT_EQ(end.body["result"], 1);
    EXPECT_TRUE(end.body["reward_info"].empty());
    EXPECT_EQ(end.body["ruby"]["free"], claim.body["ruby"]["free"]);
}

}  // namespace
