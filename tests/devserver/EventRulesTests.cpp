/*
 * Exercises the development server as a running process: a test starts its own DevServerProcess,
 * signs in guests, sends game requests and checks the JSON answers. Control calls (SetClock,
 * AdvanceClock, SetEvent, SetPlayer) put the server into a known state between requests, so dates,
 * waits and balances are exact numbers. Progress lives in the server, so the steps inside a test
 * build on each other and cannot be reordered freely; the decoration table avoids this by taking a
 * new guest for each case. Server input comes from temporary folders, holding either an event
 * configuration or an encoded stage data file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/DataReader.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "tests/devserver/ServerCalls.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using testsupport::DevServerProcess;

TEST(DevServerAds, TheServersConfigurationGatesEverySession) {
    // Declared before the server, so it is destroyed after it and the configuration folder object
    // outlives the process object that was given its path.
    testsupport::TempFolder root("devserver-ads");
    const json adConfig = {{"event_code", "AD_CONFIG"},
                           {"add_info",
                            {{"LOBBY_AD_USE", "1"},
                             {"LOBBY_COUNT", "3"},
                             {"LOBBY_AD_REWARD1", "RUBY:3,RUBY:5"},
                             {"SHOP_AD_USE", "1"},
                             {"SHOP_COUNT", "2"},
                             {"SHOP_AD_REWARD", "B_01_HAMMER:1"},
                             {"LIFE_AD_USE", "true"},
                             {"LIFE_COUNT", "5"}}}};
    // The stream is a temporary, so it is flushed and closed at the end of this statement. Naming
    // it would leave the file open, and possibly incomplete, when the server starts.
    std::ofstream(root / "config.json") << json{{"events", {adConfig}}}.dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    // 1700006400 is 19676 x 86400, an exact UTC midnight. Starting one hour in leaves the few
    // 300-second waits below well inside the same day.
    const std::int64_t dayStart = 1700006400;  // 00:00:00 UTC
    ASSERT_TRUE(server.SetClock(dayStart + 3600));
    const Player player = NewGuest(server);
    // Each start claims a maximum of 99, far above the configured 3 for the lobby and 2 for the
    // shop, so a refusal on count can only come from the server's own configuration.
    const auto start = [&](const char* type) {
        return Game(server, player, "ToS_START_AD",
                    {{"ad_type", type}, {"ad_onoff", 1}, {"ad_max_count", 99}});
    };
    const auto end = [&](const char* type, const json& key) {
        return Game(server, player, "ToS_END_AD",
                    {{"ad_type", type}, {"session_key", key}, {"ad_network", "desktop"}});
    };

    const Answer fresh = Game(server, player, "ToS_EVENT_INFO");
    // All four counters are listed, even "continue", which has no settings here. The counters use
    // the key "lobby" while the requests name the placement "lobby1".
    EXPECT_EQ(fresh.body["ad_counts"], (json{{"heart", 0}, {"lobby", 0}, {"continue", 0}, {"shop", 0}}));
    EXPECT_EQ(fresh.body["ad_next_time"], (json{{"heart", 0}, {"lobby", 0}, {"continue", 0}, {"shop", 0}}));

    // Switched off ("true" is not "1"), never configured, or unknown: refused.
    for (const char* type : {"heart", "continue1", "stage_clear", "nowhere", ""})
        EXPECT_EQ(start(type).body["result"], 0) << type;

    // A key ends only its own placement's session, once.
    const Answer lobby = start("lobby1");
    // Fatal, unlike the checks around it: the session key in this answer is needed by the calls
    // that follow.
    ASSERT_EQ(lobby.body["result"], 1);
    // Opened while the lobby session is still running, so two sessions of different placements
    // exist side by side.
    const Answer shop = start("shop");
    ASSERT_EQ(shop.body["result"], 1);
    // A refused end must not use up a session. The lobby key fails here under "shop", yet both
    // keys are still paid further down.
    EXPECT_EQ(end("shop", lobby.body["session_key"]).body["result"], 0);
    EXPECT_EQ(end("lobby1", "").body["result"], 0);
    const Answer paid = end("lobby1", lobby.body["session_key"]);
    ASSERT_EQ(paid.body["result"], 1);
    EXPECT_EQ(paid.body["count"], 1);
    // The wait of 300 seconds runs from the server's time at the end of the ad, 01:00:00, so the
    // next one may start at 01:05:00.
    EXPECT_EQ(paid.body["next_time"], dayStart + 3600 + 300);
    // The reward "RUBY:3,RUBY:5" adds up to 3 + 5 = 8, credited as free rubies to a guest who had
    // none. The reward list shows the same sum as the string "8".
    EXPECT_EQ(paid.body["ruby"]["free"], 8);
    EXPECT_EQ(paid.body["reward_info"][0]["rewards"], (json{{"RUBY", "8"}})) << "one entry per item";
    EXPECT_EQ(end("lobby1", lobby.body["session_key"]).body["result"], 0) << "used once";
    // The shop session outlived both the wrong key and the lobby payout, so its own key still
    // works.
    const Answer hammer = end("shop", shop.body["session_key"]);
    EXPECT_EQ(hammer.body["item_data"]["B_01_HAMMER"], 1);

    // The wait, then the day's maximum whatever the client sends.
    EXPECT_EQ(start("lobby1").body["result"], 0) << "next time not reached";
    // The refused start above must leave no trace: the count is still 1 and the next time has not
    // moved.
    const Answer waiting = Game(server, player, "ToS_EVENT_INFO");
    EXPECT_EQ(waiting.body["ad_counts"]["lobby"], 1);
    EXPECT_EQ(waiting.body["ad_next_time"]["lobby"], dayStart + 3600 + 300);
    // The clock goes to 01:05:00 and then 01:10:00. The first is exactly the promised next time,
    // so a start at that very second is accepted.
    for (int watched = 2; watched <= 3; ++watched) {
        ASSERT_TRUE(server.AdvanceClock(300));
        const Answer again = start("lobby1");
        ASSERT_EQ(again.body["result"], 1) << watched;
        EXPECT_EQ(end("lobby1", again.body["session_key"]).body["count"], watched);
    }
    // At 01:15:00 the wait is over again, so this refusal can only be the limit of LOBBY_COUNT, 3.
    ASSERT_TRUE(server.AdvanceClock(300));
    EXPECT_EQ(start("lobby1").body["result"], 0) << "the fourth of a day";

    // The next UTC day starts the counts again.
    ASSERT_TRUE(server.SetClock(dayStart + 86400));
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["ad_counts"]["lobby"], 0);
    EXPECT_EQ(start("lobby1").body["result"], 1);
}

// A bought piggy bank pays its rubies (and when full its extra reward) once, from its buy
// threshold on, and then stays listed to that player with its period ended.

// A content folder whose stage data file holds these decoration rows (under the packaged key).
class DecorationContent {
public:
    DecorationContent() : folder_("devserver-deco") {
        // Takes id, layer, purchase type, price and opening stage, in that order. In the cases
        // below type 1 is paid in oranges and type 0 in rubies, while types 2 and 3 are not sold
        // through the equip request.
        const auto row = [](std::string id, int layer, int type, int price, int openStage) {
            DecorationTableData data;
            data.decoId = std::move(id);
            data.layer = layer;
            // Uses data.decoId because id has already been moved from; "bus_a" gives "file_bus_a".
            data.fileName = "file_" + data.decoId;
            data.purchaseType = type;
            data.purchaseCount = price;
            data.openStage = openStage;
            return data;
        };
        // Order matters inside a layer: bus_a and tree_a come first in layers 0 and 1, and those
        // are the rows a new player is expected to wear.
        const std::vector<DecorationTableData> rows = {
            row("bus_a", 0, 1, 30, 0),  row("bus_b", 0, 1, 300, 0), row("tree_a", 1, 0, 5, 0),
            row("tree_b", 1, 0, 10, 0), row("well", 2, 1, 50, 4),   row("package", 3, 2, 1, 0),
            row("hidden", 3, 3, 0, 0),
        };
        // The file is built from the inside out: the decoration section goes into body, body is
        // wrapped as a variable record in plain, and only plain is encoded.
        DataReader body;
        VariableManager::WriteVariableData(body, {VariableManager::MakeDecoDataSection(rows)});
        DataReader plain;
        StageDataManager::WriteVariableRecord(plain, body.GetBuffer());
        engine::io::Settings settings;
        EXPECT_TRUE(settings.Load(std::filesystem::path(GAME_ASSETS_DIR) / "settings.json"));
        const auto file = StageDataManager::EncodeFile(plain.GetBuffer(), 2, settings.GetString("stageKey"),
                                                       settings.GetString("stageIv"));
        // A constructor cannot use the fatal ASSERT macros, since they return a value-less result
        // from the function. The code runs on after a failure, which is why the write below takes
        // value_or("") instead of dereferencing the result.
        EXPECT_TRUE(file);
        // The stage file sits in a subfolder, which has to exist before the write.
        std::filesystem::create_directories(folder_ / "MapFile");
        EXPECT_TRUE(engine::io::WriteFileAtomic(folder_ / "MapFile" / "stage.kwp", file.value_or("")));
    }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    testsupport::TempFolder folder_;
};

// Returns the worn rows of plate "g0", one entry per layer with "" for an empty one. A missing
// "g0" gives an empty list, which differs from a plate of nine empty slots.
std::vector<std::string> Plate(const Answer& deco) {
    return deco.body["equip"].value("g0", std::vector<std::string>{});
}

TEST(DevServerDecoration, NewPlayersWearTheFirstRowsAndTheLobbyRequestEndsTheTutorial) {
    const DecorationContent content;
    DevServerProcess server(content.Path());
    const Player player = NewGuest(server);
    // The default of -1 keeps a missing flag apart from a real 0, so the checks for 0 also prove
    // that the flag was sent.
    const auto tutorial = [&] { return Game(server, player, "ToS_EVENT_INFO").body.value("deco_tuto", -1); };

    const auto login = Game(server, player, "ToS_GET_DECO", {{"init", 1}});
    ASSERT_EQ(login.name, "ToC_GET_DECO") << server.logText();
    EXPECT_EQ(login.body["hold"], json({"bus_a", "tree_a"}));
    // The position is the layer: bus_a of layer 0 is in slot 0 and tree_a of layer 1 in slot 1.
    // The seven other slots are sent as empty strings.
    EXPECT_EQ(Plate(login), std::vector<std::string>({"bus_a", "tree_a", "", "", "", "", "", "", ""}));
    EXPECT_EQ(tutorial(), 0) << "the login's request does not end it";
    // Only the "init" value differs from the login's request, so that field alone decides whether
    // the tutorial ends.
    EXPECT_EQ(Game(server, player, "ToS_GET_DECO", {{"init", 0}}).name, "ToC_GET_DECO");
    EXPECT_EQ(tutorial(), 1);

    // The test control sets the held set (what is no longer held comes off) and the flag.
    EXPECT_FALSE(server.SetPlayer({{"user_id", player.userId}, {"hold", {"bus_a", 3}}}));
    EXPECT_FALSE(server.SetPlayer({{"user_id", player.userId}, {"deco_tuto", 2}}));
    ASSERT_TRUE(
        server.SetPlayer({{"user_id", player.userId}, {"hold", {"tree_a", "well"}}, {"deco_tuto", 0}}));
    EXPECT_EQ(tutorial(), 0);
    const auto edited = Game(server, player, "ToS_GET_DECO", {{"init", 1}});
    EXPECT_EQ(edited.body["hold"], json({"tree_a", "well"}));
    // bus_a is no longer held, so slot 0 empties. The well is now held but slot 2 stays empty:
    // holding a row does not put it on.
    EXPECT_EQ(Plate(edited), std::vector<std::string>({"", "tree_a", "", "", "", "", "", "", ""}));

    // Without a readable stage data file there is nothing to wear or buy, and no failure.
    DevServerProcess bare;
    const Player plain = NewGuest(bare);
    const auto none = Game(bare, plain, "ToS_GET_DECO", {{"init", 1}});
    EXPECT_EQ(none.body["hold"], json::array());
    EXPECT_EQ(Plate(none), std::vector<std::string>(9, ""));
    EXPECT_EQ(Game(bare, plain, "ToS_EQUIP_DECO", {{"deco_id", "bus_a"}, {"group_id", 0}}).body["result"],
              "0");
}

TEST(DevServerDecoration, EquipWearsHeldRowsAndBuysOthersFromTheCatalogueOnly) {
    const DecorationContent content;
    DevServerProcess server(content.Path());
    const struct {
        // Names the case in failure messages, since all cases share the same checks.
        const char* what;
        json wallet;  // /dev/player fields before the request
        json packet;
        // The result is compared as a string. "1" means worn, "0" an unknown row or plate, "2" a
        // purchase type that is not sold here, "3" a stage not reached yet and "4" too small a
        // balance.
        const char* result;
        int orange, ruby, freeRuby;  // the balance after
        // Lists only the leading slots; the loop pads it to nine before comparing.
        std::vector<std::string> plate;
    } cases[] = {
        {"unknown id", {}, {{"deco_id", "nope"}, {"group_id", 0}}, "0", 0, 0, 0, {"bus_a", "tree_a"}},
        {"another plate", {}, {{"deco_id", "bus_a"}, {"group_id", 1}}, "0", 0, 0, 0, {"bus_a", "tree_a"}},
        {"held", {}, {{"deco_id", "tree_a"}, {"group_id", 0}}, "1", 0, 0, 0, {"bus_a", "tree_a"}},
        {"299 oranges",
         {{"orange", 299}},
         {{"deco_id", "bus_b"}, {"group_id", 0}},
         "4",
         299,
         0,
         0,
         {"bus_a", "tree_a"}},
        // The request's price and layer are not the server's.
        {"300 oranges",
         {{"orange", 300}},
         {{"deco_id", "bus_b"}, {"group_id", 0}, {"price", 0}, {"layer", 5}},
         "1",
         0,
         0,
         0,
         {"bus_b", "tree_a"}},
        {"rubies, free first",
         {{"ruby", 10}, {"free_ruby", 4}},
         {{"deco_id", "tree_b"}, {"group_id", 0}},
         "1",
         0,
         4,
         0,
         {"bus_a", "tree_b"}},
        {"locked",
         {{"orange", 500}},
         {{"deco_id", "well"}, {"group_id", 0}},
         "3",
         500,
         0,
         0,
         {"bus_a", "tree_a"}},
        {"unlocked",
         {{"orange", 500}, {"stages", {{"103", 3}}}},
         {{"deco_id", "well"}, {"group_id", 0}},
         "1",
         450,
         0,
         0,
         {"bus_a", "tree_a", "well"}},
        {"package",
         {{"orange", 500}, {"ruby", 500}},
         {{"deco_id", "package"}, {"group_id", 0}},
         "2",
         500,
         500,
         0,
         {"bus_a", "tree_a"}},
        {"first of type 3",
         {{"orange", 500}, {"ruby", 500}},
         {{"deco_id", "hidden"}, {"group_id", 0}},
         "2",
         500,
         500,
         0,
         {"bus_a", "tree_a"}},
    };
    for (const auto& test : cases) {
        // A new guest for each case, so that neither balances nor purchases carry over to the next
        // one.
        const Player player = NewGuest(server);
        json wallet = test.wallet;
        // Cases without a wallet hold a null value here, which becomes an object on this first
        // assignment. SetPlayer then receives just the user id.
        wallet["user_id"] = player.userId;
        ASSERT_TRUE(server.SetPlayer(wallet)) << test.what;
        const auto reply = Game(server, player, "ToS_EQUIP_DECO", test.packet);
        ASSERT_EQ(reply.name, "ToC_EQUIP_DECO") << test.what << " " << reply.body.dump();
        EXPECT_EQ(reply.body["result"], test.result) << test.what;
        // A refusal must leave the balance alone. The well costs 50 and opens at stage 4: with 500
        // oranges it stays at 500 while locked, and drops to 450 once stage 103 is cleared.
        EXPECT_EQ(reply.body["orange"], test.orange) << test.what;
        // "ruby" is the total and "free" the free part of it. With 10 paid and 4 free rubies,
        // tree_b's price of 10 takes the 4 free ones and 6 paid, leaving a total of 4 with 0 free.
        EXPECT_EQ(reply.body["ruby"]["ruby"], test.ruby + test.freeRuby) << test.what;
        EXPECT_EQ(reply.body["ruby"]["free"], test.freeRuby) << test.what;
        std::vector<std::string> plate = test.plate;
        plate.resize(9);
        // Asked for separately, so the plate is checked as the server stored it and not only as
        // the equip answer implies.
        const auto deco = Game(server, player, "ToS_GET_DECO", {{"init", 1}});
        EXPECT_EQ(Plate(deco), plate) << test.what;
        const std::string id = test.packet["deco_id"];
        const auto held = deco.body["hold"].get<std::vector<std::string>>();
        // The count is compared with a bool, so a held row must appear exactly once; wearing
        // tree_a again may not add a second copy. bus_a is excepted because new players hold it
        // even when the request is refused.
        EXPECT_EQ(std::count(held.begin(), held.end(), id), std::string(test.result) == "1" || id == "bus_a")
            << test.what << ": held only once bought";
    }
}

// A sample period written "rolling 7d" is the seven-day window holding the server's time, and
// moves on with it: the sample events run with days left, as a live game's (they used to end ten
// years out, "3655d").
TEST(DevServerEvents, ARollingPeriodIsTheWindowHoldingTheServersTime) {
    testsupport::TempFolder root("devserver-rolling");
    std::ofstream(root / "config.json")
        << json{{"events", {{{"event_code", "STAR_REWARDS"}, {"add_info", {{"PREIOD", "rolling 7d"}}}}}}}
               .dump();
    DevServerProcess server({}, {"--events", (root / "config.json").string()});
    const std::int64_t weekStart = 1699488000;  // 2023-11-09 00:00:00 UTC, day 19670 = 7 x 2810
    const auto period = [&](const Player& player) {
        const auto info = Game(server, player, "ToS_EVENT_INFO");
        // An event without a period gives "", and an absent event gives "not sent", so a failure
        // shows which of the two happened.
        for (const auto& event : info.body["event_info"])
            if (event["event_code"] == "STAR_REWARDS") return event["add_info"].value("PREIOD", "");
        return std::string("not sent");
    };
    // Three days into the window, to show that it starts on a fixed seven-day boundary and not on
    // the current day. The end is the last second of the seventh day.
    ASSERT_TRUE(server.SetClock(weekStart + 3 * 86400));
    EXPECT_EQ(period(NewGuest(server)), "2023-11-09 00:00:00~2023-11-15 23:59:59");
    // A week on (a new session: the last one has expired).
    ASSERT_TRUE(server.SetClock(weekStart + 7 * 86400 + 60));
    const Player player = NewGuest(server);
    EXPECT_EQ(period(player), "2023-11-16 00:00:00~2023-11-22 23:59:59");
    // A test control that sets the event's own period keeps it.
    ASSERT_TRUE(server.SetEvent(
        {{"code", "STAR_REWARDS"}, {"add_info", {{"PREIOD", "2023-11-01 00:00:00~2023-12-01 00:00:00"}}}}));
    EXPECT_EQ(period(player), "2023-11-01 00:00:00~2023-12-01 00:00:00");
}

TEST(DevServerEvents, TimedEventsRunOnTheServerClockTheRunRewardsOnceAndTheCrownFollowsTheHeadStage) {
    DevServerProcess server;
    ASSERT_TRUE(server.SetClock(1700000000));  // 2023-11-14 22:13:20 UTC
    // Covers the clock's 22:13:20 and ends at the next midnight, so the jump of 7000 seconds near
    // the end of the test, to 00:10:00, leaves it behind.
    const std::string running = "2023-11-14 00:00:00~2023-11-15 00:00:00";
    json run = {{"PREIOD", running}, {"REWARD", "RUBY:10,B_01_HAMMER:2"}};
    for (int slot = 1; slot <= 5; ++slot)
        run["STAGE" + std::to_string(slot)] = std::to_string(100000 + slot);
    ASSERT_TRUE(server.SetEvent({{"code", "EVENT_STAGE"}, {"add_info", run}}));
    // This period ended one second before the server's time and the next one begins one second
    // after it, so both edges are tested and neither event may be listed yet.
    ASSERT_TRUE(server.SetEvent(
        {{"code", "STAR_REWARDS"}, {"add_info", {{"PREIOD", "2023-11-01 00:00:00~2023-11-14 22:13:19"}}}}));
    ASSERT_TRUE(server.SetEvent(
        {{"code", "EVT_SKIN"}, {"add_info", {{"PREIOD", "2023-11-14 22:13:21~2099-01-01 00:00:00"}}}}));
    ASSERT_TRUE(server.SetEvent({{"code", "THREE_SUPPORT"}, {"add_info", {{"PREIOD", running}}}}));
    // Settings are strings, so a numeric stage is refused; so is an event without a code on the
    // next line.
    EXPECT_FALSE(server.SetEvent({{"code", "EVENT_STAGE"}, {"add_info", {{"STAGE1", 100001}}}}));
    EXPECT_FALSE(server.SetEvent({{"add_info", json::object()}}));

    Player player = NewGuest(server);
    // Returns the codes in the order the server sends them, and the comparisons depend on that
    // order.
    const auto codes = [&] {
        std::vector<std::string> sent;
        const auto info = Game(server, player, "ToS_EVENT_INFO");
        for (const auto& event : info.body["event_info"])
            sent.push_back(event["event_code"]);
        return sent;
    };
    EXPECT_EQ(codes(), std::vector<std::string>({"EVENT_STAGE", "THREE_SUPPORT"}));

    const auto start = [&](int stage, const char* mode = "E") {
        return Game(server, player, "ToS_PLAY_GAME",
                    {{"mode", mode}, {"stage_number", stage}, {"start_items", json::array()}});
    };
    EXPECT_EQ(ErrorCode(start(100006)), "200000") << "not listed by the run";
    // The event run's stages are played in mode "E", and mode "E" names only them.
    EXPECT_EQ(ErrorCode(start(100001, "N")), "100017") << "an event stage as a map stage";
    EXPECT_EQ(ErrorCode(start(100001, "")), "100017");
    EXPECT_EQ(ErrorCode(start(101, "E")), "100017") << "a map stage as an event stage";
    // Plays one stage from start to finish. Lives are set back to 5 before each attempt, so the
    // many plays below, failures included, cannot run out of them.
    const auto finish = [&](int stage, int star) {
        EXPECT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"life", 5}}));
        const auto answer =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", Play(server, player, stage)}, {"score", 100}, {"star", star}});
        EXPECT_EQ(answer.name, "ToC_FINISH_GAME") << answer.body.dump();
        return answer.body;
    };
    // A repeated clear counts once, a failure empties the attempt.
    for (const auto& [stage, star] : std::vector<std::pair<int, int>>{
             {100001, 3}, {100002, 3}, {100002, 2}, {100003, 3}, {100004, 3}, {100005, 0}}) {
        // Stages 1, 2, 2, 3 and 4 make five clears but only four distinct ones. If the repeat
        // counted, the reward would already be paid at 100004.
        EXPECT_EQ(finish(stage, star)["ruby"]["free"], 0) << stage;
    }
    json last;
    // After the failure all five stages are needed again. One star is enough for a clear, and the
    // last of them pays the 10 rubies and 2 hammers.
    for (int stage = 100001; stage <= 100005; ++stage)
        last = finish(stage, 1);
    EXPECT_EQ(last["ruby"]["free"], 10) << "the fifth distinct clear";
    EXPECT_EQ(last["item_data"]["B_01_HAMMER"], 2);
    EXPECT_EQ(last["options"]["event_reward"], "1");
    // A second complete round in the same run pays nothing: the rubies stay at 10 and the reward
    // option is absent.
    for (int stage = 100001; stage <= 100005; ++stage)
        last = finish(stage, 3);
    EXPECT_EQ(last["ruby"]["free"], 10) << "once per run";
    EXPECT_FALSE(last["options"].contains("event_reward"));

    // The crown: a head-stage clear raises it (to 3), a failed head stage takes it to 0.
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["three_support"], 0);
    for (const auto& [stage, star, level] : std::vector<std::tuple<int, int, int>>{{101, 3, 1},
                                                                                   {102, 1, 2},
                                                                                   {103, 0, 0},
                                                                                   {103, 2, 1},
                                                                                   {104, 1, 2},
                                                                                   {105, 3, 3},
                                                                                   {106, 3, 3},
                                                                                   {101, 3, 3}}) {
        // Traced: 101 and 102 raise it to 2, failing 103 drops it to 0, then 103, 104 and 105
        // bring it to 3. Clearing 106 shows the cap, and replaying 101, no longer the head stage,
        // changes nothing.
        EXPECT_EQ(finish(stage, star)["three_support"], level) << stage;
    }
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["three_support"], 3);

    // Over: the run is no longer sent, and its stages no longer start.
    ASSERT_TRUE(server.AdvanceClock(7000));
    // The clock has also passed the start of EVT_SKIN, so that event now appears as the others
    // disappear.
    EXPECT_EQ(codes(), std::vector<std::string>{"EVT_SKIN"});
    // A run that is over gives the same error as a stage the run never listed.
    EXPECT_EQ(ErrorCode(start(100001)), "200000");
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["three_support"], 0)
        << "the crown counts while it runs";
}

TEST(DevServerEvents, StarsFillTheBoxOnlyWhileItsEventRunsAndTheCrownWaitsForItsMinimumStage) {
    DevServerProcess server;
    ASSERT_TRUE(server.SetClock(1700000000));  // 2023-11-14 22:13:20 UTC
    const std::string running = "2023-11-14 00:00:00~2023-11-15 00:00:00";
    ASSERT_TRUE(server.SetEvent(
        {{"code", "STAR_REWARDS"},
         {"add_info",
          {{"PREIOD", running}, {"REQ_STAR", "9"}, {"PROB_ON_0", "1"}, {"REWARD_ON_0", "RUBY:5"}}}}));
    ASSERT_TRUE(server.SetEvent(
        {{"code", "THREE_SUPPORT"}, {"add_info", {{"PREIOD", running}, {"MIN_STAGE", "3"}}}}));
    Player player = NewGuest(server);
    const auto finish = [&](int stage, int star) {
        EXPECT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"life", 5}}));
        const auto answer =
            Game(server, player, "ToS_FINISH_GAME",
                 {{"play_session", Play(server, player, stage)}, {"score", 100}, {"star", star}});
        EXPECT_EQ(answer.name, "ToC_FINISH_GAME") << answer.body.dump();
        return answer.body;
    };
    // Stages 101 and 102 come before "MIN_STAGE" 3: no crown yet; from 103 on it rises.
    for (const auto& [stage, level, stars] :
         std::vector<std::tuple<int, int, int>>{{101, 0, 3}, {102, 0, 6}, {103, 1, 9}, {104, 2, 12}}) {
        // Three stars per clear give 3, 6, 9 and 12. The box goes on filling beyond the 9 of
        // "REQ_STAR", and stars count from 101 on although the crown does not.
        const json body = finish(stage, 3);
        EXPECT_EQ(body["three_support"], level) << stage;
        EXPECT_EQ(body["star_num"], stars) << stage;
    }
    // The event information must report the same total as the last finished game.
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["star_box_num"], 12);
    // The stars of an event stage stay out of the box.
    json run = {{"PREIOD", running}};
    // Fills the settings STAGE1 to STAGE5 with 100001 to 100005.
    for (int slot = 1; slot <= 5; ++slot)
        run["STAGE" + std::to_string(slot)] = std::to_string(100000 + slot);
    ASSERT_TRUE(server.SetEvent({{"code", "EVENT_STAGE"}, {"add_info", run}}));
    EXPECT_EQ(finish(100001, 3)["star_num"], 12);
    EXPECT_EQ(finish(100002, 2)["star_num"], 12);
    // One star on a map stage takes the box from 12 to 13, which proves that the two event clears
    // before it did not simply stop the counting.
    EXPECT_EQ(finish(105, 1)["star_num"], 13) << "a map stage's star still counts";
    EXPECT_EQ(Game(server, player, "ToS_EVENT_INFO").body["star_box_num"], 13);
    // Once the star box's period is over, new stars no longer go into it.
    ASSERT_TRUE(server.AdvanceClock(7000));
    // At 00:10:00 the period is over. The three stars are not added, but the answer still reports
    // the 13 collected before.
    EXPECT_EQ(finish(106, 3)["star_num"], 13);
}

}  // namespace
