#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "content/ResourceLoaderManager.h"
#include "core/StageDataManager.h"
#include "devtools/DebugManager.h"
#include "devtools/IngameOnlyOneScene.h"
#include "devtools/TestScenes.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "tests/devtools/RunnerCli.h"
#include "tests/support/DevServer.h"
#include "tests/support/TempFolder.h"

// The single-stage runner is the test panel's headless face: its flags go into the panel's
// controls and the panel's own routines load the stage data file and start the stage. The map
// sources (the panel's Checkbox1 and Checkbox2) against the development server's map files.

namespace {

// A loopback port that was free a moment ago.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

nlohmann::json LastLine(const std::string& output, const char* key) {
    std::istringstream lines(output);
    nlohmann::json found;
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_object() && parsed.contains(key)) found = parsed[key];
    }
    return found;
}

// The development server with the packed test maps, its map tool listener on a port of its own,
// and the panel's settings pointing at both.
class MapSources : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Settings::ResetForTests();
        engine::io::Settings& settings = engine::io::Settings::Global();
        settings.LoadPackaged();
        toolPort = FreePort();
        server = std::make_unique<testsupport::DevServerProcess>(
            GAME_CONTENT_DIR, std::vector<std::string>{"--map-tool-port", std::to_string(toolPort)});
        settings.Set("caFile", server->caFile());
        settings.Set("devtools.contentBase", server->baseUrl());
        settings.Set("devtools.mapToolPort", toolPort);
        DebugManager::Reset();
        engine::io::PreferenceStore::ResetForTests();
    }
    void TearDown() override {
        server.reset();
        engine::io::Settings::ResetForTests();
        DebugManager::Reset();
        engine::io::PreferenceStore::ResetForTests();
    }

    int toolPort = 0;
    std::unique_ptr<testsupport::DevServerProcess> server;
};

// In the test scene: Checkbox1 loads "ruletest" from the content server's path, Checkbox2
// "test30" from the map tool's port, and "BtnStart" shows once a file is in.
TEST_F(MapSources, ThePanelsTogglesLoadTheMapFilesFromTheServers) {
    engine::WorldOptions options;
    options.fixedStep = true;
    engine::World world(options);
    engine::ui::Input::Reset();
    engine::net::HttpClient& http = engine::net::HttpClient::Global();
    http.SetCaFile(server->caFile());
    world.AddFrameHook(engine::FramePhase::PreUpdate, [&http] { http.Poll(); });
    IngameScene::RegisterScenes(world);
    TestScenes::Register(world);
    // No bundles are asked for here: the packaged assets stand in for them.
    ResourceLoaderManager::GetInstance()->UsePackagedAssetsOnly();
    world.LoadScene(IngameScene::kTestSceneName);
    world.Step();
    IngameOnlyOneScene* panel = IngameOnlyOneScene::Current();
    ASSERT_NE(panel, nullptr);
    const auto load = [&](const char* name, const char* toggle) {
        panel->toggle("Checkbox1")->Set(false);
        panel->toggle("Checkbox2")->Set(false);
        panel->toggle(toggle)->Set(true);
        panel->userIdLabel()->SetText(name);
        engine::Trace::CaptureForTests(true);
        engine::Trace::TakeCaptured();
        panel->OnClickUserID();
        // Until the file is in, or the download has ended without it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int idle = 0;
             !panel->IsShowBtnStart() && idle < 3 && std::chrono::steady_clock::now() < until;) {
            idle = http.PendingCount() > 0 ? 0 : idle + 1;
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::string address;
        for (const nlohmann::json& event : engine::Trace::TakeCaptured())
            if (event.value("ev", "") == "testScene.load") address = event.value("address", "");
        engine::Trace::CaptureForTests(false);
        return address;
    };

    EXPECT_EQ(load("ruletest", "Checkbox1"),
              server->baseUrl() + "/common/Fenwold/Mapfile/WebGL/ruletest.kwp");
    ASSERT_TRUE(panel->IsShowBtnStart());
    EXPECT_EQ(StageDataManager::GetInstance()->GetStageCount(), 15) << "ruletest is chapter 1";
    EXPECT_EQ(engine::io::PreferenceStore::GetString("IngameSceneTestID"), "ruletest");

    EXPECT_EQ(load("test30", "Checkbox2"),
              "https://127.0.0.1:" + std::to_string(toolPort) + "/kwp/test30.kwp");
    ASSERT_TRUE(panel->IsShowBtnStart());
    EXPECT_EQ(StageDataManager::GetInstance()->GetStageCount(), 30);
    panel->stageLabel()->SetText("16");
    EXPECT_TRUE(panel->StartStage(false)) << "the 16th stage of the map tool's file";

    // A map the server does not have: no file, no start button.
    load("missing", "Checkbox2");
    EXPECT_FALSE(panel->IsShowBtnStart());
    world.Quit();
    ResourceLoaderManager::UnplugHooks();
}

