#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StateTool.h"
#include "engine/scene/World.h"
#include "tests/support/GameRun.h"
#include "tests/support/StoreReader.h"

// The player's road, end to end and headless: a fresh device against the development server,
// driven by the auto-play bot and scripted presses, with the client started again on the same
// device along the way. At the end the client's state and the server's store must agree.

namespace {

using nlohmann::json;
using testsupport::GameRun;
using testsupport::StoreReader;
using testsupport::Story;

class RoadTest : public testsupport::GameRunTest {
protected:
    // The single-stage runs play stages out of the map's order.
    RoadTest() : GameRunTest("road", {"--events", GAME_EVENTS_FILE, "--open-stages"}) {}

    // The client's state as the device keeps it after a run.
    static json ClientState() {
        engine::World world;
        return StateTool::DumpState();
    }

    std::filesystem::path store() const { return server->dataFolder() / "game.db"; }

    // A first start of the device that only logs in: the new player's id in the store.
    std::string Register() {
        const GameRun login = Play({"--login"});
        EXPECT_EQ(login.code, 0) << Story(login);
        const std::vector<json> users = StoreReader(store()).Rows("SELECT user_id FROM users");
        return users.size() == 1 ? users[0]["user_id"].get<std::string>() : std::string();
    }
    json User(const std::string& userId) const {
        const std::vector<json> users =
            StoreReader(store()).Rows("SELECT * FROM users WHERE user_id = ?", userId);
        return users.empty() ? json::object() : users[0];
    }
    // The store's count of an item code for the player (0 without a row).
    int Item(const std::string& userId, const std::string& code) const {
        for (const json& row :
             StoreReader(store()).Rows("SELECT code, count FROM items WHERE user_id = ?", userId))
            if (row["code"] == code) return row["count"].get<int>();
        return 0;
    }

    // The end of a road: the client's state after its last run and the server's store agree on
    // the player's stage progress, stars, rubies, oranges, items, lives and decorations.
    void ExpectTheClientAgreesWithTheStore(const json& state, const std::string& userId) const {
        const StoreReader reader(store());
        const json user = User(userId);
        ASSERT_FALSE(user.empty()) << userId;
        const json& player = state["PlayerData"];
        EXPECT_EQ(player["userId"], user["user_id"]);
        EXPECT_EQ(player["headStage"], user["head_stage"]);
        EXPECT_EQ(player["rubyAmount"], user["ruby"].get<int>() + user["free_ruby"].get<int>());
        EXPECT_EQ(player["rubyFreeAmount"], user["free_ruby"]);
        EXPECT_EQ(player["orange"], user["orange"]);
        // While unlimited lives run the server sends no count, so the client keeps its last one.
        const std::vector<json> lifeFree =
            reader.Rows("SELECT until FROM life_free WHERE user_id = ?", userId);
        if (player["IsLifeFree"] == true)
            EXPECT_EQ(lifeFree.size(), 1u) << "the unlimited lives are the server's";
        else
            EXPECT_EQ(player["lifeCount"], user["lives"]);
        json items = json::object();
        for (const json& row : reader.Rows("SELECT code, count FROM items WHERE user_id = ?", userId))
            if (row["count"] != 0) items[row["code"].get<std::string>()] = row["count"];
        json clientItems = json::object();
        for (const auto& [code, count] : player["itemDic"].items())
            if (count != 0) clientItems[code] = count;
        EXPECT_EQ(clientItems, items);

        const json& progress = state["StageProcessData"];
        EXPECT_EQ(progress["GetMyStarSum"], user["star_sum"]);
        // The map's stages ("s101") are the client's stage records; an event stage's result
        // ("e100001") stays on the server and is no map record.
        for (const json& row : reader.Rows("SELECT * FROM stages WHERE user_id = ?", userId)) {
            const std::string key = row["stage_key"];
            const std::string number = key.substr(1);
            const json record = progress["_stageProcessDic"].value(number, json::object());
            if (key[0] != 's') {
                EXPECT_EQ(record.value("star", 0), 0) << key;
                continue;
            }
            EXPECT_EQ(record.value("star", 0), row["star"]) << number;
            EXPECT_EQ(record.value("score", 0), row["score"]) << number;
        }

        json held = json::array();
        for (const json& row :
             reader.Rows("SELECT deco_id FROM decorations WHERE user_id = ? ORDER BY deco_id", userId))
            held.push_back(row["deco_id"]);
        const json& decorations = state["DecorationData"];
        EXPECT_EQ(decorations["_dicHoldDeco"], held);
        for (const json& row : reader.Rows("SELECT * FROM deco_equip WHERE user_id = ?", userId)) {
            const json& layers = decorations["_dicPlateDeco"].value(
                "g" + std::to_string(row["group_id"].get<int>()), json::array());
            const size_t layer = row["layer"].get<size_t>();
            ASSERT_LT(layer, layers.size()) << row.dump();
            EXPECT_EQ(layers[layer], row["deco_id"]) << row.dump();
        }
    }

