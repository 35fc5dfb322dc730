#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BuildSetting.h"
#include "app/GameMain.h"
#include "app/Messenger.h"
#include "app/StateTool.h"
#include "devtools/DebugManager.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "engine/services/SocialAccount.h"
#include "net/NetworkConnector.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

// The player's road, end to end and headless: a fresh device against the development server,
// driven by the auto-play bot and scripted presses, with the client started again on the same
// device along the way. At the end the client's state and the server's store must agree.

namespace {

using nlohmann::json;

// One finished run of the game: its exit code, what it printed and its trace.
struct RoadRun {
    int code = -1;
    std::string out;
    std::vector<json> trace;
    std::vector<json> finishes;  // the {"finish": ...} records, in order
    json summary;
};

// The server's store, read-only, straight from its SQLite file.
class StoreReader {
public:
    explicit StoreReader(const std::filesystem::path& file) {
        const std::string uri = "file:" + file.string() + "?mode=ro";
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the server's store " + file.string());
        sqlite3_busy_timeout(db_, 2000);
    }
    ~StoreReader() { sqlite3_close(db_); }
    StoreReader(const StoreReader&) = delete;
    StoreReader& operator=(const StoreReader&) = delete;

    // Every row of the query, each a JSON object of its columns.
    std::vector<json> Rows(const std::string& sql, const json& bind = nullptr) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bad query: ") + sqlite3_errmsg(db_));
        if (bind.is_string())
            sqlite3_bind_text(statement, 1, bind.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
        std::vector<json> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            json row = json::object();
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const char* name = sqlite3_column_name(statement, i);
                if (sqlite3_column_type(statement, i) == SQLITE_INTEGER)
                    row[name] = sqlite3_column_int64(statement, i);
                else if (const unsigned char* text = sqlite3_column_text(statement, i))
                    row[name] = reinterpret_cast<const char*>(text);
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

// The screens and requests of a run, for the message of a failed step: where the road stopped.
std::string Story(const RoadRun& run) {
    std::string story = "\nthe run's views, popups, presses and requests:\n";
    for (const json& event : run.trace) {
        const std::string name = event.value("ev", "");
        if (name.rfind("view.", 0) == 0 || name.rfind("ui.popup", 0) == 0 || name == "ui.click" ||
            name == "net.request" || name == "connect.step" || name == "autoplay.answer")
            story += event.dump() + "\n";
    }
    return story;
}

class RoadTest : public ::testing::Test {
protected:
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::io::Settings::ResetForTests();
        engine::io::Folders::Reset();
        engine::io::PreferenceStore::ResetForTests();
        engine::io::CredentialStore::ResetForTests();
        NetworkConnector::ResetForTests();
        Messenger::ResetForTests();
        BuildSetting::ResetForTests();
        engine::services::SocialAccount::SetCurrent(nullptr);
        DebugManager::Reset();
    }

    // Starts the game on the road's device (its data folder), as a person starts it again.
    RoadRun Play(std::vector<std::string> extra) {
        Reset();
        RoadRun run;
        const std::filesystem::path tracePath = temp.Path() / ("trace" + std::to_string(++runs) + ".jsonl");
        std::vector<std::string> args = {"game",      "--headless",       "--server",    server->baseUrl(),
                                         "--ca-file", server->caFile(),   "--data-dir",  device().string(),
                                         "--trace",   tracePath.string(), "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        run.code = GameEntry(static_cast<int>(argv.size()), argv.data());
        run.out = testing::internal::GetCapturedStdout();
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);)
            run.trace.push_back(json::parse(line));
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] != '{') continue;
            const json record = json::parse(line, nullptr, false);
            if (record.is_discarded()) continue;
            if (record.contains("finish")) run.finishes.push_back(record["finish"]);
            if (record.contains("summary")) run.summary = record["summary"];
        }
        return run;
    }

    // The client's state as the device keeps it after a run.
    static json ClientState() {
        engine::World world;
        return StateTool::DumpState();
    }

    std::filesystem::path device() const { return temp.Path() / "device"; }
    std::filesystem::path store() const { return server->dataFolder() / "game.db"; }

    std::unique_ptr<testsupport::DevServerProcess> server = std::make_unique<testsupport::DevServerProcess>(
        GAME_CONTENT_DIR, std::vector<std::string>{"--events", GAME_EVENTS_FILE});
    testsupport::TempFolder temp{"road"};
    int runs = 0;
};