// The stage the panel's start routine started, from the run's trace.
int StartedStage(const std::filesystem::path& trace) {
    std::ifstream in(trace);
    int stage = -1;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("ev", "") == "testScene.start") stage = event.value("stage", -1);
    }
    return stage;
}

// The runner: --map NAME --source cdn|tool feed the same controls.
TEST_F(MapSources, TheRunnerTakesAMapFromEitherServer) {
    testsupport::TempFolder folder("map-runs");
    const std::string trace = (folder / "trace.jsonl").string();
    int code = 0;
    std::string out = RunCli(
        {"--test-stage", "103", "--map", "ruletest", "--source", "cdn", "--taps", "", "--trace", trace},
        code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_TRUE(LastLine(out, "result").is_object()) << out;
    EXPECT_EQ(StartedStage(trace), 103);
    out = RunCli({"--test-stage", "201", "--map", "ruletest", "--source", "cdn", "--taps", ""}, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("stage 201 is not in map ruletest"), std::string::npos) << out;
    out = RunCli(
        {"--test-stage", "201", "--map", "test30", "--source", "tool", "--taps", "", "--trace", trace}, code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(StartedStage(trace), 201);

    out = RunCli({"--test-stage", "101", "--map", "missing", "--source", "tool", "--taps", ""}, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("did not arrive"), std::string::npos) << out;
    out = RunCli({"--test-stage", "101", "--map", "../secret", "--source", "cdn", "--taps", ""}, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("not a plain name"), std::string::npos) << out;
    EXPECT_EQ(out.find("\"result\""), std::string::npos) << "nothing is played";
}

TEST(PanelRoad, MapFlagsGoTogetherAndWithoutTheStageFile) {
    const std::vector<std::vector<std::string>> bad = {
        {"--test-stage", "101", "--map", "ruletest"},
        {"--test-stage", "101", "--source", "cdn"},
        {"--test-stage", "101", "--map", "ruletest", "--source", "web"},
        {"--test-stage", "101", "--map", "ruletest", "--source", "cdn", "--stage-file", "x.kwp"},
    };
    for (const auto& args : bad) {
        int code = 0;
        const std::string out = RunCli(args, code);
        EXPECT_EQ(code, 2) << out;
        EXPECT_NE(out.find("--map"), std::string::npos) << out;
    }
}

// The panel's rules hold for the runner's flags: a fail count above 0 decides the sub-stage over
// --sub, and a stage number the file does not hold is refused rather than played as whichever
// entry sits at its place.
TEST(PanelRoad, TheRunnersFlagsFollowThePanelsRules) {
    int code = 0;
    const std::string byFailCount = RunCli({"--test-stage", "102", "--fail-count", "2", "--taps", ""}, code);
    ASSERT_EQ(code, 0) << byFailCount;
    const std::string both =
        RunCli({"--test-stage", "102", "--sub", "1", "--fail-count", "2", "--taps", ""}, code);
    ASSERT_EQ(code, 0) << both;
    EXPECT_EQ(both, byFailCount);
    for (const char* missing : {"120", "601", "9999"}) {
        const std::string out = RunCli({"--test-stage", missing, "--taps", "1,1"}, code);
        EXPECT_EQ(code, 1) << missing;
        EXPECT_NE(out.find(std::string("stage ") + missing + " is not in"), std::string::npos) << out;
        EXPECT_EQ(out.find("\"tap\""), std::string::npos) << "nothing is played";
    }
}

}  // namespace
