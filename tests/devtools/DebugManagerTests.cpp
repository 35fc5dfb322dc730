/*
 * Checks the debug switches and what they steer: auto-play, the goal notice's character, moving
 * between stages, and which developer commands are accepted. The switches are static and outlive a
 * test, so the fixture resets them before and after each one, and resets the settings and build
 * target afterwards. Some tests read the switches directly; others start a stage with StageRunner
 * or call the game's entry point in this same process, where changed switches and settings take
 * effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BuildSetting.h"
#include "app/GameMain.h"
#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "core/StageDataManager.h"
#include "devtools/DebugManager.h"
#include "devtools/StageRunner.h"
#include "engine/io/Settings.h"
#include "ingame_ui/IngameFrontNode.h"
#include "missions/MissionNoticePopup.h"

namespace {

class DebugSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { DebugManager::Reset(); }
    void TearDown() override {
        DebugManager::Reset();
        engine::io::Settings::ResetForTests();
        BuildSetting::ResetForTests();
    }

    // Runs the entry point in this process, so it sees the settings a test has just changed. The
    // pointers in argv point into args, so args must not change once they are gathered.
    static int RunGame(std::vector<std::string> args) {
        args.insert(args.begin(), "game");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        return GameEntry(static_cast<int>(argv.size()), argv.data());
    }
};

TEST_F(DebugSwitchTest, AFreshHolderHasItsCreationValues) {
    EXPECT_EQ(DebugManager::testTime1, 30.0f);
    EXPECT_EQ(DebugManager::testTime2, 30.0f);
    EXPECT_EQ(DebugManager::testTime3, 0.0f);
    EXPECT_EQ(DebugManager::candySpeed, 1000.0f);
    EXPECT_EQ(DebugManager::clearStart(), 3);
    EXPECT_TRUE(DebugManager::isDebugMode());
    // Switches that start off are listed here by address; debug mode starts on and is checked
    // separately above.
    const bool* switches[] = {&DebugManager::guiShow,           &DebugManager::IsLowQualityDevice,
                              &DebugManager::isTest1,           &DebugManager::isIosX,
                              &DebugManager::_AutoPlay,         &DebugManager::_AutoPlayAllRandom,
                              &DebugManager::_NextPlay,         &DebugManager::_OnlyOneSceneIngame,
                              &DebugManager::_drawRowColumn,    &DebugManager::_StartItemButterfly,
                              &DebugManager::_StartItemFork,    &DebugManager::_StartItemBomb,
                              &DebugManager::_StartItemBalance, &DebugManager::_SoundLog,
                              &DebugManager::_effectLog,        &DebugManager::_heightItem,
                              &DebugManager::_widthItem,        &DebugManager::_fpsDcolumn,
                              &DebugManager::_bundleEditor,     &DebugManager::_bombLog,
                              &DebugManager::_isLocalMapFile,   &DebugManager::_missionSpineHide,
                              &DebugManager::_hideTutorial,     &DebugManager::_isSkinEvent};
    for (const bool* flag : switches)
        EXPECT_FALSE(*flag);
    // Adding or removing a saved value changes this count, which covers numbers and vectors as
    // well as the switches above.
    EXPECT_EQ(DebugManager::SavedValueNames().size(), 34u);
    EXPECT_EQ(DebugManager::GetLocalData(), nullptr) << "no player record yet";
}

// Auto-play belongs to the run: the saved switch and its setter leave it off.
TEST_F(DebugSwitchTest, AutoPlayIgnoresTheSavedSwitchAndItsSetter) {
    // One call raises both the saved auto-play switch and the go-on switch, yet IsAutoPlay stays
    // false until autoPlayRun is set below.
    DebugManager::SetAutoSetting(true);
    EXPECT_TRUE(DebugManager::_AutoPlay);
    EXPECT_TRUE(DebugManager::IsNextPlay());
    EXPECT_FALSE(DebugManager::IsAutoPlay());
    DebugManager::SetNextPlay(false);
    EXPECT_FALSE(DebugManager::IsNextPlay());
    DebugManager::autoPlayRun = true;
    EXPECT_TRUE(DebugManager::IsAutoPlay());
}

// A good list sets testTime1 to 1 first. Nearly every bad list then opens with a valid testTime1=2
// before its faulty entry, so a value still at 1 shows that the entries before the fault were not
// applied either.
TEST_F(DebugSwitchTest, SavedValuesApplyWholeOrNotAtAll) {
    std::string error;
    // Covers the accepted forms: a switch takes true or 0, a vector takes three numbers with signs
    // and fractions, and a semicolon may close the list.
    ASSERT_TRUE(DebugManager::ApplySavedValues(
        "testTime1=1;_clearStart=2;isIosX=true;_debugMode=0;testVectro1=1,-2.5,3;", error))
        << error;
    EXPECT_EQ(DebugManager::testTime1, 1.0f);
    EXPECT_EQ(DebugManager::clearStart(), 2);
    EXPECT_TRUE(DebugManager::isIosX);
    EXPECT_FALSE(DebugManager::isDebugMode());
    EXPECT_EQ(DebugManager::testVectro1.y, -2.5f);
    EXPECT_TRUE(DebugManager::ApplySavedValues("", error));

    struct Case {
        const char* text;
        const char* reason;
    };
    // Each reason quotes the part that failed: the unknown name, the value that does not fit, or
    // the entry without an equals sign. An empty entry between two semicolons is refused, unlike
    // the closing semicolon above.
    const Case bad[] = {
        {"testTime1=2;_Bogus=1", "no switch is named '_Bogus'"},
        {"testTime1=2;_clearStart=x", "'x' is no value of _clearStart"},
        {"testTime1=2;isIosX=2", "'2' is no value of isIosX"},
        {"testTime1=2;candySpeed=nan", "'nan' is no value of candySpeed"},
        {"testTime1=2;testVectro1=1,2", "'1,2' is no value of testVectro1"},
        {"testTime1=2;;isIosX=1", "'' is not NAME=VALUE"},
        {"testTime1", "'testTime1' is not NAME=VALUE"},
    };
    for (const Case& c : bad) {
        // Cleared so that a reason left by the previous case cannot satisfy the comparison.
        error.clear();
        EXPECT_FALSE(DebugManager::ApplySavedValues(c.text, error)) << c.text;
        EXPECT_EQ(error, c.reason) << c.text;
        EXPECT_EQ(DebugManager::testTime1, 1.0f) << "nothing of a refused list applies: " << c.text;
    }
}

TEST_F(DebugSwitchTest, CountersKeepTheOrderOfFirstUse) {
    // Taken before anything is counted and read until the end, so adding and clearing must work on
    // this same vector and not put another in its place.
    std::vector<SoundCount>& sounds = DebugManager::GetSoundCount();
    DebugManager::AddSoundCount("bgm_lobby");
    DebugManager::AddSoundCount("bgm_lobby");
    DebugManager::AddSoundCount("sound_ui_click");
    DebugManager::AddEffectCount("fx");
    DebugManager::AddSpineCount("Cha_A");
    DebugManager::AddPrefabCount("Candy");
    // Three calls give two entries: the repeated name raises its count to 2 and keeps its first
    // place.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]._name, "bgm_lobby");
    EXPECT_EQ(sounds[0]._count, 2);
    EXPECT_EQ(sounds[1]._name, "sound_ui_click");
    EXPECT_EQ(sounds[1]._count, 1);
    DebugManager::ClearCount();
    EXPECT_TRUE(sounds.empty()) << "the list given earlier is the holder's own";
    EXPECT_TRUE(DebugManager::GetEffectCount().empty());
    EXPECT_TRUE(DebugManager::GetSpineCount().empty());
    EXPECT_TRUE(DebugManager::GetPrefabCount().empty());
}

TEST_F(DebugSwitchTest, TheRealTargetAndBadValuesRefuseTheDeveloperCommands) {
    const std::vector<std::vector<std::string>> commands{
        {"--test-stage", "101", "--taps", ""},
        {"--headless", "--debug", "testTime1=1"},
        {"--headless", "--scene", "IngameSceneTest"},
    };
    engine::io::Settings::Global().LoadPackaged();
    engine::io::Settings::Global().Set("buildTarget", "real");
    // The target is changed first and BuildSetting reset after it, so the runs below take their
    // target from the new setting.
    BuildSetting::ResetForTests();
    for (const auto& command : commands) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(command), 2) << command[1];
        EXPECT_NE(testing::internal::GetCapturedStderr().find("build target real"), std::string::npos);
    }
    // The second command asked for testTime1=1. The creation value is still there, so the refusal
    // came before the debug list was applied.
    EXPECT_EQ(DebugManager::testTime1, 30.0f);

    // With the alpha target the same kind of command gets past the target check. The exit code is
    // again 2, but the message now comes from the unknown switch name.
    engine::io::Settings::Global().Set("buildTarget", "alpha");
    BuildSetting::ResetForTests();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame({"--test-stage", "101", "--debug", "_Bogus=1"}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no switch is named '_Bogus'"), std::string::npos);
}

// The saved auto-play switch does not start the bot: stage 101's tutorial opens and waits.
TEST_F(DebugSwitchTest, TheSavedAutoPlaySwitchLeavesTheTutorialToThePlayer) {
    std::string error;
    ASSERT_TRUE(DebugManager::ApplySavedValues("_AutoPlay=1", error));
    StageRunner::Options options;
    options.stage = 101;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle());
    // Counted once the stage has settled, so the 500 frames that follow are time in which a
    // running bot would have tapped. No removed pieces and a tutorial still open show that none
    // did.
    const int64_t frames = runner.frames();
    EXPECT_FALSE(runner.Tutorial().is_null());
    ASSERT_TRUE(runner.RunUntilFrame(frames + 500));
    EXPECT_EQ(runner.Counters()["stage"]["removed"], 0) << "nothing tapped";
    EXPECT_FALSE(runner.Tutorial().is_null());
}

TEST_F(DebugSwitchTest, TestTimeOnePicksTheGoalNoticeCharacter) {
    struct Case {
        float value;
        const char* character;
        float y;
    };
    // The creation value 30 and 0 both give Cha_A, 1 gives Cha_B set 13 lower, and 2 gives
    // Cha_Boss.
    for (const Case c : {Case{30.0f, "Cha_A", 0.0f}, Case{1.0f, "Cha_B", -13.0f}, Case{0.0f, "Cha_A", 0.0f},
                         Case{2.0f, "Cha_Boss", 0.0f}}) {
        // Set before the stage starts, because the notice is already up with its character chosen
        // when the runner falls idle. Each case therefore gets its own runner.
        DebugManager::testTime1 = c.value;
        StageRunner::Options options;
        options.stage = 102;
        StageRunner runner(options);
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle());
        const MissionNoticePopup* notice = runner.scene()->GetFrontNode()->missionNotice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->characterName(), c.character) << c.value;
        EXPECT_EQ(notice->characterPosition().x, 0.0f);
        EXPECT_EQ(notice->characterPosition().y, c.y) << c.value;
        EXPECT_EQ(notice->characterPosition().z, 0.0f);
    }
}

// Test mode: retry keeps the stage, next takes the following one (the same one in an auto-play
// run that is not to go on), and next on the last stage restarts it.
TEST_F(DebugSwitchTest, RestartKeepsTheStageAndNextTakesTheFollowingOne) {
    StageRunner::Options options;
    options.stage = 101;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle());
    IngameScene* scene = runner.scene();
    StageManager* manager = StageManager::GetInstance();
    // Asks the manager again at each call, so every check sees the stage saved by the step just
    // before it.
    const auto saved = [&] { return manager->GetSavedSendStageNum(); };
    scene->IngameTestScene_OnExit();
    EXPECT_EQ(saved(), 101);
    scene->ChangeLobbySacene();
    EXPECT_EQ(saved(), 102);
    // The sequence number is the stage's index counted from zero, so stage 102, right after 101,
    // has 1.
    EXPECT_EQ(manager->GetSavedSendSequenceNum(), 1);
    // The go-on switch is still off from the reset, so next stays at 102 in an auto-play run.
    // Turning it on below lets the same call move to 103.
    DebugManager::autoPlayRun = true;
    scene->ChangeLobbySacene();
    EXPECT_EQ(saved(), 102);
    DebugManager::SetNextPlay(true);
    scene->ChangeLobbySacene();
    EXPECT_EQ(saved(), 103);
    // Back to an ordinary run, where next moved from 101 to 102 above. Staying put from here on is
    // therefore due to the stage being the last one.
    DebugManager::autoPlayRun = false;

    StageDataManager* stages = StageDataManager::GetInstance();
    const int last = stages->GetStageCount() - 1;
    // Number and index are saved together and must name the same stage; the index of the last one
    // is the stage count less one.
    manager->SaveStageNum(stages->GetStageNumByStageIndex(last), last);
    scene->ChangeLobbySacene();
    EXPECT_EQ(manager->GetSavedSendSequenceNum(), last);
    EXPECT_EQ(saved(), stages->GetStageNumByStageIndex(last));
}

}  // namespace