    // A later lobby start of the device (its login popups closed), whose client state is the
    // one the road ends with.
    json LobbyState() {
        const GameRun lobby = Play({"--scene", "Lobby", "--login", "--touches", kCloseLoginPopups});
        EXPECT_EQ(lobby.code, 0) << Story(lobby);
        return ClientState();
    }

    // Every lobby login shows the image notice first (the review popup waits for stage 106, the star
    // league's announcement came with the first login).
    static constexpr const char* kCloseLoginPopups = "press ImagePopup/btn/btnClose";
};

// Taps that win stage 101 on the packaged settings' seed, the tutorial's cell first.
constexpr const char* kWinFirstStage = "4,0;1,5;5,5;6,2";

// Taps over every cell of the 9 x 9 board in turn, four times: more than stage 103's moves.
std::string EveryCellFourTimes() {
    std::string taps;
    for (int round = 0; round < 4; ++round)
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 9; ++column)
                taps += (taps.empty() ? "" : ";") + std::to_string(row) + "," + std::to_string(column);
    return taps;
}

TEST_F(RoadTest, AFreshPlayerPlaysOnAfterARestartAndTheClientAgreesWithTheServer) {
    // First start: consent, terms, guest login, the first stage, back to the lobby, the next.
    const GameRun first =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "2"});
    ASSERT_EQ(first.code, 0) << first.out << Story(first);
    const std::vector<json> firstFinishes = first.Printed("finish");
    ASSERT_EQ(firstFinishes.size(), 2u) << first.out;
    EXPECT_EQ(firstFinishes[0]["stage"], 101);

    // Started again on the same device: the saved login, the lobby, one more stage.
    const GameRun second = Play({"--press", "btnPlay", "--autoplay", "--autoplay-stages", "1"});
    ASSERT_EQ(second.code, 0) << second.out << Story(second);
    ASSERT_EQ(second.Printed("finish").size(), 1u) << second.out;
    const json state = ClientState();

    const StoreReader reader(store());
    const std::vector<json> users = reader.Rows("SELECT * FROM users");
    ASSERT_EQ(users.size(), 1u) << "the restart logged in as the same player";
    const json& user = users[0];

    const std::vector<json> stages = reader.Rows("SELECT * FROM stages WHERE user_id = ?", user["user_id"]);
    ASSERT_EQ(stages.size(), 3u) << "three stages played over the two starts";
    EXPECT_EQ(state["StageProcessData"]["_stageProcessDic"].size(), stages.size());
    // The client's state at the end of the road and the server's store agree.
    ExpectTheClientAgreesWithTheStore(state, user["user_id"]);
}

