#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BuildSetting.h"
#include "app/GameMain.h"
#include "app/Messenger.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "net/NetworkConnector.h"
#include "tests/support/DevServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// `game --headless --press ...` (the real start-up) against the development server serving the
// build's content folder, as a player's device would run it.
class StartupFlowTest : public ::testing::Test {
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
    }
    struct Outcome {
        int code = 0;
        std::vector<json> trace;
        std::string err;
        std::vector<int> Steps() const {
            std::vector<int> steps;
            for (const json& line : trace)
                if (line.value("ev", "") == "connect.step") steps.push_back(line.value("step", -1));
            return steps;
        }
        std::vector<json> Events(const std::string& name) const {
            std::vector<json> out;
            for (const json& line : trace)
                if (line.value("ev", "") == name) out.push_back(line);
            return out;
        }
    };
    Outcome Run(std::vector<std::string> extra) {
        Reset();
        const fs::path tracePath = temp.Path() / "trace.jsonl";
        std::vector<std::string> args = {"game",      "--headless",       "--server",    server->baseUrl(),
                                         "--ca-file", server->caFile(),   "--data-dir",  data.string(),
                                         "--trace",   tracePath.string(), "--log-level", "error"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStderr();
        Outcome outcome;
        outcome.code = RunGame(static_cast<int>(argv.size()), argv.data());
        outcome.err = testing::internal::GetCapturedStderr();
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);)
            outcome.trace.push_back(json::parse(line));
        return outcome;
    }
    // A settings file: the packaged one with `changes` merged in.
    std::string Settings(const json& changes) {
        json settings = json::parse(
            engine::io::ReadFile(engine::io::Folders::PackagedPath() / "settings.json").value_or("{}"));
        settings.merge_patch(changes);
        const fs::path file = temp.Path() / "settings.json";
        EXPECT_TRUE(engine::io::WriteFileAtomic(file, settings.dump()));
        return file.string();
    }
    json Prefs() const {
        return json::parse(engine::io::ReadFile(data / "prefs.json").value_or("{}"), nullptr, false);
    }

    std::unique_ptr<testsupport::DevServerProcess> server =
        std::make_unique<testsupport::DevServerProcess>(GAME_CONTENT_DIR);
    testsupport::TempFolder temp{"startup-flow"};
    fs::path data = temp.Path() / "data";
};

TEST_F(StartupFlowTest, AFreshStartAcceptsRegistersAndGoesStraightIntoTheFirstStage) {
    const Outcome first = Run({"--press", "btnAccept;btnAgree;btnPlay"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.Steps(), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 18, 11}));
    // The connect request goes out while the step still reads 7, the login chain counts 0 to 3.
    std::vector<std::string> commands;
    std::vector<int> loginSeq;
    for (const json& request : first.Events("net.request")) {
        commands.push_back(request.value("cmd", ""));
        const std::string cmd = request.value("cmd", "");
        if (cmd == "ToS_AUTH" || cmd == "ToS_INIT" || cmd == "ToS_EVENT_INFO" || cmd == "ToS_GET_DECO")
            loginSeq.push_back(request.value("pseq", -1));
    }
    EXPECT_EQ(commands,
              (std::vector<std::string>{"ToS_GETURL", "ToS_CONNECT", "ToS_REGIST", "ToS_AUTH", "ToS_INIT",
                                        "ToS_EVENT_INFO", "ToS_GET_DECO", "ToS_PLAY_GAME"}));
    EXPECT_EQ(loginSeq, (std::vector<int>{0, 1, 2, 3}));
    const std::vector<json> routes = first.Events("connect.route");
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0]["to"], "InGame");
    EXPECT_EQ(routes[0]["stage"], 101);
    bool inGame = false;
    for (const json& step : first.Events("scene.step"))
        inGame = inGame || (step["target"] == "InGame" && step["effect"] == "Normal" && step["step"] == 6);
    EXPECT_TRUE(inGame);

    const json prefs = Prefs();
    EXPECT_EQ(prefs["SStorageAgree"], 1);
    EXPECT_EQ(prefs["AllAgreement"], 1);
    EXPECT_EQ(prefs["MapVersion"], "1");
    const std::string guest = prefs.value("GuestUserID", "");
    EXPECT_FALSE(guest.empty());
    // The guest token is only in the credential store.
    const std::string credentials =
        engine::io::ReadFile(data / "credentials" / "credentials.json").value_or("");
    EXPECT_NE(credentials.find("GuestAccessToken"), std::string::npos);
    EXPECT_EQ(engine::io::ReadFile(data / "prefs.json").value_or("").find("AccessToken"), std::string::npos);
    for (const json& line : first.trace)
        EXPECT_EQ(line.dump().find("access_token"), std::string::npos);

    // The second start: no consent popup, no terms, no registration, no stage file download;
    // the content patch (every stage's content was fetched once) asks before it downloads.
    const Outcome second = Run({"--press", "btnPlay;CommonPopup/btnOk"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.Steps(), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 16, 17, 18, 11}));
    int storageFrame = 0;
    int urlFrame = 0;
    for (const json& step : second.Events("connect.step")) {
        if (step["step"] == 5) storageFrame = step["f"];
        if (step["step"] == 7) urlFrame = step["f"];
    }
    EXPECT_EQ(urlFrame - storageFrame, 25) << "0.5 s, then on without a popup";
    EXPECT_EQ(Prefs().value("GuestUserID", ""), guest);
}

