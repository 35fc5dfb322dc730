/*
 * Opens the test scene in a seeded fixed-step world and drives its panel directly through labels,
 * toggles and click handlers, checking the results in the panel, StageManager and the replay
 * viewer. A stage file has to reach the panel through OnFinishDownloadStage or InitCallback before
 * a start can work; OnClickStart then turns the labels into a stage choice. Frames pass when a
 * test steps the world, so waits are loops with a frame limit. Debug switches, preferences and
 * loader hooks outlive a world, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/StageDataManager.h"
#include "devtools/DebugManager.h"
#include "devtools/IngameOnlyOneScene.h"
#include "devtools/IngameReplayManager.h"
#include "devtools/StageRunner.h"
#include "devtools/TestScenes.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "tests/devtools/HandMadeStage.h"
#include "tests/support/TempFolder.h"
#include "ui/PopupManager.h"

namespace {

// Reads the file as raw bytes, without line-end translation. A file that cannot be opened yields
// an empty body, not an error.
StageArrData ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return StageArrData{std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// The test scene with its panel, as game --scene IngameSceneTest opens it.
class TestScenePanel : public ::testing::Test {
protected:
    // The order matters: global state is cleared before the world is made, both scene
    // registrations come before LoadScene, and one step passes before Current is asked for the
    // panel. The fixed seed makes the world's random draws repeatable. A null panel is a fatal
    // failure, so the test body is then skipped.
    void SetUp() override {
        DebugManager::Reset();
        engine::io::PreferenceStore::ResetForTests();
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        engine::WorldOptions options;
        options.fixedStep = true;
        options.seed = 5;
        world = std::make_unique<engine::World>(options);
        engine::ui::Input::Reset();
        IngameScene::RegisterScenes(*world);
        TestScenes::Register(*world);
        world->LoadScene(IngameScene::kTestSceneName);
        world->Step();
        panel = IngameOnlyOneScene::Current();
        ASSERT_NE(panel, nullptr);
    }
    // The world goes first, while the hooks and switches its objects may use are still in place.
    void TearDown() override {
        world->Quit();
        world.reset();
        ResourceLoaderManager::UnplugHooks();
        DebugManager::Reset();
        engine::io::PreferenceStore::ResetForTests();
    }
    // The packaged stage file, taken in as the download would hand it over.
    void LoadPackaged() { panel->OnFinishDownloadStage(ReadFile(StageDataManager::PackagedStageFilePath())); }
    void Label(engine::ui::Label* label, const char* text) { label->SetText(text); }

    std::unique_ptr<engine::World> world;
    // Not owned: the panel belongs to the loaded scene and is valid only as long as world lives.
    IngameOnlyOneScene* panel = nullptr;
};

TEST_F(TestScenePanel, TheSourceDecidesTheAddress) {
    Label(panel->userIdLabel(), "ruletest");
    EXPECT_EQ(panel->StageFileAddress(), "") << "no source toggle";
    panel->toggle("Checkbox1")->Set(true);
    EXPECT_EQ(panel->StageFileAddress(), "https://127.0.0.1:7443/common/Fenwold/Mapfile/WebGL/ruletest.kwp");
    panel->toggle("Checkbox1")->Set(false);
    panel->toggle("Checkbox2")->Set(true);
    EXPECT_EQ(panel->StageFileAddress(), "https://127.0.0.1:8011/kwp/ruletest.kwp");
    // Checkbox2 stays on throughout, so the empty address is due to the name: dots with a slash, a
    // slash, a question mark, nothing at all and a space are each refused.
    for (const char* name : {"../secret", "a/b", "x?y=1", "", "a b"}) {
        Label(panel->userIdLabel(), name);
        EXPECT_EQ(panel->StageFileAddress(), "") << "not a plain name: " << name;
    }
    // The label still holds the refused "a b" and Checkbox2 is still on; the local file's address
    // comes back all the same.
    DebugManager::_isLocalMapFile = true;
    EXPECT_EQ(panel->StageFileAddress(), "file://" + StageDataManager::PackagedStageFilePath().string())
        << "the local switch beats the toggles";
}

TEST_F(TestScenePanel, StartStaysHiddenUntilAStageFileArrives) {
    world->Step();
    EXPECT_FALSE(panel->IsShowBtnStart());
    panel->InitCallback();
    EXPECT_FALSE(panel->IsShowBtnStart()) << "no source, no file";
    panel->OnFinishDownloadStage(StageArrData{std::string("QX0006 this is not a stage file")});
    EXPECT_FALSE(panel->IsShowBtnStart()) << "a body that is no stage data changes nothing";
    DebugManager::_isLocalMapFile = true;
    // No step follows this call, so with the local switch on the file has to be taken in before
    // InitCallback returns.
    panel->InitCallback();
    EXPECT_TRUE(panel->IsShowBtnStart());
}

TEST_F(TestScenePanel, StartPlaysTheChosenStageAndSubStage) {
    LoadPackaged();
    Label(panel->stageLabel(), "2");
    Label(panel->failCountLabel(), "2");
    Label(panel->subStageLabel(), "1");
    engine::Trace::CaptureForTests(true);
    engine::Trace::TakeCaptured();
    panel->OnClickStart();
    std::vector<nlohmann::json> prepared;
    for (nlohmann::json& event : engine::Trace::TakeCaptured())
        if (event.value("ev", "") == "testScene.prepare") prepared.push_back(std::move(event));
    // Switched off before the first ASSERT, since a failing one leaves the test at once and would
    // leave capture on for later tests.
    engine::Trace::CaptureForTests(false);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0]["subLabel"], "-1") << "the fail count above 0 clears the forced sub-stage first";
    EXPECT_EQ(prepared[0]["failCount"], 2);
    StageManager* manager = StageManager::GetInstance();
    // Label "2" is an order number counted from 1: it becomes stage 102 and, counted from 0,
    // sequence number 1.
    EXPECT_EQ(manager->GetSavedSendStageNum(), 102);
    EXPECT_EQ(manager->GetSavedSendSequenceNum(), 1);
    EXPECT_EQ(panel->subStageLabel()->text(), std::to_string(manager->subStageIndex()))
        << "the fail count chose the sub-stage the label shows";
    ASSERT_NE(manager->GetCurPhaseState(), nullptr);

    // Next in place writes the following order number into the stage label.
    engine::World::Current().FindObjectOfType<IngameScene>()->ChangeLobbySacene();
    EXPECT_EQ(panel->stageLabel()->text(), "3");
    engine::World::Current().FindObjectOfType<IngameScene>()->IngameTestScene_OnExit();
    EXPECT_EQ(panel->stageLabel()->text(), "3");
}

// "BtnReplayUI" swaps the menu for the replay group and tells the viewer; the play button stops
// a held play-through even once it has ended, and the next press starts a new one.
TEST_F(TestScenePanel, TheReplayGroupAndItsPlayButton) {
    engine::GameObject* group = panel->gameObject()->Find("Replay");
    engine::GameObject* menu = panel->gameObject()->Find("Objects");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(group->activeSelf()) << "hidden on creation";
    panel->OnClickReplayUI();
    EXPECT_TRUE(group->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(IngameReplayManager::GetInstance()->IsReplayPlaying());
    panel->OnClickReplayUI();
    EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(IngameReplayManager::GetInstance()->IsReplayPlaying());

    panel->StartReplayState();  // nothing read: the range is empty, a play-through ends at once
    EXPECT_FLOAT_EQ(panel->SliderForTime(5.0f), 0.0f) << "an empty range divides by nothing";
    panel->OnReplayStart();
    world->Step();
    EXPECT_TRUE(panel->replayPlayHeld());
    panel->OnReplayStart();
    EXPECT_FALSE(panel->replayPlayHeld()) << "the ended play-through's handle is only cleared";
    panel->OnReplayStart();
    EXPECT_TRUE(panel->replayPlayHeld());
}

// Four labels, four refusals: "0" lies below the first order number, "2" past the only stage, "x"
// is no number, and "1" names a stage that exists but is timed. The saved stage number stays
// negative because no start gets as far as setting it.
TEST_F(TestScenePanel, BadStageLabelsStartNothing) {
    handmade::Stage timed;
    timed.drawing = {"r r g", "g b b", "y y o"};
    timed.seconds = 60;
    const handmade::StageFile file({timed});
    panel->OnFinishDownloadStage(ReadFile(file.path()));
    ASSERT_TRUE(panel->IsShowBtnStart());
    StageManager* manager = StageManager::GetInstance();
    for (const char* text : {"0", "2", "x", "1"}) {
        Label(panel->stageLabel(), text);
        panel->OnClickStart();
        EXPECT_LT(manager->GetSavedSendStageNum(), 0) << text << " (the only stage has a time limit)";
    }
}

// The toggles behave as one group whose index is the name's number less one: Crown3 after Crown2
// gives 2, and switching Crown3 off gives -1 instead of falling back to Crown2's 1.
TEST_F(TestScenePanel, CrownTogglesChooseOneLevelOrNone) {
    panel->toggle("CheckboxCrown2")->Set(true);
    EXPECT_EQ(panel->crownIndex(), 1);
    panel->toggle("CheckboxCrown3")->Set(true);
    EXPECT_EQ(panel->crownIndex(), 2);
    panel->toggle("CheckboxCrown3")->Set(false);
    EXPECT_EQ(panel->crownIndex(), -1);
    panel->toggle("CheckboxCrown2")->Set(true);
    panel->toggle("CheckboxCrown2")->Set(false);
    EXPECT_EQ(panel->crownIndex(), -1) << "on and off again: lady-bug level 0";
}

TEST_F(TestScenePanel, TheSprayMakesSpecialsWithoutCountingThem) {
    LoadPackaged();
    Label(panel->stageLabel(), "3");
    panel->OnClickStart();
    StageManager* manager = StageManager::GetInstance();
    for (int frame = 0; frame < 3000 && manager->GetGameState() != StageManager::GameState::Started; ++frame)
        world->Step();
    ASSERT_EQ(manager->GetGameState(), StageManager::GameState::Started);
    const int removed = manager->GetStageState().GetRemovedCandyCount();
    engine::Trace::CaptureForTests(true);
    panel->OnCreateRandomBlock();
    std::vector<nlohmann::json> sprays;
    // Ends at the first frame that yields a spray event, so the limit of nine below applies to the
    // events collected up to that frame.
    for (int frame = 0; frame < 400 && sprays.empty(); ++frame) {
        world->Step();
        for (nlohmann::json& event : engine::Trace::TakeCaptured())
            if (event["ev"] == "testScene.spray") sprays.push_back(event);
    }
    engine::Trace::CaptureForTests(false);
    ASSERT_FALSE(sprays.empty());
    EXPECT_LE(sprays.size(), 9u);
    const std::set<int> kinds{54, 55, 50, 62, 140};
    for (const nlohmann::json& spray : sprays)
        EXPECT_TRUE(kinds.count(spray["kind"].get<int>())) << spray.dump();
    EXPECT_EQ(manager->GetStageState().GetRemovedCandyCount(), removed) << "none counted";
}

// While the replay group shows, one key routine moves the replay time: keypad 6 forward by one
// frame time per frame, keypad 4 back, neither past the snapshots' range; hidden, it stops.
TEST_F(TestScenePanel, KeypadFourAndSixMoveTheReplayTimeWhileTheGroupShows) {
    testsupport::TempFolder folder("replay-keys");
    std::vector<ReplayDataGroup> snapshots(3);
    const float times[] = {3.0f, 4.5f, 7.25f};
    for (size_t i = 0; i < snapshots.size(); ++i) {
        snapshots[i]._replayIndex = static_cast<int>(i);
        snapshots[i]._time = times[i];
    }
    const std::filesystem::path file = folder / "keys.txt";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // OpenPath reads it.
    std::ofstream(file, std::ios::binary) << IngameReplayManager::MakeReplayFile("ruletest", 1, snapshots);
    IngameReplayManager* replay = IngameReplayManager::GetInstance();
    ASSERT_TRUE(replay->OpenPath(file));
    // Has to follow OpenPath, as the range comes from the snapshots the viewer has read; the seek
    // then puts the time at a known start.
    panel->StartReplayState();
    panel->SeekReplayTime(3.0f);

    // Counted before the group is shown, so that a routine left over from the first showing would
    // come out as one too many.
    const size_t routines = world->routineCount();
    panel->OnClickReplayUI();
    panel->OnClickReplayUI();
    panel->OnClickReplayUI();
    EXPECT_TRUE(panel->replayKeysRunning());
    EXPECT_EQ(world->routineCount(), routines + 1) << "shown, hidden and shown again: one routine";

    using engine::ui::Input;
    using engine::ui::Key;
    world->Step();
    Input::KeyDown(Key::Keypad6);
    // Each frame adds 0.02 s: after ten the time is 3.0 + 0.2 = 3.2, and the slider stands at 0.2
    // of the 7.25 - 3.0 = 4.25 s range, about 0.047.
    for (int frame = 1; frame <= 10; ++frame) {
        world->Step();
        EXPECT_NEAR(panel->curReplayTime(), 3.0f + 0.02f * static_cast<float>(frame), 1e-4f) << frame;
    }
    EXPECT_NEAR(panel->replaySlider()->value(), 0.2f / 4.25f, 1e-4f);
    Input::KeyUp(Key::Keypad6);
    world->Step();
    world->Step();
    EXPECT_NEAR(panel->curReplayTime(), 3.2f, 1e-4f) << "no key, no step";
    Input::KeyDown(Key::Keypad4);
    // Thirty frames back would take off 0.6 s, but only 0.2 s lies above the first snapshot, so
    // the time stops at 3.0.
    for (int frame = 0; frame < 30; ++frame)
        world->Step();
    Input::KeyUp(Key::Keypad4);
    EXPECT_FLOAT_EQ(panel->curReplayTime(), 3.0f) << "not below the first snapshot";
    EXPECT_FLOAT_EQ(panel->replaySlider()->value(), 0.0f);
    Input::KeyDown(Key::Keypad6);
    // 300 frames are worth 6 s, more than the whole 4.25 s range, so the upper end is reached from
    // 3.0.
    for (int frame = 0; frame < 300; ++frame)
        world->Step();
    EXPECT_FLOAT_EQ(panel->curReplayTime(), 7.25f) << "not above the last";

    panel->OnClickReplayUI();
    EXPECT_FALSE(panel->replayKeysRunning()) << "hiding the group stops the routine";
    // Keypad 6 is still down here: a routine that kept running would move the time to 4.52 in the
    // next step.
    panel->SeekReplayTime(4.5f);
    world->Step();
    Input::KeyUp(Key::Keypad6);
    EXPECT_FLOAT_EQ(panel->curReplayTime(), 4.5f);
}

// A notice that the panel's loading hides at once (the failed bundle download of a run without a
// content server) leaves no backdrop over the panel: its buttons keep their touches.
TEST_F(TestScenePanel, ANoticeCutShortByTheLoadLeavesNoBackdrop) {
    PopupManager::GetInstance()->OpenPopup("COMMON", "", "349", "OK", nullptr, nullptr);
    world->Step();
    engine::GameObject* backdrop = world->FindObject("UIDimmedArea");
    if (!backdrop)
        if (engine::GameObject* camera = world->FindObject("UI Root"))
            backdrop = camera->Find("Camera/UIDimmedArea");
    ASSERT_NE(backdrop, nullptr);
    ASSERT_TRUE(backdrop->activeInHierarchy()) << "the notice asked for the backdrop";
    panel->InitCallback();
    for (int frame = 0; frame < 30; ++frame)
        world->Step();
    EXPECT_FALSE(backdrop->activeInHierarchy());
    engine::GameObject* show = panel->gameObject()->Find("BtnShow");
    ASSERT_NE(show, nullptr);
    // Casts at the button's own screen position and compares the object hit, so anything left
    // lying over the button fails the test, not just the backdrop.
    const engine::ui::BoxCollider* hit =
        engine::ui::Input::Raycast(engine::ui::Input::ScreenPositionOf(show));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), show);
}

TEST(TestScenePanelDraw, TheSpiralHasFiftySixPoints) {
    const std::vector<engine::Vector3> points = IngameOnlyOneScene::Draw({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(points.size(), 56u);
    EXPECT_EQ(points[0].x, 0.0f);
    EXPECT_EQ(points[1].x, 0.0f);
    EXPECT_EQ(points[1].y, 0.0f);
    // Draw was given the origin, so the length of x and y is the last point's distance from the
    // centre.
    EXPECT_NEAR(std::hypot(points.back().x, points.back().y), 0.54f, 1e-4f);
}

}  // namespace
