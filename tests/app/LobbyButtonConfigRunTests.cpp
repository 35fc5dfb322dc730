// The server's button configuration ("BTN_CONFIG": a head-stage index from which a side button
// shows) through `game --headless --scene Lobby --login --dump-ui` against the development server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRunSupport.h"
#include "tests/support/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class LobbyButtonConfigRunTest : public GameRunTest {
protected:
    LobbyButtonConfigRunTest() : GameRunTest("lobby-button-config-run") {}

    // The lobby's shown widgets (paths below "UI Root/Camera/") after a login against a server
    // whose events are `events`.
    std::set<std::string> LobbyShown(const Json& events) {
        std::ofstream(dir / "config.json") << Json{{"events", events}}.dump();
        testsupport::DevServerProcess server(
            fs::path{}, std::vector<std::string>{"--events", (dir / "config.json").string()});
        ResetAll();
        std::filesystem::remove(TracePath());
        std::filesystem::remove_all(dir / "data");  // a new device for each server
        const Result run = RunAgainst(server, {"--scene", "Lobby", "--login", "--dump-ui"});
        EXPECT_EQ(run.code, 0) << run.err;
        std::set<std::string> shown;
        for (const auto& [path, text] : ShownWidgets(run.out))
            shown.insert(path);
        return shown;
    }
};

// A new player's head stage is index 0: a button configured from index 1 hides, one from 0 or not
// configured shows; the other side buttons follow their own keys.
TEST_F(LobbyButtonConfigRunTest, TheServersButtonSettingsShowAndHideTheSideButtons) {
    constexpr const char* kMail = "LobbyScene/sidePos/sideIcons/mail/btnMail";
    constexpr const char* kRanking = "LobbyScene/sidePos/sideIcons/ranking/btnRank";
    constexpr const char* kSetting = "LobbyScene/sidePos/sideIcons/setting/btnSetting";
    struct Case {
        const char* name;
        Json config;
        bool mail;
        bool ranking;
    };
    const Case cases[] = {
        {"mail from index 1", {{"BTN_MAIL", "1"}}, false, true},
        {"mail from index 0", {{"BTN_MAIL", "0"}}, true, true},
        {"nothing configured", Json::object(), true, true},
        {"ranking from index 3", {{"BTN_RANKING", "3"}, {"BTN_MAIL", "0"}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> shown =
            LobbyShown(Json::array({{{"event_code", "BTN_CONFIG"}, {"add_info", c.config}}}));
        ASSERT_TRUE(shown.contains(kSetting)) << "the lobby is up";
        EXPECT_EQ(shown.contains(kMail), c.mail);
        EXPECT_EQ(shown.contains(kRanking), c.ranking);
    }
}

}  // namespace