TEST_F(RoadTest, AMailAcceptedAndTheNextDaysAttendanceRewardReachTheStoreAndTheClient) {
    // First start, straight to the lobby: the login counts the first day of attendance.
    const GameRun first = Play({"--scene", "Lobby", "--login", "--touches", "press ImagePopup/btn/btnClose"});
    ASSERT_EQ(first.code, 0) << first.out << Story(first);
    const StoreReader reader(store());
    ASSERT_EQ(reader.Rows("SELECT user_id FROM users").size(), 1u);
    const int rubiesBefore = reader.Rows("SELECT free_ruby FROM users")[0]["free_ruby"].get<int>();

    // A gift in the mailbox a minute later: the newest mail, the list's first row, opened and
    // received; the reward view shows once the server has answered.
    ASSERT_TRUE(server->AdvanceClock(60));
    ASSERT_TRUE(server->AddMail({{"mail_type", "ITEM"}, {"title", "road gift"}, {"rewards", {{"RUBY", 7}}}}));
    const GameRun second = Play({"--scene", "Lobby", "--login", "--touches",
                                 "press ImagePopup/btn/btnClose;press btnMail;"
                                 "press grid/0/btnAction;press MailItemPopup/anchorBtn/btnReceive;"
                                 "press RewardPopup/btnOk"});
    ASSERT_EQ(second.code, 0) << second.out << Story(second);
    EXPECT_TRUE(second.Traced("net.reply", {{"cmd", "ToS_ACCEPT_MAIL"}})) << Story(second);
    EXPECT_TRUE(reader.Rows("SELECT * FROM mails WHERE title = 'road gift'").empty()) << "the gift was taken";
    json user = reader.Rows("SELECT * FROM users")[0];
    EXPECT_EQ(user["free_ruby"], rubiesBefore + 7);
    json player = ClientState()["PlayerData"];
    EXPECT_EQ(player["rubyAmount"], user["ruby"].get<int>() + user["free_ruby"].get<int>());
    EXPECT_EQ(player["rubyFreeAmount"], user["free_ruby"]);

    // The next server day: the calendar shows after the notices (the day's reward shows over it
    // for a while, then it closes). Day 2 of the sample calendar is one hammer.
    ASSERT_TRUE(server->AdvanceClock(24 * 3600));
    const GameRun third = Play({"--scene", "Lobby", "--login", "--touches",
                                "press ImagePopup/btn/btnClose;wait 200;"
                                "press AttandancePopup/btnClose"});
    ASSERT_EQ(third.code, 0) << third.out << Story(third);
    EXPECT_TRUE(third.Traced("ui.popup", {{"type", "ATTENDANCE"}})) << Story(third);
    const std::vector<json> attendance = reader.Rows("SELECT day FROM attendance");
    ASSERT_EQ(attendance.size(), 1u);
    EXPECT_EQ(attendance[0]["day"], 2);
    user = reader.Rows("SELECT * FROM users")[0];
    const std::vector<json> hammers =
        reader.Rows("SELECT count FROM items WHERE user_id = ? AND code = 'B_01_HAMMER'", user["user_id"]);
    ASSERT_EQ(hammers.size(), 1u);
    EXPECT_EQ(hammers[0]["count"], 1);
    player = ClientState()["PlayerData"];
    EXPECT_EQ(player["itemDic"].value("B_01_HAMMER", 0), 1);
    EXPECT_EQ(player["rubyFreeAmount"], user["free_ruby"]);
    ExpectTheClientAgreesWithTheStore(ClientState(), user["user_id"]);
}