TEST_F(RoadTest, AFreshPlayerPlaysOnAfterARestartAndTheClientAgreesWithTheServer) {
    // First start: consent, terms, guest login, the first stage, back to the lobby, the next.
    const RoadRun first =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "2"});
    ASSERT_EQ(first.code, 0) << first.out << Story(first);
    ASSERT_EQ(first.finishes.size(), 2u) << first.out;
    EXPECT_EQ(first.finishes[0]["stage"], 101);

    // Started again on the same device: the saved login, the lobby, one more stage.
    const RoadRun second =
        Play({"--press", "btnPlay;CommonPopup/btnOk", "--autoplay", "--autoplay-stages", "1"});
    ASSERT_EQ(second.code, 0) << second.out << Story(second);
    ASSERT_EQ(second.finishes.size(), 1u) << second.out;
    const json state = ClientState();

    const StoreReader reader(store());
    const std::vector<json> users = reader.Rows("SELECT * FROM users");
    ASSERT_EQ(users.size(), 1u) << "the restart logged in as the same player";
    const json& user = users[0];

    // The client's state at the end of the road and the server's store agree.
    const json& player = state["PlayerData"];
    EXPECT_EQ(player["userId"], user["user_id"]);
    EXPECT_EQ(player["headStage"], user["head_stage"]);
    EXPECT_EQ(player["rubyAmount"], user["ruby"].get<int>() + user["free_ruby"].get<int>());
    EXPECT_EQ(player["rubyFreeAmount"], user["free_ruby"]);
    EXPECT_EQ(player["orange"], user["orange"]);
    EXPECT_EQ(player["lifeCount"], user["lives"]);
    json items = json::object();
    for (const json& row : reader.Rows("SELECT code, count FROM items WHERE user_id = ?", user["user_id"]))
        if (row["count"] != 0) items[row["code"].get<std::string>()] = row["count"];
    json clientItems = json::object();
    for (const auto& [code, count] : player["itemDic"].items())
        if (count != 0) clientItems[code] = count;
    EXPECT_EQ(clientItems, items);

    const json& progress = state["StageProcessData"];
    EXPECT_EQ(progress["GetMyStarSum"], user["star_sum"]);
    const std::vector<json> stages = reader.Rows("SELECT * FROM stages WHERE user_id = ?", user["user_id"]);
    ASSERT_EQ(stages.size(), 3u) << "three stages played over the two starts";
    EXPECT_EQ(progress["_stageProcessDic"].size(), stages.size());
    for (const json& row : stages) {
        const std::string number = row["stage_key"].get<std::string>().substr(1);  // "s101"
        const json& record = progress["_stageProcessDic"][number];
        EXPECT_EQ(record["star"], row["star"]) << number;
        EXPECT_EQ(record["score"], row["score"]) << number;
    }
}

// Whether the run's trace holds an event of that name whose fields include all of `fields`.
bool Traced(const RoadRun& run, const std::string& name, const json& fields) {
    for (const json& event : run.trace) {
        if (event.value("ev", "") != name) continue;
        bool all = true;
        for (const auto& [key, value] : fields.items())
            all = all && event.contains(key) && event[key] == value;
        if (all) return true;
    }
    return false;
}

