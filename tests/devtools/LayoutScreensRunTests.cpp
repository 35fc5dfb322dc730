#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/GameRunSupport.h"
#include "tests/support/DevServer.h"

// The layout check (`game --layout-check`) over every main screen at three screen sizes: a
// phone of the design's shape, a tall phone and a large phone; the text check (`--text-check`)
// over each on the first. Each screen is one test, so the
// suite runs them side by side; its three sizes run one after the other in the test's process,
// on one device folder (and one server) for the screens that log in.
namespace {

using nlohmann::json;

struct Screen {
    const char* name;
    // The command line after "--headless --screen WxH --layout-check".
    std::vector<std::string> args;
    // A popup-data file written for the run (empty: none).
    const char* data = "";
    bool server = false;
    // Friends with scores on stage 101, seeded for the friends' strip.
    bool friends = false;
    // The run stops on its frame count while the stage still plays: it ends with exit 1.
    bool framesEnd = false;
    // The server runs the sample events and this device's guest has played to stage 120, so the
    // lobby shows its whole event column (a second column beside the head-stage button).
    bool events = false;
};

// Whether the check's lines (those that start with `head`) are there and each says ok.
bool AllOk(const std::string& out, const std::string& head) {
    std::istringstream lines(out);
    bool any = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(head)) continue;
        any = true;
        if (line.find(": ok (") == std::string::npos) return false;
    }
    return any;
}

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

const char* const kSizes[] = {"720x1280", "720x1560", "1080x1920"};

const Screen kScreens[] = {
    // The start-up ends at the title once it waits for the start press.
    {"title", {"--press", "btnAccept;btnAgree"}, "", true},
    {"lobby", {"--scene", "Lobby"}},
    {"lobby logged in", {"--scene", "Lobby", "--login"}, "", true},
    {"lobby with events", {"--scene", "Lobby", "--login"}, "", true, false, false, true},
    {"stage popup", {"--popup", "StartPopup", "--login"}, R"({"mode": "start", "stage": 101})", true, true},
    // Stage 101 opens on its tutorial over the HUD; 30 frames in, its goal notice shows.
    {"stage", {"--test-stage", "101"}},
    {"goal notice", {"--test-stage", "101", "--frames", "30"}, "", false, false, true},
    {"result",
     {"--popup", "StartPopup", "--login"},
     R"({"mode": "success", "stage": 101, "stars": 3, "score": 9000})",
     true,
     true},
    {"pause menu", {"--popup", "IngameOptionPopup"}},
    {"shop", {"--popup", "RubyShopPopup", "--login"}, "", true},
    {"package shop", {"--popup", "SpecialShopPopup", "--login"}, "", true},
    {"mailbox", {"--popup", "MailPopup", "--login"}, "", true},
    {"notices", {"--popup", "NoticePopup", "--login"}, "", true},
    {"settings", {"--popup", "SettingPopup", "--login"}, "", true},
    {"ranking", {"--popup", "FriendAndGlobalRankPopup", "--login"}, "", true, true},
    {"leagues", {"--popup", "StarLeagueRankPopup", "--login"}, "", true},
    {"decoration map", {"--popup", "DecorationMapScene", "--login"}, "", true},
    {"event lobby", {"--popup", "EventLobbyScene", "--login"}, "", true},
    {"attendance",
     {"--popup", "ATTENDANCE"},
     R"({"type": "ATTENDANCE", "add_info": {"START_DATE": "2024-03-01 00:00:00", "DAY_COUNT": "3",
         "ITEM_LIST": "RUBY:10,LIFE_01_FULL:1,START_ITEM_01:1,RUBY:20,BOOSTER_01:1,RUBY:30,RUBY:50"}})"},
    {"piggy bank", {"--popup", "PiggyBankPopup", "--login"}, "", true},
};

class LayoutScreensRunTest : public GameRunTest, public ::testing::WithParamInterface<Screen> {
protected:
    LayoutScreensRunTest() : GameRunTest("layout-screens") {}

    // Logs this device in as a guest on the server; its user id (empty when the run failed).
    std::string GuestId(const testsupport::DevServerProcess& server) {
        const Result login = RunAgainst(server, {"--login", "--popup", "ProfilePopup", "--dump-state"});
        EXPECT_EQ(login.code, 0) << login.err;
        const json state =
            json::parse(login.out.substr(std::min(login.out.size(), login.out.find('{'))), nullptr, false);
        return state.is_object() ? state["PlayerData"].value("userId", "") : "";
    }

    // This device's guest on the server and friends of it with scores on stage 101.
    void SeedFriends(const testsupport::DevServerProcess& server) {
        const std::string me = GuestId(server);
        ASSERT_FALSE(me.empty());
        std::vector<std::string> ids;
        for (const auto& [id, score] :
             {std::pair{"LA1", 12000}, std::pair{"LB2", 8000}, std::pair{"LC3", 4000}}) {
            ASSERT_TRUE(server.SetPlayer(
                {{"user_id", id}, {"create", true}, {"head_stage", 110}, {"scores", {{"101", score}}}}));
            ids.push_back(id);
        }
        ASSERT_TRUE(server.SetPlayer({{"user_id", me}, {"friends", ids}, {"head_stage", 102}}));
    }

    // This device's guest on the server, at head stage 120.
    void SeedHeadStage(const testsupport::DevServerProcess& server) {
        const std::string me = GuestId(server);
        ASSERT_FALSE(me.empty());
        ASSERT_TRUE(server.SetPlayer({{"user_id", me}, {"head_stage", 120}}));
    }
};

TEST_P(LayoutScreensRunTest, PassesTheLayoutCheckAtEverySize) {
    const Screen& screen = GetParam();
    std::unique_ptr<testsupport::DevServerProcess> server;
    if (screen.server)
        server = std::make_unique<testsupport::DevServerProcess>(
            GAME_CONTENT_DIR, screen.events ? std::vector<std::string>{"--events", GAME_SAMPLE_EVENTS}
                                            : std::vector<std::string>{});
    if (screen.friends) SeedFriends(*server);
    if (screen.events) SeedHeadStage(*server);
    const std::filesystem::path data = dir / "popup-data.json";
    if (*screen.data) std::ofstream(data) << screen.data;
    for (const char* size : kSizes) {
        ResetAll();
        // A new device each time, unless the friends or the head stage were seeded for this one.
        if (!screen.friends && !screen.events) std::filesystem::remove_all(dir / "data");
        // The texts are checked once, on the design's screen.
        const bool texts = size == kSizes[0];
        std::vector<std::string> args = {"--headless", "--screen", size, "--layout-check"};
        if (texts) args.push_back("--text-check");
        args.insert(args.end(), screen.args.begin(), screen.args.end());
        if (*screen.data) args.insert(args.end(), {"--popup-data", data.string()});
        if (server) args.insert(args.end(), {"--server", server->baseUrl(), "--ca-file", server->caFile()});
        const Result run = RunEntry(args);
        const std::string where = std::string(screen.name) + " at " + size + ":\n" + run.out + run.err;
        EXPECT_TRUE(AllOk(run.out, "layout ")) << where;
        if (texts) {
            EXPECT_TRUE(AllOk(run.out, "text ")) << where;
        }
        if (!screen.framesEnd) {
            EXPECT_EQ(run.code, 0) << where;
        }
    }
}

std::string TestName(const ::testing::TestParamInfo<Screen>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryMainScreen, LayoutScreensRunTest, ::testing::ValuesIn(kScreens), TestName);

}  // namespace
