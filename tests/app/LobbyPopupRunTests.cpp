/*
 * Logs a headless game in to a development server, opens one lobby popup by name, presses the
 * given widgets and checks the trace and the dumped state or widgets. StartServer has to come
 * before the first run, since the runs take their address from it. The server outlives the single
 * run, so a second run is a new login that sees what the first one changed there. A run's trace
 * replaces the one before it and has to be read before the next run starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRunSupport.h"
#include "tests/support/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// `game --headless --login --popup NAME` against the development server, whose configuration
// brings the mails of every new player and the attendance run.
class LobbyPopupRunTest : public GameRunTest {
protected:
    LobbyPopupRunTest() : GameRunTest("lobby-popup-run") {}

    // Needs the scratch folder that SetUp creates, so it is called from the test body and not from
    // the constructor.
    void StartServer(const Json& config) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the server is started on it.
        std::ofstream(dir / "config.json") << config.dump();
        server = std::make_unique<testsupport::DevServerProcess>(
            fs::path{}, std::vector<std::string>{"--events", (dir / "config.json").string()});
    }
    // Parses from the first brace to the end, skipping text printed before it. Without a brace,
    // find returns npos, which min cuts to the length: 12 characters give substr(12), an empty
    // string, and so a discarded value where substr(npos) would throw.
    static Json StateOf(const std::string& out) {
        return Json::parse(out.substr(std::min(out.size(), out.find('{'))), nullptr, false);
    }
    // `game --headless --login --popup VIEW` against the server, traced, with the presses.
    Result RunPopup(const std::string& view, const std::string& presses, const std::string& dump,
                    std::vector<std::string> extra = {}) {
        // Put together here and not by RunAgainst, which would add --clock. Run still appends the
        // data folder and the log level.
        std::vector<std::string> args = {"--headless",
                                         "--login",
                                         "--server",
                                         server->baseUrl(),
                                         "--ca-file",
                                         server->caFile(),
                                         "--popup",
                                         view,
                                         dump,
                                         "--trace",
                                         (dir / "trace.jsonl").string()};
        // Presses are one string parted by semicolons. With none, the option is left out
        // altogether and not passed with an empty value.
        if (!presses.empty()) args.insert(args.end(), {"--press", presses});
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }
    Result RunMailbox(const std::string& presses, const std::string& dump) {
        return RunPopup("MailPopup", presses, dump);
    }

    // Null until StartServer. It is destroyed with the fixture, which is after TearDown.
    std::unique_ptr<testsupport::DevServerProcess> server;
};

TEST_F(LobbyPopupRunTest, AnItemMailOfRubiesIsGrantedByTheServerAndLeavesTheList) {
    StartServer({{"mails",
                  {{{"mail_type", "ITEM"},
                    {"title", "Gift"},
                    {"rewards", {{"RUBY", 100}}},
                    {"options", {{"ETC", "1"}}}},
                   {{"mail_type", "MESSAGE"}, {"title", "Hello"}, {"message", "Hi"}}}}});
    // The message (no "ETC") comes first; the item mail is the second row.
    const Result run = RunMailbox("grid/1/btnAction;MailItemPopup/anchorBtn/btnReceive", "--dump-state");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("\"rubyFreeAmount\": 100"), std::string::npos) << run.out;
    std::vector<std::string> replies;
    for (const Json& event : Trace("net.reply"))
        replies.push_back(event.value("reply", ""));
    const auto accepted = std::find(replies.begin(), replies.end(), "ToC_ACCEPT_MAIL");
    ASSERT_NE(accepted, replies.end());
    // Searches from the accept reply onwards: the list was already loaded once to show the rows,
    // and a search from the start would find that earlier reply.
    EXPECT_NE(std::find(accepted, replies.end(), "ToC_LOAD_MAIL"), replies.end())
        << "the list is asked again";
    ASSERT_FALSE(Trace("ui.popup").empty());
    EXPECT_EQ(Trace("ui.popup").back().value("type", ""), "CLIENT_REV_ITEM");

    // The next list holds the message alone.
    const Result again = RunMailbox("", "--dump-ui");
    ASSERT_EQ(again.code, 0) << again.err;
    // Both checks are needed: an empty list would also have no second row.
    EXPECT_NE(again.out.find("MailPopup/scrollView/grid/0/lblText"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("MailPopup/scrollView/grid/1/"), std::string::npos);
}

TEST_F(LobbyPopupRunTest, TheFirstLoginOfADayMovesTheAttendanceOnAndGrantsItsReward) {
    // An entry reads day, item and amount, so "D1:RUBY:5" grants 5 rubies on the first day and
    // "D2:B_01_HAMMER:2" two hammers on the second.
    StartServer({{"attendance",
                  {"D1:RUBY:5", "D2:B_01_HAMMER:2", "D3:RUBY:1", "D4:RUBY:1", "D5:RUBY:1", "D6:RUBY:1",
                   "D7:LIFE_FREE_60:1"}}});
    // Set before the first login, so that the day does not depend on when the test runs.
    ASSERT_TRUE(server->SetClock(1700000000));
    // Finds the attendance entry among the popups queued for entering the lobby. Without one it
    // returns an empty object, so DAY_COUNT reads as "" and the comparison fails without an
    // exception.
    const auto attendance = [](const Json& state) {
        for (const Json& popup :
             state.value("LocalData", Json::object()).value("enterLobbyPopupList", Json::array()))
            if (popup.value("type", "") == "ATTENDANCE") return popup["add_info"];
        return Json::object();
    };
    // The mail popup is only a means to log in and dump the state; no mail matters here.
    const Result first = RunMailbox("", "--dump-state");
    ASSERT_EQ(first.code, 0) << first.err;
    const Json day1 = StateOf(first.out);
    // Guards the lookup below, as value() throws on anything but an object.
    ASSERT_TRUE(day1.is_object()) << first.out;
    EXPECT_EQ(attendance(day1).value("DAY_COUNT", ""), "1") << first.out;
    EXPECT_NE(first.out.find("\"rubyFreeAmount\": 5"), std::string::npos);

    // A full day, from 1700000000 to 1700086400, reaches the next day whatever the time of day
    // was.
    ASSERT_TRUE(server->AdvanceClock(86400));
    const Result second = RunMailbox("", "--dump-state");
    ASSERT_EQ(second.code, 0) << second.err;
    const Json day2 = StateOf(second.out);
    EXPECT_EQ(attendance(day2).value("DAY_COUNT", ""), "2");
    EXPECT_NE(second.out.find("\"B_01_HAMMER\": 2"), std::string::npos) << second.out;
}

TEST_F(LobbyPopupRunTest, PushOffThenOnReachesTheServerAndAnErrorKeepsTheOldValue) {
    StartServer(Json::object());
    const auto push = [](const std::string& out) {
        return StateOf(out)
            .value("LocalData", Json::object())
            .value("_settingDic", Json::object())
            .value("server_push", "");
    };
    // Reads the trace file at the moment of the call, so the result belongs to the latest run.
    const auto texts = [this](const char* event) {
        std::vector<std::string> shown;
        for (const Json& line : Trace(event))
            shown.push_back(line.value("text", ""));
        return shown;
    };
    // The same button twice: the first press turns the setting off, the second turns it on again.
    const Result both = RunPopup("SettingPopup", "CheckButton1;CheckButton1", "--dump-state");
    ASSERT_EQ(both.code, 0) << both.err;
    const auto sliders = texts("ui.slider");
    ASSERT_EQ(sliders.size(), 2u);
    // rfind from position 0 tests for a prefix; the text after it is left open.
    EXPECT_EQ(sliders[0].rfind("Notifications turned off on ", 0), 0u) << sliders[0];
    EXPECT_EQ(sliders[1].rfind("Notifications turned on on ", 0), 0u) << sliders[1];
    std::vector<std::string> sent;
    for (const Json& request : Trace("net.request"))
        if (request.value("cmd", "") == "ToS_SETTING") sent.push_back(request.dump());
    // The final "1" would also be there if neither press had worked, so the count of requests is
    // what proves that both reached the server.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(push(both.out), "1");
    const Result next = RunPopup("SettingPopup", "", "--dump-state");
    EXPECT_EQ(push(next.out), "1") << "the next login brings the stored value";

    // Set only now, so that the runs above still get their setting accepted.
    ASSERT_TRUE(server->SetFault("ToS_SETTING", "error", 200050));
    // The request layer's error popup comes first; the back key closes it.
    const Result refused = RunPopup("SettingPopup", "CheckButton1;back", "--dump-state");
    ASSERT_EQ(refused.code, 0) << refused.err;
    EXPECT_EQ(push(refused.out), "1") << "the old value stays";
    const auto popups = texts("ui.popup");
    EXPECT_NE(std::find(popups.begin(), popups.end(), "The setting could not be changed. Please try again."),
              popups.end())
        << Json(popups).dump();
    // The trace holds this run alone; the two slider messages of the first run are gone.
    EXPECT_TRUE(texts("ui.slider").empty()) << "no success message";
}

// Error 100020 on any request shows the restricted popup directly; the queue stays open, so its
// support button reaches the server and opens the returned page outside the game.
TEST_F(LobbyPopupRunTest, ARestrictedAccountGetsItsPopupAndItsSupportPage) {
    StartServer(Json::object());
    // Opening the notice popup asks for the notice board, so the fault strikes without a press.
    ASSERT_TRUE(server->SetFault("ToS_NOTICE_BOARD", "error", 100020));
    const Result run = RunPopup("NoticePopup", "RestrictedPopup/btnSupport", "--dump-ui");
    ASSERT_EQ(run.code, 0) << run.err;
    bool shown = false;
    for (const Json& show : Trace("ui.show"))
        shown = shown || show.value("view", "") == "RestrictedPopup";
    EXPECT_TRUE(shown);
    for (const Json& popup : Trace("ui.popup"))
        EXPECT_NE(popup.value("type", ""), "COMMON") << "not through the queue";
    const auto pages = Trace("web.external");
    ASSERT_EQ(pages.size(), 1u);
    // Built from the running server's own address, so the test does not depend on where it
    // listens.
    EXPECT_EQ(pages[0].value("address", ""), server->baseUrl() + "/content/support.html");
    EXPECT_NE(run.out.find("RestrictedPopup/lblText"), std::string::npos) << "it stays open";
}

// The settings' contact button asks the server for the support page and opens it outside the
// game; the settings stay open.
TEST_F(LobbyPopupRunTest, TheSettingsContactButtonOpensTheSupportPage) {
    StartServer(Json::object());
    const Result run = RunPopup("SettingPopup", "SettingPopup/extraButtons/btnContactUs", "--dump-ui");
    ASSERT_EQ(run.code, 0) << run.err;
    // Checked apart from the page, to show that the server was really asked.
    bool asked = false;
    for (const Json& reply : Trace("net.reply"))
        asked = asked || reply.value("reply", "") == "ToC_USER_QNA";
    EXPECT_TRUE(asked);
    const auto pages = Trace("web.external");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].value("address", ""), server->baseUrl() + "/content/support.html");
    EXPECT_NE(run.out.find("SettingPopup/extraButtons/btnContactUs"), std::string::npos) << "it stays open";
}

// Its exit button quits the game, which ends the run there.
TEST_F(LobbyPopupRunTest, ARestrictedAccountsExitQuitsTheGame) {
    StartServer(Json::object());
    ASSERT_TRUE(server->SetFault("ToS_NOTICE_BOARD", "error", 100020));
    const Result run = RunPopup("NoticePopup", "RestrictedPopup/btnExit", "--dump-state");
    ASSERT_EQ(run.code, 0) << run.err;
    const auto presses = Trace("press");
    const auto quits = Trace("app_quit");
    const auto exits = Trace("exit");
    // An ASSERT, because back() below needs at least one press.
    ASSERT_FALSE(presses.empty());
    ASSERT_EQ(quits.size(), 1u) << "the exit button quits";
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_GE(quits[0].value("f", 0), presses.back().value("f", 0));
    // The exit may fall in the frame of the quit or the next: a quit at frame 300 allows an exit
    // at 301 but not at 302.
    EXPECT_LE(exits[0].value("f", 0) - quits[0].value("f", 0), 1) << "the run ends with the quit";
}

// The reward box opens by itself and receives on its final button; it grants nothing.
TEST_F(LobbyPopupRunTest, TheRewardBoxOpensFliesItsRewardsAndReceives) {
    StartServer(Json::object());
    // Written before the run that reads it through --popup-data. The amounts are strings, not
    // numbers.
    std::ofstream(dir / "box.json") << R"({"box": 2, "rewards": {"RUBY": "10", "B_01_HAMMER": "1"}})";
    const Result run = RunPopup("RewardBoxEventPopup", "RewardBoxEventPopup/btnReceiveStep2", "--dump-state",
                                {"--popup-data", (dir / "box.json").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<std::string> steps;
    for (const Json& step : Trace("rewardBox"))
        steps.push_back(step.value("step", ""));
    // Two rewards give two "fly" steps and then two "arrive" steps, and "ready" comes before the
    // pressed button's "received". Another reward in the file would change this list.
    EXPECT_EQ(steps, (std::vector<std::string>{"load", "open", "effect", "fly", "fly", "arrive", "arrive",
                                               "ready", "received"}));
    // The box shows 10 rubies, yet the amount in the state stays 0.
    EXPECT_NE(run.out.find("\"rubyFreeAmount\": 0"), std::string::npos) << "the box grants nothing";
}

}  // namespace