TEST_F(RoadTest, ARubyPackBoughtInTheLobbyThroughTheStoreReachesTheStoreAndTheClient) {
    // A first login's popups (the notice, the day's attendance, the star league's announcement)
    // closed, from the lobby's ruby button: the shop, the second pack's buy, the store stand-in's
    // purchase and the server's payment. `idle` waits for the server's answers.
    const GameRun run =
        Play({"--scene", "Lobby", "--login", "--touches",
              "press ImagePopup/btn/btnClose;wait 200;"
              "press AttandancePopup/btnClose;press StarLeaguePopup/btnClose;press btnRubyPlus;idle;wait 30;"
              // The ruby packs come after the package rows: a drag brings them into the window.
              "drag 574,460,574,1240,40;wait 60;"
              "press Table/1/contents/btnBuy;idle;wait 100;idle;wait 100"});
    ASSERT_EQ(run.code, 0) << run.out << Story(run);
    EXPECT_TRUE(run.Traced("net.reply", {{"cmd", "ToS_PAYMENT"}})) << Story(run);
    EXPECT_TRUE(run.Traced("ui.popup", {{"title", "Purchase complete"}})) << Story(run);

    const StoreReader reader(store());
    const json user = reader.Rows("SELECT * FROM users")[0];
    const std::vector<json> orders =
        reader.Rows("SELECT * FROM store_orders WHERE user_id = ?", user["user_id"]);
    ASSERT_EQ(orders.size(), 1u) << "one order for one purchase";
    EXPECT_EQ(orders[0]["product_code"], "RUBY02");
    EXPECT_EQ(user["ruby"], 55);
    const json player = ClientState()["PlayerData"];
    EXPECT_EQ(player["rubyAmount"], user["ruby"].get<int>() + user["free_ruby"].get<int>());
    EXPECT_EQ(player["rubyFreeAmount"], user["free_ruby"]);
    ExpectTheClientAgreesWithTheStore(ClientState(), user["user_id"]);
}

TEST_F(RoadTest, AStageFailedIsContinuedWithRubiesAndTheStoreChargesThem) {
    const GameRun login = Play({"--login"});
    ASSERT_EQ(login.code, 0) << login.out << Story(login);
    const StoreReader reader(store());
    const std::string userId = reader.Rows("SELECT user_id FROM users")[0]["user_id"];
    ASSERT_TRUE(server->SetPlayer({{"user_id", userId}, {"ruby", 100}}));
    const auto rubies = [&] {
        const json user = reader.Rows("SELECT ruby, free_ruby FROM users")[0];
        return user["ruby"].get<int>() + user["free_ruby"].get<int>();
    };
    const int before = rubies();

    // Stage 103 played by taps over every cell in turn: its moves run out before its goal, the
    // continue offer is bought, and the stage ends.
    const GameRun play = Play({"--test-stage", "103", "--login", "--continue", "buy", "--tutorial", "skip",
                               "--taps", EveryCellFourTimes()});
    ASSERT_EQ(play.code, 0) << play.out << Story(play);
    const std::vector<json> results = play.Printed("result");
    ASSERT_FALSE(results.empty()) << play.out;
    const json& result = results.back();
    ASSERT_TRUE(result.is_object()) << play.out;
    ASSERT_EQ(result["continues"].size(), 1u) << result.dump();
    const json& offer = result["continues"][0];
    EXPECT_EQ(offer["answer"], "buy");
    EXPECT_EQ(offer["continued"], true);
    EXPECT_TRUE(play.Traced("net.request", {{"cmd", "ToS_BUY_ITEM"}})) << Story(play);
    EXPECT_TRUE(play.Traced("net.request", {{"cmd", "ToS_FINISH_GAME"}})) << Story(play);

    // The server took the continue's price.
    EXPECT_EQ(rubies(), before - std::stoi(offer["price"].get<std::string>()));
}

