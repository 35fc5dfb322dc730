#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BuildSetting.h"
#include "app/GameMain.h"
#include "app/Messenger.h"
#include "devtools/DebugManager.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/services/SocialAccount.h"
#include "net/NetworkConnector.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

// The auto-play bot on the game's own road against the development server: a fresh device
// routes into stage 101, the bot plays it, answers the result, returns to the lobby, opens the
// head stage from the lobby, presses Play and plays it too.

namespace {

using nlohmann::json;

class AutoPlayFlowTest : public ::testing::Test {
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
    int Run(std::vector<std::string> extra, std::string& out, std::vector<json>& trace) {
        Reset();
        const std::filesystem::path tracePath = temp.Path() / "trace.jsonl";
        std::vector<std::string> args = {
            "game",      "--headless",       "--server",    server->baseUrl(),
            "--ca-file", server->caFile(),   "--data-dir",  (temp.Path() / "data").string(),
            "--trace",   tracePath.string(), "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        const int code = RunGame(static_cast<int>(argv.size()), argv.data());
        out = testing::internal::GetCapturedStdout();
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);)
            trace.push_back(json::parse(line));
        return code;
    }
    std::unique_ptr<testsupport::DevServerProcess> server =
        std::make_unique<testsupport::DevServerProcess>(GAME_CONTENT_DIR);
    testsupport::TempFolder temp{"autoplay-flow"};
};

TEST_F(AutoPlayFlowTest, TheBotPlaysOnFromTheLobby) {
    std::string out;
    std::vector<json> trace;
    const int code =
        Run({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "2"}, out, trace);
    ASSERT_EQ(code, 0) << out;
    std::vector<json> finishes;
    std::istringstream lines(out);
    json summary;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        const json record = json::parse(line);
        if (record.contains("finish")) finishes.push_back(record["finish"]);
        if (record.contains("summary")) summary = record["summary"];
    }
    ASSERT_EQ(finishes.size(), 2u) << out;
    EXPECT_EQ(summary["stages"], 2);
    EXPECT_EQ(finishes[0]["stage"], 101);
    // The lobby's road: the head stage opened from view 10 and Play pressed on view 5.
    std::vector<std::string> presses;
    for (const json& event : trace)
        if (event.value("ev", "") == "autoplay.answer") presses.push_back(event.value("press", ""));
    EXPECT_NE(std::find(presses.begin(), presses.end(), "OnClickHeadStageOpen"), presses.end());
    EXPECT_NE(std::find(presses.begin(), presses.end(), "OnClickPlay"), presses.end());
    int plays = 0;
    for (const json& event : trace)
        plays += event.value("ev", "") == "net.request" && event.value("cmd", "") == "ToS_PLAY_GAME" ? 1 : 0;
    EXPECT_EQ(plays, 2) << "each stage started on the server";
    EXPECT_FALSE(DebugManager::IsAutoPlay()) << "the run's switches end with it";
}

}  // namespace