TEST_F(StartupFlowTest, OfflineItStopsInTheFourthStepAndItsButtonRestartsAtTheTitle) {
    const Outcome run = Run({"--settings", Settings({{"offline", true}}), "--frames", "600", "--press",
                             "ConnectNetworkPopup/btnOk"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Steps(), (std::vector<int>{1, 2, 3, 4, 2, 3, 4}));
    EXPECT_TRUE(run.Events("net.request").empty());
}

TEST_F(StartupFlowTest, StoreVersionsAboveTheBuildAskForAnUpdate) {
    struct Case {
        const char* what;
        json connect;
        std::vector<std::string> presses;
        std::vector<int> steps;
        bool forced;
    };
    const Case cases[] = {
        {"an optional update goes on after cancel",
         {{"MIN", "1.2.9"}, {"MAX", "1.10.0"}},
         {"btnAccept", "ForceUpdatePopup/btnOk", "ForceUpdatePopup/btnCancel"},
         {1, 2, 3, 4, 5, 7, 9, 10, 6},
         false},
        {"a forced update stops the flow",
         {{"MIN", "1.3.0"}, {"MAX", "1.10.0"}},
         {"btnAccept"},
         {1, 2, 3, 4, 5, 7},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.reset();
        const fs::path config = temp.Path() / "config.json";
        ASSERT_TRUE(engine::io::WriteFileAtomic(config, json{{"connect", c.connect}}.dump()));
        server = std::make_unique<testsupport::DevServerProcess>(
            GAME_CONTENT_DIR, std::vector<std::string>{"--events", config.string()});
        fs::remove_all(data);
        std::string presses;
        for (const std::string& press : c.presses)
            presses += (presses.empty() ? "" : ";") + press;
        const Outcome run = Run(
            {"--settings", Settings({{"buildVersion", "1.2.10"}}), "--frames", "900", "--press", presses});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<int> steps = run.Steps();
        steps.resize(std::min(steps.size(), c.steps.size()));
        EXPECT_EQ(steps, c.steps);
        if (c.forced) {
            EXPECT_EQ(run.Steps().size(), c.steps.size()) << "nothing after the forced popup";
        }
        const std::vector<json> updates = run.Events("connect.update");
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0]["forced"], c.forced);
    }
}

// The server's faults: every one leaves a way on, and a restart runs the road once more.
TEST_F(StartupFlowTest, ServerFaultsRestartTheRoadOnceAndKeepNothingBad) {
    struct Case {
        const char* what;
        std::function<void(testsupport::DevServerProcess&)> fault;
        std::string presses;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"a dropped login: back at 3, on to the title",
         [](testsupport::DevServerProcess& s) { EXPECT_TRUE(s.SetFault("ToS_AUTH", "drop", "", 0, 2)); },
         "btnAccept;btnAgree;btnPlay",
         {1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 3, 4, 5, 7, 9, 10, 6, 12, 16, 17, 18, 11}},
        // A dropped connection is tried once more by the transport; two drops fail the request.
        {"a dropped connect: the retry popup, back at 3, one pass on",
         [](testsupport::DevServerProcess& s) { EXPECT_TRUE(s.SetFault("ToS_CONNECT", "drop", "", 0, 2)); },
         "btnAccept;ConnectNetworkPopup/btnOk;btnAgree;btnPlay",
         {1, 2, 3, 4, 5, 7, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 18, 11}},
        {"a registration refused with a game error: the restart popup, confirmed, restarts at 2",
         [](testsupport::DevServerProcess& s) { EXPECT_TRUE(s.SetFault("ToS_REGIST", "error", 200004)); },
         "btnAccept;btnAgree;CommonPopup/btnOk;btnPlay",
         {1, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 2, 3, 4, 5, 7, 9, 10, 6, 12, 15, 16, 17, 18, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server and device for each case.
        server.reset();
        server = std::make_unique<testsupport::DevServerProcess>(GAME_CONTENT_DIR);
        fs::remove_all(data);
        c.fault(*server);
        const Outcome run = Run({"--press", c.presses});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.Steps(), c.steps);
        EXPECT_EQ(run.Events("connect.route").size(), 1u);
    }
}

TEST_F(StartupFlowTest, AStageFileThatDoesNotDecodeIsNotKept) {
    for (const char* action : {"corrupt", "truncate"}) {
        SCOPED_TRACE(action);
        ASSERT_TRUE(server->Reset());
        fs::remove_all(data);
        ASSERT_TRUE(server->SetContentFault("MapFile/stage.kwp", action));
        const Outcome run = Run({"--frames", "900", "--press", "btnAccept"});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.Steps(), (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10}));
        bool restart = false;
        for (const json& popup : run.Events("ui.popup"))
            restart = restart || popup.value("text", "").find("stage data") != std::string::npos;
        EXPECT_TRUE(restart) << "the restart popup 339";
        EXPECT_FALSE(Prefs().contains("MapVersion"));
        EXPECT_FALSE(fs::exists(data / "MapFile" / "stage.kwp"));
    }
}

}  // namespace
