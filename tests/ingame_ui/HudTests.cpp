/*
 * Tests the in-game HUD (score gauge, move counter, character, start items, finish routing, panel
 * orders and backdrop) against a real scene built from a small stage described in code. A test
 * calls Build, which turns a HudStage into JSON, makes the scene and usually steps the world until
 * play has started. It then changes the stage state directly and advances a fixed-step world, so
 * delays can be checked as step counts: 0.02 s a step, 50 steps a second. Results are read from
 * the HUD nodes and from the captured trace of sounds, effects and HUD events. World, manager and
 * HUD pointers belong to one SetUp/TearDown round and are usable after Build has succeeded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/IngameScene.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/StageRecord.h"
#include "board/StageResultReport.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Settings.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"
#include "events/EventSkinData.h"
#include "fx/FxPool.h"
#include "ingame_ui/CatNode.h"
#include "ingame_ui/IngameBackGround.h"
#include "ingame_ui/IngameDepthManager.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameFrontScoreNode.h"
#include "ingame_ui/IngameMissionItemPopup.h"
#include "ingame_ui/IngameWidget.h"
#include "net/Payloads.h"
#include "pieces/Candy.h"
#include "social/ChampionsLeagueData.h"
#include "tests/ingame_ui/SingleStageScene.h"
#include "tests/support/TraceRecord.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "ui/UIPnlView.h"
#include "ui/UISetting.h"
#include "ui/ViewTemplates.h"

namespace {

using GameState = StageManager::GameState;
using Emotion = CatNode::CatEmotionType;

// The server clock stands still at this second, so a time such as kNow - 10 is in the past on
// whatever day the tests run.
constexpr int64_t kNow = 1'700'000'000;

// A one-phase stage of plain candies with the given grades and limit (0 moves, 1 seconds, -1 none).
struct HudStage {
    int rows = 9;
    int columns = 9;
    // Highest grade first: the first entry is the gauge's target, and the last is the one the
    // first star stands for.
    std::vector<int> grades{9000, 6000, 3000};
    int limitType = 0;
    int limit = 30;
    bool boss = false;
};

// Writes a record with one sub stage that holds one phase. A boss stage differs in game mode and
// finish type and has two fields of its own; another stage gets a collect goal of 500, far more
// than the 81 cells of the default board.
nlohmann::json StageJson(const HudStage& stage) {
    const nlohmann::json generator = ingame_test::PlainCandyGenerator(stage.rows, stage.columns);
    nlohmann::json info = {
        {"eGameMode", stage.boss ? 3 : 0},
        {"_pFinishInfo",
         stage.boss ? nlohmann::json{{"_finishInfoType", 3}}
                    : nlohmann::json{{"_finishInfoType", 1},
                                     {"_finishRemoveCollectVec", {{{"taeget", 113}, {"count", 500}}}}}},
        {"gradeScoreVec", stage.grades}};
    if (stage.boss) {
        info["_bossIceNum"] = 1;
        info["_bossMaxHp"] = 20;
    }
    // The one limit number is written as moves or as seconds depending on the type. For -1 neither
    // line runs, so the record has no _pLimitInfo key at all.
    if (stage.limitType == 0) info["_pLimitInfo"] = {{"_limitType", 0}, {"_goalTurn", stage.limit}};
    if (stage.limitType == 1) info["_pLimitInfo"] = {{"_limitType", 1}, {"_goalTime", stage.limit}};
    // In these nested braces a list of key and value pairs becomes a JSON object, and one more
    // pair of braces around it makes an array. Both "subStages" and "phases" are therefore arrays
    // with a single object in them.
    return {{"wrapped", true},
            {"recordVersion", 6},
            {"subStages",
             {{{"stageTag", 0},
               {"stageInfo", info},
               {"phaseTag", 1},
               {"phases",
                {{{"_fixedRowCount", stage.rows},
                  {"_fixedColumnCount", stage.columns},
                  {"_pCandyGenerator", generator}}}}}}}};
}

void RegisterPausePopup() {
    ViewTemplates::Register("IngameOptionPopup", [](engine::GameObject* parent) {
        engine::GameObject* root = engine::GameObject::Create("IngameOptionPopup", parent);
        root->AddComponent<engine::ui::Panel>();
        root->AddComponent<UIPnlView>();
        return root;
    });
    // Ties the template's name to its view id; the test opens the popup through the button and
    // then asks for it by this id.
    UISetting::SetUISettingData({{"IngameOptionPopup", UI_VIEW::IngameOptionPopup}});
}

// The single-stage scene built for a hand-made stage, with the trace captured.
class HudTest : public ::testing::Test {
protected:
    // The fixed step and the fixed seed make a run repeatable, which the exact step counts in the
    // tests rely on. The settings are global and outlive a test, so they are loaded once and then
    // reused.
    void SetUp() override {
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        engine::WorldOptions options;
        options.fixedStep = true;
        options.seed = 11;
        world = std::make_unique<engine::World>(options);
        Util::SetServerClockSource([] { return std::optional<int64_t>(kNow); });
        engine::Trace::CaptureForTests(true);
    }
    // Undoes what SetUp and the tests set globally. The manager lets go of the reporter first,
    // because the reporter is a member of this fixture and must not be called after it is gone.
    // The method also runs in the middle of two tests, so it has to leave everything ready for
    // another SetUp; manager and hud keep their old values until the next Build.
    void TearDown() override {
        if (StageManager* manager = StageManager::PeekInstance()) manager->SetResultReporter(nullptr);
        world.reset();
        engine::Trace::CaptureForTests(false);
        DebugManager::Reset();
        FxPool::SetSpineMaker(nullptr);
        IngameFrontScoreNode::SetLowQualityOverride(-1);
        ViewTemplates::Unregister("IngameOptionPopup");
        Util::SetServerClockSource(nullptr);
        LocalData::Reset();
    }

    // Builds the stage and the scene and plays on to Started (the character's intro over).
    IngameScene* Build(const HudStage& stage, bool toStarted = true) {
        IngameScene* scene = ingame_test::BuildSingleStageScene(*world, StageJson(stage), reporter);
        // Fetched anew at each Build, since a test may have replaced the world since the last one.
        // Without a scene hud is null, so callers assert the returned scene before they touch the
        // HUD.
        manager = StageManager::GetInstance();
        hud = scene ? scene->GetFrontNode() : nullptr;
        if (toStarted) {
            // The Started state alone is not enough: the phase must exist, its columns must be
            // enabled and no tutorial check may be pending. Running out of steps is reported here
            // as a failed expectation, and Build still returns the scene.
            EXPECT_GE(StepUntil([&] {
                          const PhaseState* phase = manager->GetCurPhaseState();
                          return manager->GetGameState() == GameState::Started && phase &&
                                 phase->IsEnableColumnMade() && !manager->isNeedCheckTutorial();
                      }),
                      0);
        }
        // Drops the events of the build and the intro, so that a test's counts start from zero.
        trace.Forget();
        return scene;
    }
    // Returns how many steps were taken before the condition held, 0 if it held already, or -1 if
    // it never did. The condition is checked once more after the last step, so the bound itself is
    // a possible result. The default of 2000 steps is 40 s of game time.
    int StepUntil(const std::function<bool()>& condition, int bound = 2000) {
        for (int frame = 0; frame < bound; ++frame) {
            if (condition()) return frame;
            world->Step();
        }
        return condition() ? bound : -1;
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i)
            world->Step();
    }
    // Keeps the order in which the events were traced, which the tests of star sounds and continue
    // effects use. An event without a name gives an empty string.
    std::vector<std::string> Names(const std::string& event) {
        std::vector<std::string> names;
        for (const nlohmann::json& line : trace.Events(event))
            names.push_back(line.value("name", ""));
        return names;
    }
    // Matches the whole name: "normal_fail_01" does not count as "normal_fail".
    int Count(const std::string& event, const std::string& name) {
        const std::vector<std::string> names = Names(event);
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // These three dereference hud, so they need a Build that returned a scene.
    IngameFrontScoreNode& Score() { return *hud->scoreNode(); }
    IngameFrontLimitNode& Limit() { return *hud->limitNode(); }
    CatNode& Cat() { return *hud->catNode(); }
    // Plays moves off the limit as taps would.
    void UseMoves(int moves) { manager->GetStageState().AddTurn(moves); }
    int Remain() const { return manager->GetStageInfo().GetRemainLimitCount(); }

    std::unique_ptr<engine::World> world;
    // Not owned: both point at objects of the current round and are filled in by Build.
    StageManager* manager = nullptr;
    IngameFrontNode* hud = nullptr;
    RecordingStageResultReporter reporter;
    testsupport::TraceRecord trace;
};

// ---- Score gauge ----

TEST_F(HudTest, TheMarksSitWhereTheRingReachesTheirGrades) {
    ASSERT_NE(Build({}), nullptr);
    // Marks are numbered from the lowest grade up. A mark's angle is what is left of the full
    // circle after its share of the target: 3000 of 9000 is a third, so 360 - 120 = 240 degrees;
    // 6000 gives 120, and the target itself gives 0.
    const std::array<float, 3> turns{240.0f, 120.0f, 0.0f};
    // The mark of the lowest grade is drawn over the others, so the depths fall as the grades
    // rise.
    const std::array<int, 3> depths{5, 4, 3};
    const std::array<const char*, 3> sprites{"sc_star_02_disable", "sc_star_02_disable",
                                             "sc_star_01_disable"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Score().IsStarShown(i));
        EXPECT_NEAR(Score().markTurn(i), turns[static_cast<size_t>(i)], 0.01f) << i;
        EXPECT_EQ(Score().starSprite(i)->depth, depths[static_cast<size_t>(i)]);
        EXPECT_EQ(Score().starSprite(i)->spriteName, sprites[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Score().targetScore(), 9000);
    EXPECT_EQ(Score().labelText(), "0");
}

TEST_F(HudTest, ACountUpWaitsThenCoversItsGapInTwentyFiveSteps) {
    ASSERT_NE(Build({}), nullptr);
    // 4000 lies between the grades 3000 and 6000, so exactly one star has to light by the end of
    // the count-up.
    manager->GetStageState().AddScore(4000);
    EXPECT_TRUE(Score().isScoreUpdate());
    // A second change meanwhile moves the goal of the running count-up only.
    Steps(3);
    manager->GetStageState().AddScore(0);
    EXPECT_EQ(Score().countUpStarts(), 1);
    // Three steps have already gone by since the score changed, so they are added back below
    // before the comparison with the expected total of 35.
    const int frames = StepUntil([&] { return Score().labelText() == "4,000"; });
    // 0.2 s of waiting, then 4000 / (4000 / 0.5 s x 0.02 s) = 25 steps.
    EXPECT_NEAR(frames + 3, 10 + 25, 1);
    EXPECT_FALSE(Score().isScoreUpdate());
    EXPECT_NEAR(Score().fill(), 4000.0f / 9000.0f, 1e-4f);
    EXPECT_TRUE(Score().IsStarLit(0));
    EXPECT_EQ(Score().starSprite(0)->spriteName, "sc_star_02_enable");
    EXPECT_FALSE(Score().IsStarLit(1));
    EXPECT_FALSE(Score().IsStarLit(2));
    EXPECT_EQ(Count("sound", "sound_ui_lobby_star_stamp1"), 1);
    EXPECT_EQ(Count("fx", "score_star_02_01"), 1);
    EXPECT_EQ(Count("fx", "score_star_02_02"), 1);
    // The trace numbers the stars from 1, while IsStarLit and starSprite count from 0.
    const auto stars = trace.Events("hud.star");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]["star"], 1);
}

// Crossing two grades in one step lights both, lowest first (once one of them stayed unlit).
TEST_F(HudTest, AStepThatCrossesTwoGradesLightsBoth) {
    ASSERT_NE(Build({}), nullptr);
    // The gap is covered in 25 steps, so one step is 200,000 / 25 = 8000. The first step passes
    // 3000 and 6000 but not 9000; the second reaches 16,000 and lights the third star.
    manager->GetStageState().AddScore(200000);
    ASSERT_GE(StepUntil([&] { return !trace.Events("hud.star").empty(); }), 0);
    const auto first = trace.Events("hud.star");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["star"], 1);
    EXPECT_EQ(first[1]["star"], 2);
    EXPECT_EQ(first[0]["score"], 8000);
    EXPECT_EQ(first[1]["score"], 8000);
    // The two stars light in the same step, so the order of their sounds shows that the lower
    // grade is handled first.
    const std::vector<std::string> sounds = Names("sound");
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "sound_ui_lobby_star_stamp1");
    EXPECT_EQ(sounds[1], "sound_ui_lobby_star_stamp2");
    ASSERT_GE(StepUntil([&] { return !Score().isScoreUpdate(); }), 0);
    EXPECT_TRUE(Score().IsStarLit(2));
    EXPECT_EQ(trace.Events("hud.star").size(), 3u) << "a lit star is never lit again";
    EXPECT_EQ(Score().labelText(), "200,000");
    // The score is over 22 times the target, and the ring still stops at full.
    EXPECT_FLOAT_EQ(Score().fill(), 1.0f);
}

TEST_F(HudTest, GradesOtherThanThreeShowNoMarksAndAZeroTargetDividesByOne) {
    // The stage data holds three grades; the gauge takes what it is given.
    ASSERT_NE(Build({}), nullptr);
    // Two grades have no place on a gauge of three marks, so all the marks are hidden. The score
    // of 3000 then passes the 2000 grade without a star event.
    Score().SetScoreInfo({5000, 2000});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Score().IsStarShown(i));
    manager->GetStageState().AddScore(3000);
    // 60 steps are 1.2 s, well over the roughly 35 steps that a count-up takes with its wait.
    Steps(60);
    EXPECT_FALSE(Score().isScoreUpdate());
    EXPECT_TRUE(trace.Events("hud.star").empty());

    // With a highest grade of 0 a mark's share would be 0 / 0, which is not a number. The finite
    // check holds because the division uses 1 in place of a zero target.
    Score().SetScoreInfo({0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Score().IsStarShown(i));
        EXPECT_TRUE(std::isfinite(Score().markTurn(i)));
    }
}

TEST_F(HudTest, ALowQualityDeviceShowsTheNewScoreAtOnceAndStepsEveryTenthOfASecond) {
    IngameFrontScoreNode::SetLowQualityOverride(1);
    ASSERT_NE(Build({}), nullptr);
    ASSERT_TRUE(Score().isLowQualityDevice());
    manager->GetStageState().AddScore(4000);
    // Read before any step of the world: the label shows the new score at once, while the ring and
    // the stars still follow in steps.
    EXPECT_EQ(Score().labelText(), "4,000");
    // 0.2 s, then steps of 4000 / 0.1 s x 0.02 s = 800 each 0.1 s apart: the fifth lands at 0.6 s.
    const int frames = StepUntil([&] { return !Score().isScoreUpdate(); });
    // The first of the five steps comes at the end of the 10-step wait and the other four follow 5
    // world steps apart, so the count-up ends after about 30.
    EXPECT_NEAR(frames, 10 + 4 * 5, 2);
    EXPECT_TRUE(Score().IsStarLit(0));
}

// ---- Move counter ----

TEST_F(HudTest, TheWarningComesAtFiveMovesOnceAndStaysAtZero) {
    HudStage stage;
    stage.limit = 7;
    ASSERT_NE(Build(stage), nullptr);
    EXPECT_EQ(Limit().shownText(), "7");
    // From 7 moves the first leaves 6, which is still white, and the second leaves 5, where the
    // warning starts.
    UseMoves(1);
    EXPECT_FALSE(Limit().IsRedShown());
    UseMoves(1);
    EXPECT_EQ(Remain(), 5);
    EXPECT_TRUE(Limit().IsRedShown());
    EXPECT_EQ(Limit().shownText(), "5");
    EXPECT_EQ(Cat().curEmotion(), Emotion::CatEmotionType_Impatient);
    EXPECT_EQ(Cat().currentAnimation(), "uneasy");
    for (int i = 0; i < 5; ++i)
        UseMoves(1);
    EXPECT_EQ(Remain(), 0);
    EXPECT_TRUE(Limit().IsRedShown()) << "0 keeps the warning";
    const auto sounds = trace.Events("sound");
    // The count went through 5, 4, 3, 2, 1 and 0, all within the warning range. The sound belongs
    // to entering that range, so it is heard once.
    ASSERT_EQ(Count("sound", "sound_ui_lack_turn"), 1);
    for (const auto& sound : sounds)
        if (sound["name"] == "sound_ui_lack_turn") {
            // An event without the flag reads as false, so the sound must have been traced as
            // strong explicitly.
            EXPECT_TRUE(sound.value("strong", false));
        }
    const auto warnings = trace.Events("hud.warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]["on"], true);
    EXPECT_EQ(warnings[0]["moves"], 5);
}

TEST_F(HudTest, AContinueBringsItsMovesInEveryFourTenthsWithoutASecondWarningSound) {
    HudStage stage;
    stage.limit = 7;
    ASSERT_NE(Build(stage), nullptr);
    for (int i = 0; i < 7; ++i)
        UseMoves(1);
    EXPECT_EQ(Count("sound", "sound_ui_lack_turn"), 1);
    // The limit is already spent; with this flag set by hand, the steps that follow bring up the
    // offer of more moves.
    manager->SetLastUpdated(true);
    UIManager* views = UIManager::GetInstance();
    ASSERT_GE(StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); }), 0);
    auto* offer = dynamic_cast<IngameMissionItemPopup*>(views->GetTopViewPanel());
    ASSERT_NE(offer, nullptr);
    // Lets the popup's own animation end before the purchase. Forgetting the trace afterwards
    // removes the warning sound already counted, so a count of 0 further down means that none was
    // added.
    StepUntil([&] { return !offer->isPlayAnimation(); });
    trace.Forget();

    offer->AfterMissionItemPurchase(true, 5);
    EXPECT_EQ(Remain(), 1) << "the first move comes at once";
    std::vector<int> arrivals;
    int last = Remain();
    // Notes the step at which each further move arrives. One of the five is there at once, and the
    // other four come 20 steps (0.4 s) apart, the last at step 80; the bound of 100 ends the loop
    // if they stop coming.
    for (int frame = 1; frame <= 100 && Remain() < 5; ++frame) {
        world->Step();
        if (Remain() != last) arrivals.push_back(frame);
        last = Remain();
    }
    EXPECT_EQ(arrivals, (std::vector<int>{20, 40, 60, 80}));
    EXPECT_EQ(manager->GetGameState(), GameState::Started);
    // The count rose from 0 to 5 without leaving the warning range, so the number stays red and
    // the sound is not due again.
    EXPECT_TRUE(Limit().IsRedShown());
    EXPECT_EQ(Count("sound", "sound_ui_lack_turn"), 0);
    const std::vector<std::string> effects = Names("fx");
    const auto first = std::find(effects.begin(), effects.end(), "start_3turn_01");
    const auto after = std::find(effects.begin(), effects.end(), "start_3turn_02");
    ASSERT_NE(first, effects.end());
    ASSERT_NE(after, effects.end());
    EXPECT_LT(first, after);

    // Rising above five turns it white; falling back warns again, with the sound.
    UseMoves(2);
    // 5 less the 2 moves just used is 3, and 5 extra make 8, which is above the range. The 3 moves
    // used next bring it back to 5, so the range is entered afresh and the sound returns.
    manager->GetStageState().AddExtraTurn(5);
    EXPECT_EQ(Remain(), 8);
    EXPECT_FALSE(Limit().IsRedShown());
    UseMoves(3);
    EXPECT_TRUE(Limit().IsRedShown());
    EXPECT_EQ(Count("sound", "sound_ui_lack_turn"), 1);
}

TEST_F(HudTest, ATimeOrNoLimitShowsTheUnlimitedSignReplayedEveryFewSeconds) {
    for (const int limitType : {1, -1}) {
        SCOPED_TRACE(limitType);
        HudStage stage;
        stage.limitType = limitType;
        stage.limit = 600;
        ASSERT_NE(Build(stage), nullptr);
        EXPECT_TRUE(Limit().IsUnLimitShown());
        EXPECT_EQ(Limit().shownText(), "");
        const float period = Limit().unLimitPeriod();
        EXPECT_GE(period, 5.0f);
        EXPECT_LE(period, 6.0f);
        const int before = Limit().unLimitReplays();
        // Enough steps for two whole periods plus two spare ones, and far too few for a third. A
        // period of 5.5 s gives 11 / 0.02 = 550, so 552 steps.
        Steps(static_cast<int>(std::ceil(period * 2.0f / 0.02f)) + 2);
        EXPECT_EQ(Limit().unLimitReplays() - before, 2);
        EXPECT_TRUE(Limit().IsUnLimitShown());
        // Each limit type needs a fresh world. The pair is called by hand in this order so that
        // the framework's own SetUp and TearDown around the test still match.
        TearDown();
        SetUp();
    }
}

// ---- Character ----

TEST_F(HudTest, TheCharacterIntroHandsOverToStandingAndItsIdleVariants) {
    // Built without playing on to Started, because the intro has to be seen while the stage is
    // still waiting for it.
    ASSERT_NE(Build({}, false), nullptr);
    ASSERT_GE(StepUntil([&] { return Cat().curEmotion() == Emotion::CatEmotionType_Intro; }), 0);
    EXPECT_EQ(Cat().currentAnimation(), "intro");
    EXPECT_NE(manager->GetGameState(), GameState::Started);
    ASSERT_GE(StepUntil([&] { return manager->GetGameState() == GameState::Started; }), 0);
    EXPECT_TRUE(Cat().IsFinishIntro());
    EXPECT_EQ(Cat().curEmotion(), Emotion::CatEmotionType_Normal);
    EXPECT_EQ(Cat().currentAnimation(), "stand1");
    EXPECT_EQ(Cat().assetName(), "Cha_A");

    // Without the first argument the answer is the first stand even at a count of 9; with it, the
    // count decides, and 2 is still low enough for the first stand.
    EXPECT_EQ(Cat().GetAnimationRanderStand(false, 9), "stand1");
    EXPECT_EQ(Cat().GetAnimationRanderStand(true, 2), "stand1");
    // Past six loops without a reset every loop is the second stand, and the count stays.
    Cat().OnEndedCatAnimation("stand1");
    // The count may be reset on the way, so the loop gives up after ten tries and the check below
    // runs only if the count did get past six.
    for (int i = 0; i < 10 && Cat().idleLoopCount() <= 6; ++i)
        Cat().OnEndedCatAnimation("stand1");
    if (Cat().idleLoopCount() > 6) {
        for (int i = 0; i < 3; ++i) {
            Cat().OnEndedCatAnimation("stand2");
            EXPECT_EQ(Cat().currentAnimation(), "stand2");
        }
        EXPECT_GT(Cat().idleLoopCount(), 6);
    }
    EXPECT_EQ(Cat().GetAnimationRanderStand(true, 7), "stand2");
}

TEST_F(HudTest, TheEmotionMachineRefusesWhatItMustAndReturnsFromJoy) {
    ASSERT_NE(Build({}), nullptr);
    Cat().StartEmotion(Emotion::CatEmotionType_Impatient);
    Cat().StartEmotion(Emotion::CatEmotionType_Happy);
    const std::string joy = Cat().currentAnimation();
    EXPECT_TRUE(joy == "happy1" || joy == "happy2") << joy;
    // Joy is a passing state: when its animation is over, the character goes back to the emotion
    // it had before, here the impatient one and not the normal one.
    ASSERT_GE(StepUntil([&] { return Cat().curEmotion() != Emotion::CatEmotionType_Happy; }), 0);
    EXPECT_EQ(Cat().curEmotion(), Emotion::CatEmotionType_Impatient);
    EXPECT_EQ(Cat().currentAnimation(), "uneasy");

    trace.Forget();
    Cat().StartEmotion(Emotion::CatEmotionType_Disappoint);
    EXPECT_EQ(Cat().currentAnimation(), "result_fail");
    Cat().StartEmotion(Emotion::CatEmotionType_Happy);
    EXPECT_EQ(Cat().curEmotion(), Emotion::CatEmotionType_Disappoint) << "no joy over a failure";
    EXPECT_EQ(Count("fx", "normal_fail"), 2);
    EXPECT_EQ(Count("fx", "normal_fail_01"), 1);
    // The fail sound comes half a second after the emotion starts: it is not there after 24 steps
    // and is there after 26.
    Steps(24);
    EXPECT_EQ(Count("sound", "sound_mission_fail"), 0);
    Steps(2);
    EXPECT_EQ(Count("sound", "sound_mission_fail"), 1);
    ASSERT_GE(StepUntil([&] { return Cat().currentAnimation() == "result_fail_loop"; }), 0);

    // Endless joy may replace the disappointment that ordinary joy could not, and from then on the
    // other emotions tried here are refused.
    Cat().StartEmotion(Emotion::CatEmotionType_HappyEndless);
    EXPECT_EQ(Cat().currentAnimation(), "happy2");
    for (const Emotion other : {Emotion::CatEmotionType_Normal, Emotion::CatEmotionType_Disappoint,
                                Emotion::CatEmotionType_Impatient}) {
        Cat().StartEmotion(other);
        EXPECT_EQ(Cat().curEmotion(), Emotion::CatEmotionType_HappyEndless);
    }
    // The last traced change is the one into endless joy, so the three refused requests after it
    // left no event.
    const auto changes = trace.Events("hud.emotion");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()["from"], "Disappoint");
    EXPECT_EQ(changes.back()["to"], "HappyEndless");
    EXPECT_EQ(changes.back()["animation"], "happy2");
}

TEST_F(HudTest, ALeagueStageLoadsTheSecondCharacterWithItsUneasyLoop) {
    LocalData::Init();
    // The league mode is switched on before the build, since the character is chosen while the
    // scene is being made. LocalData has to be initialised first for championsData to be there.
    LocalData::championsData->GetChampionsIngameMode(true);
    ASSERT_NE(Build({}), nullptr);
    EXPECT_EQ(Cat().assetName(), "Cha_B");
    EXPECT_EQ(Cat().charType(), CatNode::CharType::Char_B);
    Cat().StartEmotion(Emotion::CatEmotionType_Impatient);
    EXPECT_EQ(Cat().currentAnimation(), "uneasy");
    // The animation plays once and then passes to its loop, within 200 steps or 4 s.
    ASSERT_GE(StepUntil([&] { return Cat().currentAnimation() == "uneasy_loop"; }, 200), 0);
}

// Without its asset there is no intro end to wait for: the stage still starts.
TEST_F(HudTest, WithoutTheCharacterAssetTheStageStillStarts) {
    // A maker that returns null stands for a missing asset. It has to be in place before the
    // build, which is when the character would be made.
    FxPool::SetSpineMaker([](const std::string&, engine::GameObject*) { return nullptr; });
    ASSERT_NE(Build({}, false), nullptr);
    EXPECT_FALSE(Cat().HasCharacter());
    EXPECT_GE(StepUntil([&] { return manager->GetGameState() == GameState::Started; }), 0);
    EXPECT_EQ(Cat().currentAnimation(), "");
}

// ---- Start items ----

TEST_F(HudTest, StartItemsReplaceThreeCandiesATenthOfASecondApartAndPushTheirNeighbours) {
    ASSERT_NE(Build({}), nullptr);
    PhaseState* phase = manager->GetCurPhaseState();
    ASSERT_NE(phase, nullptr);
    const std::array<StartItemType, 3> items{StartItemType::StartItemType_LightningBall,
                                             StartItemType::StartItemType_RandomFork,
                                             StartItemType::StartItemType_Squeezer};
    const std::array<CandyType, 3> kinds{CandyType::CandyType_Bomb, CandyType::CandyType_WidthDestroyer,
                                         CandyType::CandyType_Balloon};
    // Each call picks a plain candy and notes its cell in startItems. The candies themselves
    // change later, as the world steps.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(hud->StartItem(i, items[static_cast<size_t>(i)], kinds[static_cast<size_t>(i)]));
    const auto& placed = hud->startItems();
    ASSERT_EQ(placed.size(), 3u);
    std::array<ColorType, 3> colours{};
    for (size_t i = 0; i < 3; ++i) {
        // The colours are read before the first step, while the original candies are still in
        // their cells, to compare with the replacement at the end.
        colours[i] = phase->GetCandy(placed[i]._startItemRow, placed[i]._startItemColumn)->GetColorType();
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(placed[i]._startItemRow == placed[j]._startItemRow &&
                         placed[i]._startItemColumn == placed[j]._startItemColumn);
    }
    EXPECT_EQ(placed[2]._startItemColorType, colours[2]) << "a squeezer keeps the candy's colour";
    EXPECT_EQ(placed[0]._startItemColorType, ColorType::ColorType_None);
    EXPECT_EQ(trace.Events("hud.startItem").size(), 3u);

    // Looks the candy up by its cell each time, because the object in the cell is exchanged when
    // the start item lands.
    auto kindAt = [&](size_t i) {
        const Candy* candy = phase->GetCandy(placed[i]._startItemRow, placed[i]._startItemColumn);
        return candy ? candy->GetCandyType() : CandyType::CandyType_Empty;
    };
    std::array<int, 3> replacedAt{-1, -1, -1};
    float largest = 0.0f;
    bool pushed = false;
    for (int frame = 0; frame < 40; ++frame) {
        // Keeps the first frame at which each cell holds its new kind. Sampling comes before the
        // step, so frame 0 is the board as it was placed.
        for (size_t i = 0; i < 3; ++i)
            if (replacedAt[i] < 0 && kindAt(i) == kinds[i]) replacedAt[i] = frame;
        if (const Candy* bomb = phase->GetCandy(placed[0]._startItemRow, placed[0]._startItemColumn))
            largest = std::max(largest, bomb->gameObject()->localScale().x);
        // Searches the 3 x 3 cells around the first item for a plain candy in motion. At the
        // board's edge some of these cells lie outside it, and a null candy is passed over.
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (const Candy* near =
                        phase->GetCandy(placed[0]._startItemRow + dr, placed[0]._startItemColumn + dc);
                    near && near->GetCandyType() == CandyType::CandyType_Color &&
                    near->IsSubDirectioAniamtion())
                    pushed = true;
        world->Step();
    }
    // 5 steps are 0.1 s, so the three land at 0, 0.1 and 0.2 s counted from the first.
    EXPECT_EQ(replacedAt[1] - replacedAt[0], 5);
    EXPECT_EQ(replacedAt[2] - replacedAt[0], 10);
    EXPECT_GE(largest, 1.7f);
    EXPECT_TRUE(pushed) << "a landed start item pushes its plain neighbours out and back";
    EXPECT_EQ(kindAt(2), CandyType::CandyType_Balloon);
    EXPECT_EQ(phase->GetCandy(placed[2]._startItemRow, placed[2]._startItemColumn)->GetColorType(),
              colours[2]);
    // The landing item swells to at least 1.7 times its size and must be back at exactly 1 by the
    // end of the 40 frames.
    EXPECT_FLOAT_EQ(
        phase->GetCandy(placed[0]._startItemRow, placed[0]._startItemColumn)->gameObject()->localScale().x,
        1.0f);
    EXPECT_EQ(Count("sound", "sound_startitem_bomb"), 3);
    EXPECT_EQ(Count("fx", "fx_start_Item_spotshot_001"), 3);
}

TEST_F(HudTest, WithNoPlainCandyLeftAStartItemIsRefusedAndNothingChanges) {
    HudStage small;
    small.rows = 2;
    small.columns = 2;
    ASSERT_NE(Build(small), nullptr);
    // A 2 x 2 board has four candies, and the four calls take one each. No step runs in between,
    // so a chosen cell counts as taken even before its candy is replaced.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(hud->StartItem(0, StartItemType::StartItemType_LightningBall, CandyType::CandyType_Bomb));
    EXPECT_FALSE(hud->StartItem(0, StartItemType::StartItemType_LightningBall, CandyType::CandyType_Bomb));
    EXPECT_EQ(hud->startItems().size(), 4u);
}

// ---- Routing ----

TEST_F(HudTest, AFailureDisappointsAtOnceAndOffersTheContinueOneAndAHalfSecondsLater) {
    ASSERT_NE(Build({}), nullptr);
    UIManager* views = UIManager::GetInstance();
    manager->ReserveFinishGame(ReservedFinishType::FailedTurnOver);
    ASSERT_GE(StepUntil([&] { return Cat().curEmotion() == Emotion::CatEmotionType_Disappoint; }, 10), 0);
    // Counted from the moment the disappointment shows: 1.5 s / 0.02 s = 75 steps.
    const int frames = StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); });
    EXPECT_NEAR(frames, 75, 2);
}

TEST_F(HudTest, ABossStageOffersTheContinueAfterHalfASecondWithTheFailSound) {
    HudStage boss;
    boss.boss = true;
    ASSERT_NE(Build(boss), nullptr);
    UIManager* views = UIManager::GetInstance();
    manager->ReserveFinishGame(ReservedFinishType::FailedTurnOver);
    // Counted from the reservation itself: 0.5 s is 25 steps, a third of the wait on an ordinary
    // stage.
    const int frames = StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); });
    EXPECT_NEAR(frames, 25, 2);
    EXPECT_EQ(Count("sound", "sound_mission_fail"), 1);
}

TEST_F(HudTest, ALeagueStagePastItsEndFailsAtOnce) {
    LocalData::Init();
    LocalData::championsData->GetChampionsIngameMode(true);
    // Ten seconds before the fixed server time, so the league is already over when the moves run
    // out.
    LocalData::championsData->endTime = UtcDateTime::FromUnixSeconds(kNow - 10);
    ASSERT_NE(Build({}), nullptr);
    manager->ReserveFinishGame(ReservedFinishType::FailedTurnOver);
    // The bound of 30 steps is 0.6 s, shorter than the 1.5 s before an ordinary offer, so the
    // stage must finish without going through that wait.
    ASSERT_GE(StepUntil([&] { return manager->GetGameState() == GameState::Finished; }, 30), 0);
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem));
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_FALSE(reporter.reports[0].success);
}

TEST_F(HudTest, ThePauseButtonActsOnlyInPlayAndAClearClosesThePausePopup) {
    RegisterPausePopup();
    ASSERT_NE(Build({}), nullptr);
    UIManager* views = UIManager::GetInstance();
    // Outside Started the click must do nothing at all: no popup and not even the click sound.
    manager->SetGameState(GameState::StartItemDirection);
    hud->pauseButton()->Click();
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameOptionPopup));
    EXPECT_EQ(Count("sound", "sound_ui_click"), 0);
    manager->SetGameState(GameState::Started);

    hud->pauseButton()->Click();
    EXPECT_EQ(Count("sound", "sound_ui_click"), 1);
    Steps(2);
    const auto shown = trace.Events("ui.show");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["view"], "IngameOptionPopup");
    EXPECT_EQ(Count("sound", "sound_ui_click"), 1);
    ASSERT_TRUE(views->IsTopView(UI_VIEW::IngameOptionPopup));
    Steps(30);

    // The scoring popup is in the stack as soon as the call returns, while the pause popup may
    // take up to 16 steps (0.32 s) to go. The dimmed area has reached its clear value by then too.
    hud->OpenPopupReservedFinish(ReservedFinishType::FinishSuccessed);
    EXPECT_TRUE(views->IsContaineViewStack(UI_VIEW::IngameScoringPopup));
    UIDimmedArea* dim = views->GetDimmedArea();
    ASSERT_NE(dim, nullptr);
    Steps(16);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameOptionPopup));
    EXPECT_NEAR(dim->alpha(), IngameFrontNode::kClearDimAlpha, 0.01f);
}

// ---- Depths, backdrop, anchoring ----

TEST_F(HudTest, TheInGamePanelsStackInTheirFixedOrders) {
    ASSERT_NE(Build({}), nullptr);
    // Gives -1 for a missing object or panel, so a renamed node shows up as a failed comparison
    // and not as a crash.
    auto order = [&](const char* name) {
        const engine::GameObject* object = world->FindObject(name);
        const engine::ui::Panel* panel = object ? object->GetComponent<engine::ui::Panel>() : nullptr;
        return panel ? panel->sortingOrder : -1;
    };
    EXPECT_EQ(order("IngameFrontNode"), 23);
    EXPECT_EQ(order("MissionPanelNode"), 24);
    EXPECT_EQ(order("ScoreProgress"), 25);
    EXPECT_EQ(order("LimitNode"), 26);
    EXPECT_EQ(order("panel"), 27);
    EXPECT_EQ(order("TurnNum"), 28);
    EXPECT_EQ(order("FakeCandys"), 50);
    EXPECT_EQ(order("FlyCandy"), 80);
    EXPECT_EQ(order("DestroyerCandy"), 80);
    EXPECT_EQ(order("GainScorePool"), 110);
    // One layer for the HUD and the board, so that the orders put the HUD over the board.
    auto layer = [&](const char* name) {
        const engine::GameObject* object = world->FindObject(name);
        const engine::ui::Panel* panel = object ? object->GetComponent<engine::ui::Panel>() : nullptr;
        return panel ? panel->sortingLayerName : std::string("none");
    };
    EXPECT_EQ(layer("IngameFrontNode"), layer("CandyContainer"));
    EXPECT_EQ(layer("TurnNum"), layer("CandyContainer"));
    EXPECT_EQ(layer("FakeCandys"), layer("CandyContainer"));
    const IngameDepthManager* depths = IngameDepthManager::GetInstance();
    ASSERT_NE(depths, nullptr);
    EXPECT_NE(depths->limitNode(), nullptr);
}

TEST_F(HudTest, TheBackdropDrawsTheSetOfItsNumber) {
    ASSERT_NE(Build({}), nullptr);
    IngameBackGround* backdrop = world->FindObjectOfType<IngameBackGround>();
    ASSERT_NE(backdrop, nullptr);
    // The file number is one more than the background's number, so 4 draws set 05, while -1 and 0
    // both give 01. Within a set the suffix picks the part: 0 top, 1 middle, 2 tiles and 3 bottom.
    backdrop->LoadBackGround(4);
    EXPECT_EQ(backdrop->fileName(), "Ingame_bg_05");
    EXPECT_EQ(backdrop->topSprite(), "Ingame_bg_05_0");
    EXPECT_EQ(backdrop->midSprite(), "Ingame_bg_05_1");
    EXPECT_EQ(backdrop->bottomSprite(), "Ingame_bg_05_3");
    // Without this check an empty tile list would pass the loop below unnoticed.
    ASSERT_FALSE(backdrop->tileSprites().empty());
    for (const std::string& tile : backdrop->tileSprites())
        EXPECT_EQ(tile, "Ingame_bg_05_2");
    EXPECT_EQ(IngameBackGround::FileName(-1, false), "Ingame_bg_01");
    EXPECT_EQ(IngameBackGround::FileName(0, false), "Ingame_bg_01");

    // League stages: the skin key as a number, never as text.
    LocalData::Init();
    // No event skin has been parsed yet, so this is the league's default and does not follow the
    // number 4.
    EXPECT_EQ(IngameBackGround::FileName(4, true), "Ingame_bg_E02");
    const struct {
        const char* key;
        const char* file;
    } skins[] = {{"3", "Ingame_bg_E03"}, {"12", "Ingame_bg_E12"}, {"x/../y", "Ingame_bg_E00"}};
    // The part after the underscore is read as a number and padded to two digits: "3" gives E03
    // and "12" gives E12. Text that is no number becomes 0, so "x/../y" ends as E00 and never
    // reaches the file name.
    for (const auto& skin : skins) {
        P_EventInfo info;
        info.event_code = "EVT_SKIN";
        info.add_info["EVENT_KEY"] = std::string("spring_") + skin.key;
        info.add_info["PREIOD"] = "2000-01-01 00:00:00~2099-01-01 00:00:00";
        LocalData::eventSkinData->EventParse(&info);
        EXPECT_EQ(IngameBackGround::FileName(4, true), skin.file) << skin.key;
    }
}

TEST_F(HudTest, TheStretchedWidgetCoversTheUiRootOnEveryScreen) {
    for (const auto& [width, height] : {std::pair{640, 1136}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(width);
        // Set before the build, so that the scene is laid out for this size.
        engine::Screen::SetSize(width, height);
        ASSERT_NE(Build({}), nullptr);
        const IngameWidget* stretched = world->FindObjectOfType<IngameWidget>();
        ASSERT_NE(stretched, nullptr);
        const engine::ui::Widget* widget = stretched->_uiwidget.get();
        ASSERT_NE(widget, nullptr);
        // The rect is compared in world units with the root's full size and must be centred on the
        // origin, so a widget of the right size in the wrong place fails too.
        const engine::ui::Rect covered = widget->worldRect();
        EXPECT_NEAR(covered.width(), engine::ui::UIRoot::FullWidth(), 1.5f);
        EXPECT_NEAR(covered.height(), engine::ui::UIRoot::FullHeight(), 1.5f);
        EXPECT_NEAR(covered.center().x, 0.0f, 0.5f);
        EXPECT_NEAR(covered.center().y, 0.0f, 0.5f);
        TearDown();
        SetUp();
    }
    // The screen size is global and TearDown does not touch it, so the test sets it back to 640 x
    // 1136 for those that run after it.
    engine::Screen::SetSize(640, 1136);
}

}  // namespace