TEST_F(RoadTest, TheFirstStagesPlayATutorialAWinWithBonusScoringAndALossAndTheStoreKeepsThem) {
    // A fresh device goes straight into stage 101: its tutorial plays, the taps win it with
    // moves left, and the bonus scoring turns them into points.
    const GameRun first = Play({"--press", "btnAccept;btnAgree;btnPlay", "--taps", kWinFirstStage});
    ASSERT_EQ(first.code, 0) << Story(first);
    EXPECT_TRUE(first.Traced("tutorial.open", {{"stage", 101}})) << Story(first);
    EXPECT_TRUE(first.Traced("tutorial.end", {{"reason", "done"}})) << Story(first);
    const std::vector<json> won = first.Events("stage.finish");
    ASSERT_EQ(won.size(), 1u) << Story(first);
    EXPECT_GE(won[0]["stars"].get<int>(), 1);
    int beforeBonus = -1;
    for (const json& step : first.Events("stage.bonus"))
        if (step.value("state", "") == "ScoringConvert") beforeBonus = step["score"];
    ASSERT_GE(beforeBonus, 0) << "moves were left for the bonus scoring";
    EXPECT_GT(won[0]["score"].get<int>(), beforeBonus) << "the moves left scored";
    EXPECT_TRUE(first.Traced("net.reply", {{"cmd", "ToS_FINISH_GAME"}})) << Story(first);

    const StoreReader reader(store());
    const std::vector<json> users = reader.Rows("SELECT user_id FROM users");
    ASSERT_EQ(users.size(), 1u);
    const std::string userId = users[0]["user_id"];
    const auto stage = [&](const std::string& key) {
        const std::vector<json> rows = reader.Rows(
            "SELECT star, score FROM stages WHERE user_id = '" + userId + "' AND stage_key = ?", key);
        return rows.empty() ? json() : rows[0];
    };
    EXPECT_EQ(stage("s101"), json({{"star", won[0]["stars"]}, {"score", won[0]["score"]}}));

    // Stage 103 lost: the taps run out of moves before its goal and the continue is declined.
    // Its start took a life, and a loss gives none back.
    const int lives = User(userId)["lives"];
    const GameRun lost = Play({"--test-stage", "103", "--login", "--continue", "decline", "--tutorial",
                               "skip", "--taps", EveryCellFourTimes()});
    ASSERT_EQ(lost.code, 0) << Story(lost);
    const std::vector<json> results = lost.Printed("result");
    ASSERT_FALSE(results.empty()) << lost.out;
    const json& result = results.back();
    EXPECT_EQ(result["finished"], true) << result.dump();
    EXPECT_EQ(result["stars"], 0) << result.dump();
    ASSERT_EQ(result["continues"].size(), 1u) << result.dump();
    EXPECT_EQ(result["continues"][0]["answer"], "decline");
    EXPECT_TRUE(lost.Traced("net.reply", {{"cmd", "ToS_FINISH_GAME"}})) << Story(lost);
    const json lostRow = stage("s103");
    ASSERT_TRUE(lostRow.is_object()) << "the loss is on the server";
    EXPECT_EQ(lostRow["star"], 0);
    EXPECT_EQ(User(userId)["lives"], lives - 1);
    EXPECT_EQ(User(userId)["head_stage"], 102) << "a loss opens nothing";

    ExpectTheClientAgreesWithTheStore(LobbyState(), userId);
}

TEST_F(RoadTest, ABoosterBoughtInAStageIsUsedThereAndTheStoreAndTheClientCountWhatIsLeft) {
    const std::string userId = Register();
    ASSERT_TRUE(server->SetPlayer({{"user_id", userId}, {"ruby", 100}}));
    const json before = User(userId);

    // In stage 103 the hammer's button opens its purchase, whose pack is bought ("+"); the
    // second press aims it at a cell and uses it.
    const GameRun play =
        Play({"--test-stage", "103", "--login", "--tutorial", "skip", "--taps", "B1@4,4+;B1@4,4"});
    ASSERT_EQ(play.code, 0) << Story(play);
    std::vector<json> uses;
    for (const json& line : play.Lines())
        if (line.contains("booster")) uses.push_back(line);
    ASSERT_EQ(uses.size(), 2u) << play.out;
    EXPECT_EQ(uses[0]["opened"], "purchase");
    EXPECT_EQ(uses[0]["bought"], "sent");
    EXPECT_EQ(uses[1]["opened"], "panel");
    EXPECT_EQ(uses[1]["outcome"], "applied");
    EXPECT_TRUE(play.Traced("net.reply", {{"cmd", "ToS_BUY_ITEM"}})) << Story(play);
    EXPECT_TRUE(play.Traced("net.reply", {{"cmd", "ToS_USE_ITEM"}})) << Story(play);

    // The stage's bar counts the pack, then one less; the store holds what the bar shows.
    const int bought = std::stoi(uses[0]["boosters"][0]["label"].get<std::string>());
    const int left = std::stoi(uses[1]["boosters"][0]["label"].get<std::string>());
    EXPECT_GT(bought, 0);
    EXPECT_EQ(left, bought - 1);
    EXPECT_EQ(Item(userId, "B_01_HAMMER"), left);
    const json after = User(userId);
    EXPECT_LT(after["ruby"].get<int>() + after["free_ruby"].get<int>(),
              before["ruby"].get<int>() + before["free_ruby"].get<int>())
        << "the pack was paid for";

    ExpectTheClientAgreesWithTheStore(LobbyState(), userId);
}

