// The champions league in the lobby through the game's start-up against the development server
// (serving the build's content): the lobby's badges show the player's place in the group and the
// next orange milestone from the server's store, and a seeded head stage moves them on the next
// start.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BuildSetting.h"
#include "app/GameMain.h"
#include "app/Messenger.h"
#include "core/LocalData.h"
#include "devtools/DebugManager.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/services/SocialAccount.h"
#include "net/NetworkConnector.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

namespace {

using Json = nlohmann::json;

class ChampionsServerRunTest : public ::testing::Test {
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
        LocalData::Reset();
    }

    struct Result {
        int code = 0;
        std::string out;
    };
    // Starts the game on this test's device (its data folder), as a person starts it again.
    Result RunGame(std::vector<std::string> extra) {
        Reset();
        std::vector<std::string> args = {
            "game",        "--headless",    "--server",   server.baseUrl(),
            "--ca-file",   server.caFile(), "--data-dir", (device.Path() / "data").string(),
            "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        Result result;
        result.code = GameEntry(static_cast<int>(argv.size()), argv.data());
        result.out = testing::internal::GetCapturedStdout();
        return result;
    }
    // The texts of the lobby's league badges in a --dump-ui, by label name.
    static std::map<std::string, std::string> Badges(const Result& run) {
        const size_t from = run.out.find('[');
        const Json ui = Json::parse(run.out.substr(std::min(run.out.size(), from)), nullptr, false);
        std::map<std::string, std::string> texts;
        for (const Json& widget : ui.is_array() ? ui : Json::array()) {
            const std::string path = widget.value("path", "");
            if (path.find("ChampionsRank/lbl") == std::string::npos &&
                path.find("RewardOrange/lbl") == std::string::npos)
                continue;
            if (widget.value("text", Json()).is_string())
                texts[path.substr(path.rfind('/') + 1)] = widget["text"].get<std::string>();
        }
        return texts;
    }

    testsupport::DevServerProcess server{GAME_CONTENT_DIR};
    testsupport::TempFolder device{"champions-server-run"};
};

TEST_F(ChampionsServerRunTest, TheLobbyBadgesShowThePlaceAndTheNextMilestoneFromTheStore) {
    const Result login = RunGame({"--login", "--popup", "ProfilePopup", "--dump-state"});
    ASSERT_EQ(login.code, 0) << login.out;
    const Json state =
        Json::parse(login.out.substr(std::min(login.out.size(), login.out.find('{'))), nullptr, false);
    const std::string me = state["PlayerData"].value("userId", "");
    ASSERT_FALSE(me.empty());

    // Every stage of the content cleared, a rival ahead in the running league.
    Json stages = Json::object();
    for (int chapter = 1; chapter <= 4; ++chapter)
        for (int stage = 1; stage <= 15; ++stage)
            stages[std::to_string(chapter * 100 + stage)] = 1;
    ASSERT_TRUE(server.SetPlayer({{"user_id", me}, {"stages", stages}}));
    ASSERT_TRUE(server.SetPlayer({{"user_id", "GRIVAL1"}, {"create", true}, {"nickname", "Rival"}}));
    ASSERT_TRUE(server.SetSeason({{"id", "C1"},
                                  {"kind", "champions"},
                                  {"starts_in", -600},
                                  {"ends_in", 86400},
                                  {"add_info",
                                   {{"orange_stage0", "5"},
                                    {"orange_count0", "20"},
                                    {"orange_stage1", "12"},
                                    {"orange_count1", "30"}}},
                                  {"members", {{"GRIVAL1", 8}, {me, 2}}}}));

    const Result lobby = RunGame({"--press", "btnAccept;btnAgree;btnPlay", "--dump-ui"});
    ASSERT_EQ(lobby.code, 0) << lobby.out;
    auto badges = Badges(lobby);
    EXPECT_EQ(badges["lblnum"], "2");
    EXPECT_EQ(badges["lblStage"], "5");
    EXPECT_EQ(badges["lblReward"], "x20");

    // A head stage seeded past the rival's: first place and the next milestone at the next start
    // (which asks before downloading the next asset bundles).
    ASSERT_TRUE(server.SetSeason({{"id", "C1"}, {"members", {{me, 9}}}}));
    const Result again = RunGame({"--press", "btnPlay;CommonPopup/btnOk", "--dump-ui"});
    ASSERT_EQ(again.code, 0) << again.out;
    badges = Badges(again);
    EXPECT_EQ(badges["lblnum"], "1");
    EXPECT_EQ(badges["lblStage"], "12");
    EXPECT_EQ(badges["lblReward"], "x30");
}

}  // namespace
