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

    void StartServer(const Json& config) {
        std::ofstream(dir / "config.json") << config.dump();
        server = std::make_unique<testsupport::DevServerProcess>(
            fs::path{}, std::vector<std::string>{"--events", (dir / "config.json").string()});
    }
    static Json StateOf(const std::string& out) {
        return Json::parse(out.substr(std::min(out.size(), out.find('{'))), nullptr, false);
    }
    Result RunMailbox(const std::string& presses, const std::string& dump) {
        std::vector<std::string> args = {"--headless",
                                         "--login",
                                         "--server",
                                         server->baseUrl(),
                                         "--ca-file",
                                         server->caFile(),
                                         "--popup",
                                         "MailPopup",
                                         dump,
                                         "--trace",
                                         (dir / "trace.jsonl").string()};
        if (!presses.empty()) args.insert(args.end(), {"--press", presses});
        return Run(args);
    }
    std::vector<Json> Trace(const std::string& name) const {
        return TraceFileEvents(dir / "trace.jsonl", name);
    }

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
    EXPECT_NE(std::find(accepted, replies.end(), "ToC_LOAD_MAIL"), replies.end())
        << "the list is asked again";
    ASSERT_FALSE(Trace("ui.popup").empty());
    EXPECT_EQ(Trace("ui.popup").back().value("type", ""), "CLIENT_REV_ITEM");

    // The next list holds the message alone.
    const Result again = RunMailbox("", "--dump-ui");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("MailPopup/scrollView/grid/0/lblText"), std::string::npos) << again.out;
    EXPECT_EQ(again.out.find("MailPopup/scrollView/grid/1/"), std::string::npos);
}

TEST_F(LobbyPopupRunTest, TheFirstLoginOfADayMovesTheAttendanceOnAndGrantsItsReward) {
    StartServer({{"attendance",
                  {"D1:RUBY:5", "D2:B_01_HAMMER:2", "D3:RUBY:1", "D4:RUBY:1", "D5:RUBY:1", "D6:RUBY:1",
                   "D7:LIFE_FREE_60:1"}}});
    ASSERT_TRUE(server->SetClock(1700000000));
    const auto attendance = [](const Json& state) {
        for (const Json& popup :
             state.value("LocalData", Json::object()).value("enterLobbyPopupList", Json::array()))
            if (popup.value("type", "") == "ATTENDANCE") return popup["add_info"];
        return Json::object();
    };
    const Result first = RunMailbox("", "--dump-state");
    ASSERT_EQ(first.code, 0) << first.err;
    const Json day1 = StateOf(first.out);
    ASSERT_TRUE(day1.is_object()) << first.out;
    EXPECT_EQ(attendance(day1).value("DAY_COUNT", ""), "1") << first.out;
    EXPECT_NE(first.out.find("\"rubyFreeAmount\": 5"), std::string::npos);

    ASSERT_TRUE(server->AdvanceClock(86400));
    const Result second = RunMailbox("", "--dump-state");
    ASSERT_EQ(second.code, 0) << second.err;
    const Json day2 = StateOf(second.out);
    EXPECT_EQ(attendance(day2).value("DAY_COUNT", ""), "2");
    EXPECT_NE(second.out.find("\"B_01_HAMMER\": 2"), std::string::npos) << second.out;
}

}  // namespace