TEST_F(RoadTest, ADecorationBoughtAndPlacedOnTheDecorationMapIsTheStoresAndTheClients) {
    const std::string userId = Register();
    ASSERT_TRUE(server->SetPlayer({{"user_id", userId}, {"orange", 300}, {"deco_tuto", 1}}));

    // The lobby's decoration button opens the map; a held press on the bus's plate opens its
    // layer's shop, dragged on to the 300-orange bus, whose equip asks to buy it.
    const auto point = [](float uiX, float uiY) {  // a UI point of the 720 x 1280 screen
        const float k = 720.0f / 640.0f;
        return std::to_string(static_cast<int>(360.0f + uiX * k)) + "," +
               std::to_string(static_cast<int>(640.0f + uiY * k));
    };
    const std::string touches = std::string(kCloseLoginPopups) +
                                ";press btnDecoration;shown DecorationMapScene/btnGoToLobby;idle;hold " +
                                point(-170.0f, -150.0f) + ",40;wait 40;drag " + point(300.0f, -410.0f) + "," +
                                point(-240.0f, -410.0f) +
                                ",12;wait 60;press DecorationMapScene/Shop/btnEquip;"
                                "press DecorationPurchasePopup/btnOk;idle;wait 20";
    const GameRun run = Play({"--scene", "Lobby", "--login", "--touches", touches});
    ASSERT_EQ(run.code, 0) << Story(run);
    EXPECT_TRUE(run.Traced("deco.equip", {{"what", "purchasePopup"}, {"decoId", "deco_bus_02"}}))
        << Story(run);
    EXPECT_TRUE(run.Traced("net.reply", {{"cmd", "ToS_EQUIP_DECO"}})) << Story(run);
    EXPECT_TRUE(run.Traced("deco.equip", {{"what", "equipped"}, {"decoId", "deco_bus_02"}, {"layer", 0}}))
        << Story(run);

    const StoreReader reader(store());
    bool held = false;
    for (const json& row : reader.Rows("SELECT deco_id FROM decorations WHERE user_id = ?", userId))
        held = held || row["deco_id"] == "deco_bus_02";
    EXPECT_TRUE(held) << "the store holds the bought bus";
    const std::vector<json> placed = reader.Rows(
        "SELECT deco_id FROM deco_equip WHERE group_id = 0 AND layer = 0 AND user_id = ?", userId);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["deco_id"], "deco_bus_02");
    EXPECT_EQ(User(userId)["orange"], 0) << "the bus's price";
    const json client = ClientState();
    EXPECT_EQ(client["DecorationData"]["_dicPlateDeco"]["g0"][0], "deco_bus_02");
    EXPECT_EQ(client["PlayerData"]["orange"], 0);

    ExpectTheClientAgreesWithTheStore(LobbyState(), userId);
}