TEST_F(RoadTest, AMailAcceptedAndTheNextDaysAttendanceRewardReachTheStoreAndTheClient) {
    // First start, straight to the lobby: the login counts the first day of attendance.
    const RoadRun first = Play({"--scene", "Lobby", "--login", "--touches",
                                "press ImagePopup/btn/btnClose;press ReviewPopup/btnClose"});
    ASSERT_EQ(first.code, 0) << first.out << Story(first);
    const StoreReader reader(store());
    ASSERT_EQ(reader.Rows("SELECT user_id FROM users").size(), 1u);
    const int rubiesBefore = reader.Rows("SELECT free_ruby FROM users")[0]["free_ruby"].get<int>();

    // A gift in the mailbox a minute later: the newest mail, the list's first row, opened and
    // received; the reward view shows once the server has answered.
    ASSERT_TRUE(server->AdvanceClock(60));
    ASSERT_TRUE(server->AddMail({{"mail_type", "ITEM"}, {"title", "road gift"}, {"rewards", {{"RUBY", 7}}}}));
    const RoadRun second = Play({"--scene", "Lobby", "--login", "--touches",
                                 "press ImagePopup/btn/btnClose;press ReviewPopup/btnClose;press btnMail;"
                                 "press grid/0/btnAction;press MailItemPopup/anchorBtn/btnReceive;"
                                 "press RewardPopup/btnOk"});
    ASSERT_EQ(second.code, 0) << second.out << Story(second);
    EXPECT_TRUE(Traced(second, "net.reply", {{"cmd", "ToS_ACCEPT_MAIL"}})) << Story(second);
    EXPECT_TRUE(reader.Rows("SELECT * FROM mails WHERE title = 'road gift'").empty()) << "the gift was taken";
    json user = reader.Rows("SELECT * FROM users")[0];
    EXPECT_EQ(user["free_ruby"], rubiesBefore + 7);
    json player = ClientState()["PlayerData"];
    EXPECT_EQ(player["rubyAmount"], user["ruby"].get<int>() + user["free_ruby"].get<int>());
    EXPECT_EQ(player["rubyFreeAmount"], user["free_ruby"]);

    // The next server day: the calendar shows after the notices (the day's reward shows over it
    // for a while, then it closes). Day 2 of the sample calendar is one hammer.
    ASSERT_TRUE(server->AdvanceClock(24 * 3600));
    const RoadRun third = Play({"--scene", "Lobby", "--login", "--touches",
                                "press ImagePopup/btn/btnClose;press ReviewPopup/btnClose;wait 200;"
                                "press AttandancePopup/btnClose"});
    ASSERT_EQ(third.code, 0) << third.out << Story(third);
    EXPECT_TRUE(Traced(third, "ui.popup", {{"type", "ATTENDANCE"}})) << Story(third);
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
}

TEST_F(RoadTest, ARubyPackBoughtInTheLobbyThroughTheStoreReachesTheStoreAndTheClient) {
    // From the lobby's ruby button: the shop, the second pack's buy, the store stand-in's
    // purchase and the server's payment. `idle` waits for the server's answers.
    const RoadRun run = Play({"--scene", "Lobby", "--login", "--touches",
                              "press ImagePopup/btn/btnClose;press ReviewPopup/btnClose;wait 200;"
                              "press AttandancePopup/btnClose;press btnRubyPlus;idle;"
                              "press Table/1/contents/btnBuy;idle;wait 100;idle;wait 100"});
    ASSERT_EQ(run.code, 0) << run.out << Story(run);
    EXPECT_TRUE(Traced(run, "net.reply", {{"cmd", "ToS_PAYMENT"}})) << Story(run);
    EXPECT_TRUE(Traced(run, "ui.popup", {{"title", "Purchase complete"}})) << Story(run);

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
}

TEST_F(RoadTest, AStageFailedIsContinuedWithRubiesAndTheStoreChargesThem) {
    const RoadRun login = Play({"--login"});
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
    std::string taps;
    for (int round = 0; round < 4; ++round)
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 9; ++column)
                taps += (taps.empty() ? "" : ";") + std::to_string(row) + "," + std::to_string(column);
    const RoadRun play =
        Play({"--test-stage", "103", "--login", "--continue", "buy", "--tutorial", "skip", "--taps", taps});
    ASSERT_EQ(play.code, 0) << play.out << Story(play);
    json result;
    std::istringstream lines(play.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"result\"", 0) == 0) result = json::parse(line)["result"];
    ASSERT_TRUE(result.is_object()) << play.out;
    ASSERT_EQ(result["continues"].size(), 1u) << result.dump();
    const json& offer = result["continues"][0];
    EXPECT_EQ(offer["answer"], "buy");
    EXPECT_EQ(offer["continued"], true);
    EXPECT_TRUE(Traced(play, "net.request", {{"cmd", "ToS_BUY_ITEM"}})) << Story(play);
    EXPECT_TRUE(Traced(play, "net.request", {{"cmd", "ToS_FINISH_GAME"}})) << Story(play);

    // The server took the continue's price.
    EXPECT_EQ(rubies(), before - std::stoi(offer["price"].get<std::string>()));
}

}  // namespace
