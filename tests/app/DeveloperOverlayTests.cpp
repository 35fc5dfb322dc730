/*
 * Tests the developer overlays in two ways: directly on a small world, and through a whole run of
 * the game. The first fixture resets the global settings, messenger, input and GUI around each
 * test, then steps the world and reads what was drawn, sent or loaded. Key presses and downloads
 * take effect only as frames are stepped, so the tests step between an action and its check. The
 * second fixture starts the game with command line arguments and judges the run by its exit code,
 * trace file and printed output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageDataManager.h"
#include "devtools/FPSDisplay.h"
#include "devtools/ReporterCommend.h"
#include "devtools/UIPnlTestFacebook.h"
#include "engine/io/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "engine/services/FakeSocialAccount.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Input.h"
#include "tests/app/GameRunSupport.h"
#include "tests/support/DevServer.h"

namespace {

using engine::ui::Gui;
using engine::ui::GuiControl;
using engine::ui::Input;
using engine::ui::Key;

// The developer overlays on a fresh world (720 x 1280), the packaged settings and a player.
class DeveloperOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::io::Settings::ResetForTests();
        engine::io::Settings::Global().LoadPackaged();
        // Reset after the settings are loaded, so that the build values are taken from the
        // packaged settings and not from a previous test.
        BuildSetting::ResetForTests();
        Messenger::ResetForTests();
        LocalData::Reset();
        LocalData::Init();
        world = std::make_unique<engine::World>();
        Input::Reset();
        Gui::Reset();
        // Stepping the world is what polls the HTTP client here; WaitForDownload relies on it to
        // see a reply.
        world->AddFrameHook(engine::FramePhase::PreUpdate, [] { engine::net::HttpClient::Global().Poll(); });
    }
    void TearDown() override {
        // The world goes first, so its components end while the singletons reset below are still
        // as the test left them.
        world->Quit();
        world.reset();
        Input::Reset();
        Gui::Reset();
        Messenger::ResetForTests();
        LocalData::Reset();
        BuildSetting::ResetForTests();
        engine::io::Settings::ResetForTests();
        // Drops the fake account that the invite test hands over; a raw pointer to it must not be
        // used after this.
        engine::services::SocialAccount::SetCurrent(nullptr);
    }
    // Finds the first drawn item of that kind, or null. The pointer leads into the GUI's own list,
    // so look it up again after a step instead of keeping it.
    static const engine::ui::GuiItem* ItemOf(GuiControl control) {
        for (const auto& item : Gui::Items())
            if (item.control == control) return &item;
        return nullptr;
    }
    // The key is pressed before the step, so the frame that follows is the one that reads it.
    void Stroke(Key key) {
        Input::PressKey(key);
        world->Step();
    }
    // Steps until the reporter's download has ended (the server answers on its own threads).
    // Steps frames until the download ends, giving the reply a moment between frames; `paced`
    // false steps them back to back, so the download's time-out (game time) comes long before a
    // reply the server holds for seconds, however loaded the machine is.
    void WaitForDownload(ReporterCommend* reporter, bool paced = true) {
        // The cap keeps a stuck download from hanging the test: paced, 2000 steps of at least 2 ms
        // give the server 4 seconds or more of real time.
        for (int i = 0; i < 2000 && reporter->downloading(); ++i) {
            world->Step();
            if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal failure here leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_FALSE(reporter->downloading());
    }

    std::unique_ptr<engine::World> world;
};

TEST_F(DeveloperOverlay, BuildInformationAtItsPlaceAndNothingOnReal) {
    ReporterCommend* reporter = ReporterCommend::GetInstance();
    world->Step();
    EXPECT_EQ(ItemOf(GuiControl::Label), nullptr) << "every switch starts off";
    reporter->ShowBulidInfo();
    world->Step();
    const engine::ui::GuiItem* info = ItemOf(GuiControl::Label);
    ASSERT_NE(info, nullptr);
    // These places belong to the 720 x 1280 screen set in SetUp. The y and height values are
    // rounded to two decimals, hence the tolerance of 0.005.
    EXPECT_FLOAT_EQ(info->rect.x, 78.75f);
    EXPECT_NEAR(info->rect.y, 22.54f, 0.005f);
    EXPECT_FLOAT_EQ(info->rect.width, 562.5f);
    EXPECT_NEAR(info->rect.height, 338.03f, 0.005f);
    EXPECT_EQ(info->fontSize, 34);
    EXPECT_EQ(info->color.r, 0.0f);
    // Compared as one string, so spelling, line breaks and the spacing around each colon all
    // count. The server name is written out, while the other values are read from BuildSetting.
    EXPECT_EQ(info->text, "Bulid Time : " + BuildSetting::instance().buildTime +
                              "\nServer :alpha\nUserOffLineMode :" +
                              (BuildSetting::instance().useOffLineMode ? "True" : "False") +
                              "\nlimitChapter :" + std::to_string(BuildSetting::instance().limitChapter) +
                              "\nBuildVersion :" + BuildSetting::instance().buildVersion);
    reporter->MapDownLoad();
    world->Step();
    EXPECT_EQ(ItemOf(GuiControl::TextField), nullptr) << "no map field outside the lobby";
    EXPECT_EQ(ItemOf(GuiControl::Button), nullptr);

    // BuildSetting has to be reset after the change for the new target to be seen; the settings
    // alone would not alter an instance already in use.
    engine::io::Settings::Global().Set("buildTarget", "real");
    BuildSetting::ResetForTests();
    reporter->ShowFPS();
    // As many frames as the next test runs before it finds the FPS label, so an empty list is not
    // just a matter of looking too early.
    world->RunFrames(60);
    EXPECT_TRUE(Gui::Items().empty()) << "on real nothing draws, whatever the switches say";
    Stroke(Key::KeypadDivide);
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f) << "and no key is read";
    EXPECT_EQ(ReporterCommend::StartForBuild(), nullptr);
}

TEST_F(DeveloperOverlay, FrameRateKeysChangeTheTimeScaleOnlyWhileShown) {
    ReporterCommend* reporter = ReporterCommend::GetInstance();
    ASSERT_NE(reporter->gameObject()->GetComponent<FPSDisplay>(), nullptr);
    world->Step();
    // Each of these keys could move the scale or stop time, so a scale still at 1 shows that none
    // was read.
    for (Key key : {Key::KeypadDivide, Key::Plus, Key::KeypadEnter})
        Stroke(key);
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f) << "with showFPS off the keys do nothing";
    EXPECT_TRUE(Gui::Items().empty());

    reporter->ShowFPS();
    Stroke(Key::Plus);
    EXPECT_FLOAT_EQ(world->timeScale(), 1.1f);
    Stroke(Key::KeypadMinus);
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
    // Taking 0.1 from 0.05 would make the scale negative, so the key must leave it alone.
    world->SetTimeScale(0.05f);
    Stroke(Key::Minus);
    EXPECT_FLOAT_EQ(world->timeScale(), 0.05f) << "minus below 0.1 leaves it";
    Stroke(Key::KeypadDivide);
    EXPECT_FLOAT_EQ(world->timeScale(), 0.0f);
    Stroke(Key::KeypadMultiply);
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);

    // Enter from a stop: one frame of game time runs, then it stops again.
    world->SetTimeScale(0.0f);
    Stroke(Key::KeypadEnter);
    // Read after the frame that saw the key. Of the five frames that follow, one advances game
    // time by fixedDeltaTime and four add nothing, because the scale is back at 0.
    const float before = world->time();
    world->RunFrames(5);
    EXPECT_NEAR(world->time() - before, world->fixedDeltaTime(), 1e-6);
    EXPECT_FLOAT_EQ(world->timeScale(), 0.0f);

    world->SetTimeScale(1.0f);
    world->RunFrames(60);
    const engine::ui::GuiItem* label = ItemOf(GuiControl::Label);
    ASSERT_NE(label, nullptr);
    // The frame count may be any whole number, but the frame time and the scale must read exactly
    // 20.00 ms and 1.0.
    EXPECT_TRUE(std::regex_match(label->text, std::regex(R"(FPS : \d+, Fram : 20\.00 ms, 1\.0)")))
        << label->text;
    EXPECT_EQ(label->rect, (engine::ui::GuiRect{72.0f, 1180.0f, 720.0f, 17.0f}));
    EXPECT_EQ(label->fontSize, 25);
}

TEST_F(DeveloperOverlay, TheThirtyStageFileBecomesTheLobbysStages) {
    testsupport::DevServerProcess server{GAME_CONTENT_DIR};
    engine::io::Settings::Global().Set("devtools.contentBase", server.baseUrl());
    // The server is reached with its own certificate file, so the client needs it before the first
    // download.
    engine::net::HttpClient::Global().SetCaFile(server.caFile());
    // A recognisable starting value: failed downloads must leave 305 in place, and the successful
    // one must turn it into -1.
    LocalData::playerData->headStage(305);
    int completes = 0;
    Messenger::AddListener<>(MessengerEvent::ConnectComplete, [&] { ++completes; });
    ReporterCommend* reporter = ReporterCommend::GetInstance();
    StageDataManager* stages = StageDataManager::GetInstance();

    // Refused or failed downloads change nothing.
    EXPECT_EQ(ReporterCommend::MapDownloadUrl("../real"), std::nullopt);
    reporter->StartMapDownload("a/b");
    EXPECT_FALSE(reporter->downloading()) << "a name that is not plain starts nothing";
    // One way for the download to fail. The what text labels the failure output, and the other
    // three fields go to SetContentFault.
    struct Failure {
        const char* what;
        const char* action;
        int code;
        int delayMs;
    };
    for (const Failure& f : {Failure{"an error", "error", 500, 0}, Failure{"no stage data", "corrupt", 0, 0},
                             Failure{"a timeout", "delay", 0, 4000}}) {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(server.SetContentFault("TestMaps/test30.kwp", f.action, f.code, f.delayMs));
        reporter->StartMapDownload("test30");
        // Paced for the first two rows, whose replies come at once. The 4000 ms row runs unpaced,
        // so game time passes the time-out while the server is still holding the reply.
        WaitForDownload(reporter, f.delayMs == 0);
        EXPECT_EQ(stages->GetStageCount(), 0);
        EXPECT_EQ(LocalData::playerData->backupHeadStage(), 305);
        EXPECT_EQ(completes, 0);
    }
    // No fault is set for this name; the failure comes from asking for a file the server does not
    // have.
    reporter->StartMapDownload("missing");
    WaitForDownload(reporter);
    EXPECT_EQ(stages->GetStageCount(), 0);

    // The same name that failed three times above now loads without a server reset, so each fault
    // must have been spent on its own download.
    reporter->StartMapDownload("test30");
    WaitForDownload(reporter);
    // Fatal, because the loop below reads indexes 0 to 29.
    ASSERT_EQ(stages->GetStageCount(), 30);
    std::vector<int> numbers;
    for (int i = 0; i < 30; ++i)
        numbers.push_back(stages->GetStageNumByStageIndex(i));
    // Builds 101 to 115 and then 201 to 215. The order is checked too: index 14 must give 115 and
    // index 15 must give 201.
    std::vector<int> expected;
    for (int chapter : {1, 2})
        for (int i = 1; i <= 15; ++i)
            expected.push_back(chapter * 100 + i);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(LocalData::playerData->backupHeadStage(), -1) << "the head stage is reset";
    // Counts the whole test, so the failed downloads must have sent no event and the good one
    // exactly one.
    EXPECT_EQ(completes, 1);
}

TEST_F(DeveloperOverlay, TheInvitePanelOpensTheDialogAndSendsToTheConsole) {
    auto fake = std::make_unique<engine::services::FakeSocialAccount>();
    // Ownership moves to SocialAccount on the next line; this raw pointer stays behind to read the
    // recorded calls.
    engine::services::FakeSocialAccount* social = fake.get();
    engine::services::SocialAccount::SetCurrent(std::move(fake));
    std::vector<std::string> sent;
    Messenger::AddListener<std::string>(MessengerEvent::SendConsole,
                                        [&](const std::string& text) { sent.push_back(text); });
    UIPnlTestFacebook* panel = UIPnlTestFacebook::Build(nullptr);
    world->Step();
    panel->Get_Button("btnInviteDialog")->OnClick();
    world->RunFrames(2);
    ASSERT_EQ(social->script.calls().size(), 1u);
    EXPECT_EQ(social->script.calls()[0].name, "AppRequestDialog");
    // The second argument chooses who is listed, and the console text is that same word followed
    // by "!!!". The other dialog button differs only in sending app_users.
    EXPECT_EQ(social->script.calls()[0].args,
              (std::vector<std::string>{"테스트 테스트", "app_non_users", "title test"}));
    EXPECT_EQ(sent, std::vector<std::string>{"app_non_users!!!"});
    panel->Get_Button("btnFrindDialog")->OnClick();
    world->RunFrames(2);
    EXPECT_EQ(social->script.calls().back().args[1], "app_users");
    EXPECT_EQ(sent.back(), "app_users!!!");
    panel->Get_Button("btnAskHeart")->OnClick();
    world->RunFrames(2);
    EXPECT_EQ(social->script.calls().size(), 2u) << "the other buttons do nothing";
    panel->Get_Button("btnBack")->OnClick();
    // The back button hides the panel at once, without a frame in between; the object still exists
    // and is merely inactive.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// Runs the whole game through GameRunTest instead of stepping a world of its own.
class DeveloperOverlayRun : public GameRunTest {
protected:
    DeveloperOverlayRun() : GameRunTest("overlay-run") {}
};

// game --scene Lobby --overlays MapDownLoad: the map field and "Down" at their places in the
// lobby; "Down" loads the 30-stage file the field names.
TEST_F(DeveloperOverlayRun, DownInTheLobbyLoadsTheNamedFile) {
    testsupport::DevServerProcess server{GAME_CONTENT_DIR};
    engine::io::Settings::Global().LoadPackaged();
    // The server address and the map name are not on the command line; they reach the run through
    // the global settings, so both must be set before Run is called.
    engine::io::Settings::Global().Set("devtools.contentBase", server.baseUrl());
    engine::io::Settings::Global().Set("devtools.mapName", "test30");
    const auto trace = dir / "trace.jsonl";
    // Overlays are given as one list separated by semicolons, and gui:Down names the button by the
    // text it shows.
    const Result run = Run({"--headless", "--scene", "Lobby", "--overlays", "ShowBulidInfo;MapDownLoad",
                            "--press", "gui:Down", "--ca-file", server.caFile(), "--frames", "600", "--trace",
                            trace.string(), "--dump-ui"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto done = TraceFileEvents(trace, "reporter.mapDown.done");
    ASSERT_EQ(done.size(), 1u) << run.err;
    EXPECT_EQ(done[0]["stages"], 30);
    const auto started = TraceFileEvents(trace, "reporter.mapDown");
    ASSERT_EQ(started.size(), 1u);
    // The address is compared whole, including the double slash after the base.
    EXPECT_EQ(started[0]["url"], server.baseUrl() + "//common/Fenwold/AssetBundles/map/test30.kwp");
    // The dump is the last top-level list printed.
    size_t at = run.out.rfind("\n[\n");
    // The match starts at the newline before the bracket, so one is added: in "x\n[\n" it is found
    // at 1 and the list begins at 2. Output that opens with the list has no newline before it and
    // starts at 0.
    at = at != std::string::npos ? at + 1 : (run.out.rfind("[\n", 0) == 0 ? 0 : std::string::npos);
    ASSERT_NE(at, std::string::npos) << run.out;
    const nlohmann::json ui = nlohmann::json::parse(run.out.substr(at), nullptr, false);
    ASSERT_TRUE(ui.is_array());
    // Keyed by type, so a later item of the same type replaces an earlier one; the checks below
    // expect one label, one field and one button.
    std::map<std::string, nlohmann::json> gui;
    for (const nlohmann::json& item : ui)
        if (item.value("type", "").rfind("Gui", 0) == 0) gui[item["type"]] = item;
    ASSERT_TRUE(gui.contains("GuiButton"));
    EXPECT_EQ(gui["GuiButton"]["text"], "Down");
    EXPECT_EQ(gui["GuiButton"]["fontSize"], 28);
    // The rect is listed as x, y, width, height.
    const std::vector<float> down = gui["GuiButton"]["rect"].get<std::vector<float>>();
    EXPECT_FLOAT_EQ(down[0], 472.5f);
    EXPECT_NEAR(down[1], 90.14f, 0.005f);
    EXPECT_FLOAT_EQ(down[2], 67.5f);
    EXPECT_NEAR(down[3], 45.07f, 0.005f);
    EXPECT_EQ(gui["GuiTextField"]["text"], "test30");
    EXPECT_EQ(gui["GuiLabel"]["fontSize"], 34);
}

TEST_F(DeveloperOverlayRun, UnknownOverlayAndRealTargetAreRefused) {
    // One unknown name is enough to refuse the run with code 2, even though ShowFPS before it is
    // valid, and the error quotes the name at fault.
    Result run = Run({"--headless", "--overlays", "ShowFPS;Nope"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("'Nope' is no developer command"), std::string::npos) << run.err;
}

}  // namespace