TEST_F(RoadTest, AnEventStagePlayedFromTheEventLobbyAndTheRunsRewardReachTheStoreAndTheClient) {
    const std::string userId = Register();

    // The lobby's event button opens the event lobby over its map (and its how-to-play notice);
    // the first node opens the stage popup, whose Play starts event stage 100001 on the server.
    const GameRun open = Play(
        {"--scene", "Lobby", "--login", "--touches",
         std::string(kCloseLoginPopups) +
             ";press btnGoEventMap;idle;press MediumNoticePopup/btnOk;press EventWorldMap/stages/Stage_1;"
             "press StartPopup/front/start/btnPlay;idle"});
    ASSERT_EQ(open.code, 0) << Story(open);
    EXPECT_TRUE(open.Traced("event.lobby", {{"step", "open"}})) << Story(open);
    EXPECT_TRUE(open.Traced("startPopup.show", {{"stage", 100001}})) << Story(open);
    EXPECT_TRUE(open.Traced("net.reply", {{"cmd", "ToS_PLAY_GAME"}})) << Story(open);

    // The auto-play bot plays event stage 100001 through to its end, started and finished on the
    // server: the run counts the clear.
    const GameRun played = Play({"--test-stage", "100001", "--login", "--autoplay"});
    ASSERT_EQ(played.code, 0) << Story(played);
    const std::vector<json> finishes = played.Printed("finish");
    ASSERT_EQ(finishes.size(), 1u) << played.out;
    EXPECT_EQ(finishes[0]["success"], true) << played.out;
    EXPECT_TRUE(played.Traced("net.reply", {{"cmd", "ToS_FINISH_GAME"}})) << Story(played);
    {
        const StoreReader reader(store());
        const std::vector<json> runs =
            reader.Rows("SELECT clears, rewarded FROM event_runs WHERE user_id = ?", userId);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], json({{"clears", "100001"}, {"rewarded", 0}}));
        // An event stage's best is kept under the event mode's key, apart from the map's stages.
        const std::vector<json> stage =
            reader.Rows("SELECT star, score FROM stages WHERE stage_key = 'e100001' AND user_id = ?", userId);
        ASSERT_EQ(stage.size(), 1u);
        EXPECT_EQ(stage[0], json({{"star", finishes[0]["stars"]}, {"score", finishes[0]["score"]}}));
    }

    // The run's five stages cleared on the server: back from the last, the event lobby's gift
    // box shows the run's five rewards, which the server has granted once. (The frames bound
    // the gift box's animation; every server answer came before the lobby loaded.)
    const int rubies = User(userId)["free_ruby"];
    const GameRun run = Play({"--scene", "Lobby", "--login", "--finish", "100001-100005:3", "--frames", "600",
                              "--touches", "press pnlGiftboxEvent/btnOk;idle"});
    ASSERT_EQ(run.code, 0) << Story(run);
    std::vector<std::string> shown;
    for (const json& line : run.Events("event.giftbox"))
        if (line.value("step", "") == "reward") shown.push_back(line["code"]);
    EXPECT_EQ(shown, (std::vector<std::string>{"RUBY", "B_01_HAMMER", "B_05_SHUFFLE", "LIFE_FREE_30",
                                               "S_01_LADYBUG"}))
        << Story(run);
    EXPECT_TRUE(run.Traced("event.giftbox", {{"step", "ok"}})) << Story(run);

    const StoreReader reader(store());
    const std::vector<json> runs = reader.Rows("SELECT * FROM event_runs WHERE user_id = ?", userId);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["rewarded"], 1);
    for (const int number : {100001, 100002, 100003, 100004, 100005})
        EXPECT_NE(runs[0]["clears"].get<std::string>().find(std::to_string(number)), std::string::npos)
            << number;
    EXPECT_EQ(User(userId)["free_ruby"], rubies + 30);
    EXPECT_EQ(Item(userId, "B_01_HAMMER"), 2);
    EXPECT_EQ(Item(userId, "B_05_SHUFFLE"), 1);
    EXPECT_EQ(Item(userId, "S_01_LADYBUG"), 2);
    EXPECT_EQ(reader.Rows("SELECT * FROM life_free WHERE user_id = ?", userId).size(), 1u);

    // The next start's login lists the event stages too.
    ExpectTheClientAgreesWithTheStore(LobbyState(), userId);
}

