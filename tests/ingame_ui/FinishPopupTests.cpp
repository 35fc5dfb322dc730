/*
 * Runs the clear and fail popups over a freshly built 9x9 stage and reads the results from their
 * object trees. Open builds the stage, waits until it settles and shows the view through
 * UIManager; a test then calls the popup's own opening method or clicks its buttons. Two recorders
 * are shared by the tests: the engine trace, which supplies the sounds, and reporter.shows, which
 * holds the requests for the stage popup. Both gather until they are emptied, so the order of
 * draining, opening and checking matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ingame_ui/IngameFinishFailedPopup.h"
#include "ingame_ui/IngameFinishSuccessPopup.h"
#include "tests/ingame_ui/SceneFixture.h"

namespace {

// The compact finish popups over a settled stage (three stars from 3000 on).
class FinishPopupTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Trace::CaptureForTests(true);
    }
    // The shows are emptied here because a test that calls TearDown and SetUp between its rows
    // keeps the same fixture object. Coming last, the clear also drops anything recorded during
    // the base teardown.
    void TearDown() override {
        engine::Trace::CaptureForTests(false);
        SceneTest::TearDown();
        reporter.shows.clear();
    }
    // Returns null if the stage can't be built, doesn't settle (StepUntil below 0) or the view has
    // another type. The caller must assert on the result: gtest's ASSERT macros need a void
    // function, so they can't be used in here.
    template <class View>
    View* Open(UI_VIEW view) {
        if (!Build(9, 9) || StepUntil([&] { return Settled(); }) < 0) return nullptr;
        return dynamic_cast<View*>(UIManager::GetInstance()->ShowPanel(view));
    }
    // Draining: the captured events are taken out, and those that aren't sounds are dropped with
    // them. A second call returns only what was traced since the first.
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const nlohmann::json& event : engine::Trace::TakeCaptured())
            if (event["ev"] == "sound") names.push_back(event.value("name", ""));
        return names;
    }
    // A missing object or label yields a marker text with the path, so a failed comparison names
    // the path instead of crashing.
    static std::string Text(engine::GameObject* root, const std::string& path) {
        engine::GameObject* object = root->Find(path);
        const auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : "<no label " + path + ">";
    }
    // Reads the object's own active flag, not its parents', so a child of a hidden group can still
    // count as shown. A missing object counts as not shown.
    static bool Shown(engine::GameObject* root, const std::string& path) {
        engine::GameObject* object = root->Find(path);
        return object && object->activeSelf();
    }
    // The assertion ends only this helper; the calling test goes on after it.
    static void Click(engine::GameObject* root, const char* path) {
        engine::GameObject* object = root->Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::ui::Button>()->Click();
    }
};

}  // namespace

// The stars shown are at least one, each count with its own stamp; the score with separators.
TEST_F(FinishPopupTest, TheClearShowsItsStarsWithTheirStampAndTheScore) {
    const struct {
        int score;
        int stars;
        const char* stamp;
        const char* label;
    } cases[] = {
        {1500, 1, "sound_ui_star_stamp1", "1,500"},  // below every grade
        {12345, 3, "sound_ui_star_stamp3", "12,345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        auto* popup = Open<IngameFinishSuccessPopup>(UI_VIEW::IngameFinishSuccessPopup);
        ASSERT_NE(popup, nullptr);
        manager->GetStageState().AddScore(c.score);
        // Throws away the sounds of building the stage and showing the panel, so that the
        // comparison below sees the star stamp alone.
        Sounds();
        popup->OpenFinishSuccessPopup();
        EXPECT_EQ(popup->savedStarNum(), c.stars);
        EXPECT_EQ(Sounds(), std::vector<std::string>{c.stamp});
        engine::GameObject* root = popup->gameObject();
        // With one star, n = 1 has its spine on and its off sprite hidden, while n = 2 and 3 are
        // the other way round.
        for (int n = 1; n <= 3; ++n) {
            const std::string star = "objStar" + std::to_string(n);
            EXPECT_EQ(Shown(root, star + "/spineStar"), n <= c.stars) << star;
            EXPECT_EQ(Shown(root, star + "/spStarOff"), n > c.stars) << star;
        }
        // Checked without a step after opening, so "shoot" is still the current animation and
        // "Star" waits behind it.
        auto* spine = root->Find("objStar1/spineStar")->GetComponent<engine::anim::SkeletonAnimation>();
        const auto current = spine->state().GetCurrent(0);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->animationName(), "shoot");
        ASSERT_NE(current->next(), nullptr);
        EXPECT_EQ(current->next()->animationName(), "Star");
        EXPECT_EQ(Text(root, "lblScore"), c.label);
        // Gives each row its own scene and an empty recorder. After the last row, SetUp leaves a
        // live fixture for gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

// Retry outside the developer mode, with no stage start sent, asks for the stage popup in start
// mode for the stage being played; in the developer mode it plays the stage again in place.
TEST_F(FinishPopupTest, RetryOpensTheStartPopupOrReplaysInPlace) {
    auto* popup = Open<IngameFinishSuccessPopup>(UI_VIEW::IngameFinishSuccessPopup);
    ASSERT_NE(popup, nullptr);
    UIManager* views = UIManager::GetInstance();
    DebugManager::_OnlyOneSceneIngame = false;
    Click(popup->gameObject(), "btnRetry");
    ASSERT_EQ(reporter.shows.size(), 1u);
    EXPECT_TRUE(reporter.shows[0].startMode);
    EXPECT_FALSE(reporter.shows[0].championsMode);
    EXPECT_EQ(reporter.shows[0].stageNumber, manager->GetStageInfo().GetStageNum());
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameFinishSuccessPopup));

    DebugManager::_OnlyOneSceneIngame = true;
    // A score above zero makes the later checks for 0 prove a reset.
    manager->GetStageState().AddScore(4000);
    ASSERT_NE(views->ShowPanel(UI_VIEW::IngameFinishSuccessPopup), nullptr);
    Click(popup->gameObject(), "btnExit");  // the developer mode's exit is a retry
    // Still the one request from the first click, so the replay asked for no stage popup.
    EXPECT_EQ(reporter.shows.size(), 1u);
    EXPECT_EQ(manager->GetStageState().GetScore(), 0);
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    EXPECT_EQ(manager->GetStageState().GetScore(), 0);
    EXPECT_NE(manager->GetCurPhaseState(), nullptr);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameFinishSuccessPopup));
}

// What each goal kind shows of a goal text: reached beside required, target reached at most,
// the first six pieces of a longer goal, the boss's health; no group for a kind without one.
TEST_F(FinishPopupTest, TheFailPopupShowsWhatTheGoalLacked) {
    auto* popup = Open<IngameFinishFailedPopup>(UI_VIEW::IngameFinishFailedPopup);
    ASSERT_NE(popup, nullptr);
    engine::GameObject* root = popup->gameObject();
    // Twelve reds are more than the first block goal below and fewer than the second: "113-10" is
    // capped to 10/10, "113-20" reads 12/20.
    manager->GetStageState().RecordRemovedCandyCountForUI(CandyType::CandyType_Color,
                                                          ColorType::ColorType_Red, 12);
    const struct {
        Clear1Tag kind;
        const char* mission;
        const char* group;
        std::vector<std::pair<const char*, const char*>> labels;
    } cases[] = {
        {Clear1Tag::COMPLETE1_BLOCKPERCENT,
         "100|40",
         "objBlockPercent",
         {{"lblLeft", "40%"}, {"lblRight", "100%"}}},
        {Clear1Tag::COMPLETE1_SCORE, "5000|3200", "objScore", {{"lblLeft", "3200"}, {"lblRight", "5000"}}},
        {Clear1Tag::COMPLETE1_BLOCKCOUNT,
         "113-10|113-20",
         "objBlockCount",
         {{"Grid/Sprite1/lblMissionCount1", "10/10"}, {"Grid/Sprite2/lblMissionCount2", "12/20"}}},
        {Clear1Tag::COMPLETE1_SAMENUMBER, "3-5", "objDice", {{"DiceSprite/lblMissionCount", "0/0"}}},
        {Clear1Tag::COMPLETE1_KILLGUARDIAN, "", "objKillGuardian", {{"spBoss/lblHP", "0%"}}},
        {Clear1Tag::COMPLETE1_MONSTER, "", "objMonster", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        popup->OpenFinishFailedPopup(c.kind, c.mission);
        // Exactly one group may be on. The same popup is reopened for each row, so this also
        // proves that the previous row's group was switched off. Empty names in the array stand
        // for no group and are skipped.
        for (const char* group : IngameFinishFailedPopup::_arrFinishObjName)
            if (*group) {
                EXPECT_EQ(Shown(root, group), std::string(group) == c.group) << group;
            }
        for (const auto& [path, text] : c.labels)
            EXPECT_EQ(Text(root, std::string(c.group) + "/" + path), text) << path;
    }
    // Set by the "3-5" row; the later rows hide the group but leave its sprite name as it was.
    EXPECT_EQ(root->Find("objDice/DiceSprite")->GetComponent<engine::ui::Sprite>()->spriteName, "candy_173");

    // Seven pieces, one more than the slots: all slots fill and the seventh piece has none.
    popup->OpenFinishFailedPopup(Clear1Tag::COMPLETE1_BLOCKCOUNT,
                                 "111-1|112-1|113-1|114-1|115-1|116-1|130-1");
    for (int n = 1; n <= IngameFinishFailedPopup::kGoalSlots; ++n)
        EXPECT_TRUE(Shown(root, "objBlockCount/Grid/Sprite" + std::to_string(n))) << n;
    // Opened right after the full goal, so slot 2 has to be switched off again, not just left
    // unused.
    popup->OpenFinishFailedPopup(Clear1Tag::COMPLETE1_BLOCKCOUNT, "113-4");
    EXPECT_TRUE(Shown(root, "objBlockCount/Grid/Sprite1"));
    EXPECT_FALSE(Shown(root, "objBlockCount/Grid/Sprite2"));

    // The text is one the score kind accepts, so the kind alone keeps the groups hidden. The casts
    // try values outside the named kinds, including a negative one that could not index the name
    // array.
    for (const Clear1Tag kind : {Clear1Tag::COMPLETE1_NONE, Clear1Tag::COMPLETE1_FIVE_PUDDING,
                                 static_cast<Clear1Tag>(9), static_cast<Clear1Tag>(-1)}) {
        popup->OpenFinishFailedPopup(kind, "5000|3200");
        for (const char* group : IngameFinishFailedPopup::_arrFinishObjName)
            if (*group) {
                EXPECT_FALSE(Shown(root, group)) << group << " " << static_cast<int>(kind);
            }
    }
    DebugManager::_OnlyOneSceneIngame = false;
    Click(root, "btnRetry");
    ASSERT_EQ(reporter.shows.size(), 1u);
    EXPECT_TRUE(reporter.shows[0].startMode);
    EXPECT_EQ(reporter.shows[0].stageNumber, manager->GetStageInfo().GetStageNum());
}

// The boss's health left: a share below 1 % shows 1 %, none 0 %, the rest cut to a whole percent.
TEST_F(FinishPopupTest, TheBossHealthLeftRoundsUpOnlyBelowOnePercent) {
    // 0.004 is 0.4 %, which a plain cut would show as 0% although health is left. 0.257 is cut
    // from 25.7 to 25, and a negative share counts as none, not as below 1 %.
    const std::pair<float, const char*> cases[] = {
        {0.004f, "1%"}, {0.0f, "0%"}, {0.257f, "25%"}, {1.0f, "100%"}, {-0.5f, "0%"}};
    for (const auto& [share, text] : cases)
        EXPECT_EQ(IngameFinishFailedPopup::BossHpText(share), text) << share;
}

// The score goal read live from the stage: the goal of a score stage and what was reached.
TEST_F(FinishPopupTest, TheFailPopupReadsTheStagesOwnGoal) {
    auto* popup = Open<IngameFinishFailedPopup>(UI_VIEW::IngameFinishFailedPopup);
    ASSERT_NE(popup, nullptr);
    // Without a mission text the popup takes the goal from the stage, here 500 of piece 113.
    popup->OpenFinishFailedPopup(Clear1Tag::COMPLETE1_BLOCKCOUNT);
    // The reached count is read from the stage's UI counter instead of being a fixed number, so
    // the check holds whatever was removed while the board settled.
    EXPECT_EQ(
        Text(popup->gameObject(), "objBlockCount/Grid/Sprite1/lblMissionCount1"),
        std::to_string(manager->GetStageState().GetRemovedCandyCountForUI(static_cast<CandyType>(113))) +
            "/500");
    Click(popup->gameObject(), "btnExit");
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::IngameFinishFailedPopup));
    EXPECT_TRUE(reporter.shows.empty());
}
