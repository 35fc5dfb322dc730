/*
 * Presses the finish-report buttons one by one against a live development server, then runs
 * UITestInGame and testLobbyScene in a bare fixed-step world with no server. Press is the core: it
 * builds a whole game run around one button and reads the report back from the debug log, not from
 * the server. Settings, log sink and log level are process-wide, so they are set before the runner
 * starts, and the log is put back after it is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameMain.h"
#include "app/SceneManager.h"
#include "devtools/StageRunner.h"
#include "devtools/TestScenes.h"
#include "devtools/UITestInGame.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "tests/devtools/HandMadeStage.h"
#include "tests/support/DevServer.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

// The finish-report test buttons beside the in-game view, through the development server: each
// sends its stage's grade score and stars as a real finish report, and the reply loads the lobby.

namespace {

class TestButtonsRun : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetGameProcess();
        server = std::make_unique<testsupport::DevServerProcess>();
        handmade::Stage stage;
        stage.drawing = {"r r g b y", "g b y o g", "b y o g b", "y o g b y", "o g b y o"};
        stage.grades = {9000, 6000, 3000};
        file = std::make_unique<handmade::StageFile>(std::vector<handmade::Stage>{stage, stage});
    }
    void TearDown() override { testsupport::ResetGameProcess(); }
    // Logs in, starts stage 101 on the server, presses the button and answers: the finish
    // report sent, or null.
    nlohmann::json Press(const std::string& button, SceneManager::SceneName* loading = nullptr) {
        const std::vector<std::string> args = {"game",
                                               "--server",
                                               server->baseUrl(),
                                               "--ca-file",
                                               server->caFile(),
                                               "--data-dir",
                                               (temp.Path() / "data").string(),
                                               "--log-level",
                                               "error"};
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        const engine::io::CommandLine commandLine(static_cast<int>(argv.size()), argv.data());
        // Written into the global settings before the runner exists, so that its login finds this
        // test's server, certificate file and data folder.
        engine::io::ApplyStandardOverrides(commandLine, engine::io::Settings::Global());
        std::vector<std::string> sent;
        const engine::LogLevel level = engine::Log::Level();
        // Comes after the overrides, which carry a log level of error, so that Debug is the level
        // in force during the run.
        engine::Log::SetLevel(engine::LogLevel::Debug);
        // The sink holds a reference to sent, so it has to be taken out before Press returns.
        engine::Log::SetSink([&sent](engine::LogLevel, std::string_view line) {
            if (line.starts_with("net: ToS_FINISH_GAME -> ")) sent.emplace_back(line);
        });
        StageRunner::Options options;
        options.stage = 101;
        options.stageFile = file->path();
        options.login = true;
        options.presses = {button};
        nlohmann::json report;
        {
            // The inner block ends the runner while the sink is still in place; only then are the
            // log and the game process put back.
            StageRunner runner(options);
            if (!runner.Start()) {
                // ASSERT_TRUE cannot be used here: it returns without a value, and Press has to
                // return the report.
                ADD_FAILURE() << runner.error();
            } else {
                EXPECT_TRUE(runner.WaitIdle());
                EXPECT_TRUE(runner.PlayPresses()) << runner.error();
                if (loading) *loading = SceneManager::GetInstance()->loadingScene();
            }
        }
        engine::Log::SetSink({});
        engine::Log::SetLevel(level);
        testsupport::ResetGameProcess();
        // No report and more than one both end as null, so a button that sends twice fails its
        // test just as a silent one does.
        if (sent.size() != 1) return report;
        // Cuts the line at its first brace and parses the rest with exceptions off: broken JSON
        // gives a discarded value, which is not an object and fails the caller's check.
        return nlohmann::json::parse(sent[0].substr(sent[0].find('{')), nullptr, false);
    }
    testsupport::TempFolder temp{"test_buttons"};
    std::unique_ptr<testsupport::DevServerProcess> server;
    std::unique_ptr<handmade::StageFile> file;
};

TEST_F(TestButtonsRun, EachButtonSendsItsGradeAndTheReplyLoadsTheLobby) {
    struct Case {
        const char* button;
        int score;
        int stars;
    };
    // The button numbers run against the order of stage.grades: btnSuccess_02 goes with the first
    // entry, 9000 and three stars, btnSuccess_00 with the last, 3000 and one star.
    for (const Case c : {Case{"btnSuccess_02", 9000, 3}, Case{"btnSuccess_01", 6000, 2},
                         Case{"btnSuccess_00", 3000, 1}, Case{"btnFail", 0, 0}}) {
        // Starts at a value other than the expected Lobby, so a Press that leaves it alone cannot
        // pass.
        SceneManager::SceneName loading = SceneManager::SceneName::InGame;
        const nlohmann::json report = Press(c.button, &loading);
        ASSERT_TRUE(report.is_object()) << c.button << ": one finish report";
        // The default of -1 keeps a missing key apart from the real 0 expected of btnFail.
        EXPECT_EQ(report.value("score", -1), c.score) << c.button;
        EXPECT_EQ(report.value("star", -1), c.stars) << c.button;
        EXPECT_EQ(loading, SceneManager::SceneName::Lobby) << c.button << ": ToC_FINISH_GAME loads the lobby";
    }
}

// Any reply but "ToC_FINISH_GAME" (an error reply) leaves the scene as it is.
TEST(TestButtons, AnErrorReplyChangesNothing) {
    engine::WorldOptions options;
    options.fixedStep = true;
    engine::World world(options);
    auto* buttons = UITestInGame::Build(engine::GameObject::Create("Root"));
    SceneManager* scenes = SceneManager::GetInstance();
    scenes->SetCurrentScene(SceneManager::SceneName::InGame);
    buttons->FinishGameCallback("ToC_ERROR", "{}");
    EXPECT_EQ(scenes->GetLoadingStep(), SceneManager::LoadingStep::None);
    EXPECT_EQ(scenes->currentScene(), SceneManager::SceneName::InGame);
    ASSERT_NE(buttons->btnSuccess_02.get(), nullptr);
    EXPECT_EQ(buttons->btnSuccess_02->onClick.size(), 1u) << "bound once";
    world.Quit();
}

// The test lobby's field shows the head stage; a change of it is kept, the button does nothing.
TEST(TestLobby, TheFieldKeepsItsValueAndTheButtonDoesNothing) {
    engine::io::Settings& settings = engine::io::Settings::Global();
    if (!settings.Loaded()) settings.LoadPackaged();
    engine::WorldOptions options;
    options.fixedStep = true;
    engine::World world(options);
    engine::ui::Input::Reset();
    TestScenes::Register(world);
    ASSERT_TRUE(world.LoadScene(testLobbyScene::kSceneName));
    world.Step();
    auto* lobby = world.FindObjectOfType<testLobbyScene>();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->inputStageNum.get(), nullptr);
    EXPECT_EQ(lobby->_stageNumber, "");
    lobby->inputStageNum->SetText("204");
    lobby->OnChangeStageNumber();
    EXPECT_EQ(lobby->_stageNumber, "204");
    // The step after the click gives a scene load time to show, so the unchanged scene name means
    // something.
    lobby->btnGoIngame->Click();
    world.Step();
    EXPECT_EQ(lobby->_stageNumber, "204");
    EXPECT_EQ(world.activeScene().name(), testLobbyScene::kSceneName);
    world.Quit();
}

}  // namespace