TEST_F(RoadTest, StarsWonInAStarLeagueSeasonAreCountedAndRankedInTheStoreAndShownToTheClient) {
    const std::string userId = Register();
    ASSERT_TRUE(server->SetPlayer({{"user_id", "GRIVAL1"}, {"create", true}, {"nickname", "Rival"}}));
    ASSERT_TRUE(server->SetSeason({{"id", "ROAD1"},
                                   {"kind", "star"},
                                   {"starts_in", -600},
                                   {"ends_in", 3600},
                                   {"add_info", {{"TM_MIN_STAGE", "1"}, {"TM_MAX_STAGE", "15"}}},
                                   {"stars", {{"GRIVAL1", 4}}}}));

    // Two stages won with three stars while the season runs: six stars in the league, one place
    // above the rival's four. The lobby shows the season's notice once.
    const GameRun won = Play({"--scene", "Lobby", "--login", "--finish", "101-102:3", "--touches",
                              std::string(kCloseLoginPopups) + ";press StarLeaguePopup/btnClose;idle"});
    ASSERT_EQ(won.code, 0) << Story(won);
    EXPECT_TRUE(won.Traced("ui.popup", {{"type", "TOURNAMENT"}})) << Story(won);

    // The next lobby's league icon opens the ranking the server answers with.
    const GameRun run = Play({"--scene", "Lobby", "--login", "--touches",
                              std::string(kCloseLoginPopups) + ";idle;press btnStarLeague;idle"});
    ASSERT_EQ(run.code, 0) << Story(run);
    EXPECT_TRUE(run.Traced("net.reply", {{"cmd", "ToS_GET_TOURNAMENT"}})) << Story(run);

    const StoreReader reader(store());
    const std::vector<json> ranking =
        reader.Rows("SELECT user_id, star FROM season_stars WHERE season_id = 'ROAD1' ORDER BY star DESC");
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0], json({{"user_id", userId}, {"star", 6}}));
    EXPECT_EQ(ranking[1], json({{"user_id", "GRIVAL1"}, {"star", 4}}));
    const std::vector<json> drawn = run.Events("starLeague.draw");
    ASSERT_FALSE(drawn.empty()) << Story(run);
    EXPECT_EQ(drawn.back()["rows"], 2);
    EXPECT_EQ(drawn.back()["own"], 1);
    const json client = ClientState();
    EXPECT_EQ(client["TournamentData"]["StarLeagueMyRank"], 1);

    ExpectTheClientAgreesWithTheStore(client, userId);
}

TEST_F(RoadTest, TheLobbysRewardBoxFullOfStarsOpensOneBoxAndItsRewardsReachTheStoreAndTheClient) {
    const std::string userId = Register();
    // Nine stars from stage 2 on fill the sample's box.
    const GameRun stars = Play({"--scene", "Lobby", "--login", "--finish", "101-103:3", "--frames", "300"});
    ASSERT_EQ(stars.code, 0) << Story(stars);
    ASSERT_EQ(User(userId)["star_box"], 9);
    const json before = User(userId);

    // The box's answer comes a second and a half late, as from a server under load: the lobby's
    // frames keep to the wall clock while it is on its way, so it comes well within the
    // request's time-out.
    ASSERT_TRUE(server->SetFault("ToS_REWARD_STARBOX", "delay", "", 1500));
    const GameRun run =
        Play({"--scene", "Lobby", "--login", "--touches",
              std::string(kCloseLoginPopups) + ";idle;press btnStarReward;idle;"
                                               "press RewardBoxEventPopup/btnReceiveStep2;idle"});
    ASSERT_EQ(run.code, 0) << Story(run);
    const std::vector<json> opened = run.Events("lobby.starReward");
    ASSERT_EQ(opened.size(), 1u) << Story(run);
    const json after = User(userId);
    EXPECT_EQ(after["star_box"], 0) << "the box took its nine stars";
    EXPECT_EQ(after["star_box_picks"], before["star_box_picks"].get<int>() + 1);
    // Each of the box's rewards is in the store.
    for (const json& reward : opened[0]["rewards"]) {
        const std::string code = reward["code"];
        if (code == "RUBY")
            EXPECT_EQ(after["free_ruby"], before["free_ruby"].get<int>() + reward["amount"].get<int>());
        else if (code.rfind("LIFE_FREE", 0) == 0)
            EXPECT_EQ(StoreReader(store()).Rows("SELECT * FROM life_free WHERE user_id = ?", userId).size(),
                      1u);
        else
            EXPECT_EQ(Item(userId, code), reward["amount"].get<int>()) << code;
    }

    ExpectTheClientAgreesWithTheStore(ClientState(), userId);
}

}  // namespace
