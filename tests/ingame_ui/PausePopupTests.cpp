/*
 * Drives the pause popup as a player would, by pressing its buttons by path in a running stage,
 * and checks the mute settings, the click sounds and the way out through the exit confirmation.
 * OpenPause builds and settles the stage first; each press then steps one frame so that its
 * effects can be seen. Sounds are read from the captured trace, results from the fixture's
 * recording reporter. Both collect over time, so they are drained or cleared between checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameOptionPopup.h"
#include "tests/ingame_ui/SceneFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/LocalizedString.h"

namespace {

// The pause popup over a settled stage; the mute settings go to a preferences file of its own.
class PausePopupTest : public SceneTest {
protected:
    // The preference store is redirected before the world exists, so that nothing in the scene
    // reads or writes the regular settings.
    void SetUp() override {
        engine::io::PreferenceStore::ResetForTests(folder / "prefs.json");
        SceneTest::SetUp();
        engine::Trace::CaptureForTests(true);
    }
    // Undoes SetUp in reverse, releasing the store only after the world is gone. The recorded
    // results are cleared by hand because one test calls TearDown and SetUp itself, and the
    // reporter lives on with the fixture.
    void TearDown() override {
        engine::Trace::CaptureForTests(false);
        SceneTest::TearDown();
        engine::io::PreferenceStore::ResetForTests();
        reporter.shows.clear();
        reporter.reports.clear();
    }
    // Null when the scene cannot be built, does not settle within the bound or shows another kind
    // of view, so callers assert the result first.
    IngameOptionPopup* OpenPause() {
        if (!Build(9, 9) || StepUntil([&] { return Settled(); }) < 0) return nullptr;
        UIManager* views = UIManager::GetInstance();
        auto* pause = dynamic_cast<IngameOptionPopup*>(views->ShowPanel(UI_VIEW::IngameOptionPopup));
        if (pause) StepUntil([&] { return manager->isShowOptionPopup(); });
        return pause;
    }
    // The path is relative to the popup and must lead to an object with a Button.
    void Click(IngameOptionPopup* pause, const char* path) {
        pause->gameObject()->Find(path)->GetComponent<engine::ui::Button>()->Click();
        world->Step();
    }
    // Taking the events empties the capture, so each call counts only the clicks since the
    // previous one.
    int Clicks() {
        int count = 0;
        for (const nlohmann::json& event : engine::Trace::TakeCaptured())
            if (event["ev"] == "sound" && event.value("name", "") == "sound_ui_click") ++count;
        return count;
    }
    std::string Text(const char* path) {
        UIPnlView* view = UIManager::GetInstance()->GetpnlView(UI_VIEW::IngameExitPopup);
        return view->gameObject()->Find(path)->GetComponent<engine::ui::Label>()->text();
    }

    testsupport::TempFolder folder{"pause_popup"};
};

}  // namespace

// The column flies out of the resume button and takes taps only once it has arrived; muted music
// shows its mark at once.
TEST_F(PausePopupTest, TheButtonsFlyOutAndThenTakeTaps) {
    // Muted before the popup opens, because the marks have to reflect the stored setting from the
    // first frame.
    SoundManager::SetMuteBgm(true);
    IngameOptionPopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    engine::GameObject* root = pause->gameObject();
    EXPECT_TRUE(root->Find("btnBGM/Off")->activeSelf());
    EXPECT_FALSE(root->Find("btnSound/Off")->activeSelf());
    EXPECT_FALSE(root->Find("btnSuccess")->activeSelf());
    EXPECT_FALSE(pause->buttonsEnabled());
    const float resumeY = root->Find("btnStop")->localPosition().y;
    // A tap on the flying column does nothing.
    Click(pause, "btnSound");
    EXPECT_FALSE(SoundManager::GetMuteSound());
    const int arrived = StepUntil([&] { return pause->buttonsEnabled(); });
    // Together 0.4 s, or 20 frames. The tap above has already used one of them, hence a range
    // instead of an exact count.
    EXPECT_GE(arrived, 18);  // 0.1 s delay + 0.3 s move
    EXPECT_LE(arrived, 21);
    // Listed from the resume button outwards, 107 apart: sound at +107, music at +214, exit at
    // +321.
    const char* column[] = {"btnSound", "btnBGM", "btnExit"};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(root->Find(column[i])->localPosition().y, resumeY + 107.0f * static_cast<float>(i + 1),
                    0.01f)
            << column[i];
    // Music back on restarts the music; its mark goes.
    Click(pause, "btnBGM");
    EXPECT_FALSE(SoundManager::GetMuteBgm());
    EXPECT_FALSE(root->Find("btnBGM/Off")->activeSelf());
}

// Muting sound silences the click of that very press; unmuting clicks again.
TEST_F(PausePopupTest, MutingSoundSilencesItsOwnClick) {
    IngameOptionPopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr);
    StepUntil([&] { return pause->buttonsEnabled(); });
    // Discards the clicks recorded so far, so that the next count belongs to the press alone.
    Clicks();
    Click(pause, "btnSound");
    EXPECT_TRUE(SoundManager::GetMuteSound());
    EXPECT_TRUE(pause->gameObject()->Find("btnSound/Off")->activeSelf());
    // The new setting applies before the click is played, so the muting press is silent and the
    // unmuting one is heard.
    EXPECT_EQ(Clicks(), 0);
    Click(pause, "btnSound");
    EXPECT_FALSE(SoundManager::GetMuteSound());
    EXPECT_EQ(Clicks(), 1);
}

// Exit opens the confirmation: No plays on with the pause popup closed; Yes gives up, reporting
// stars 0, and the stage popup opens in fail mode.
TEST_F(PausePopupTest, ExitAsksFirstAndGivingUpReportsNoStars) {
    for (const bool giveUp : {false, true}) {
        IngameOptionPopup* pause = OpenPause();
        ASSERT_NE(pause, nullptr);
        UIManager* views = UIManager::GetInstance();
        StepUntil([&] { return pause->buttonsEnabled(); });
        Click(pause, "btnExit");
        ASSERT_GE(StepUntil([&] { return views->IsTopView(UI_VIEW::IngameExitPopup); }), 0);
        // The confirmation replaces the pause popup rather than lying over it, so answering No
        // leads straight back to play.
        EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameOptionPopup));
        EXPECT_EQ(Text("lblText"), LocalizedString::GetString("1"));
        EXPECT_EQ(Text("btnYes/lbl"), LocalizedString::GetString("2303"));
        EXPECT_EQ(Text("btnNo/lbl"), LocalizedString::GetString("2304"));
        UIPnlView* exit = views->GetpnlView(UI_VIEW::IngameExitPopup);
        exit->gameObject()->Find(giveUp ? "btnYes" : "btnNo")->GetComponent<engine::ui::Button>()->Click();
        StepUntil([&] { return !views->IsContaineViewStack(UI_VIEW::IngameExitPopup); });
        // On Yes this ends as soon as the stage popup is requested. On No it runs the full 100
        // frames, 2 s, which gives a wrong report time to appear.
        StepUntil([&] { return !reporter.shows.empty(); }, 100);
        if (giveUp) {
            ASSERT_EQ(reporter.reports.size(), 1u);
            EXPECT_EQ(reporter.reports[0].stars, 0);
            ASSERT_EQ(reporter.shows.size(), 1u);
            EXPECT_FALSE(reporter.shows[0].success);
        } else {
            EXPECT_TRUE(reporter.reports.empty());
            EXPECT_EQ(manager->GetGameState(), GameState::Started);
            // The manager's own flag must drop as well as the view.
            EXPECT_FALSE(manager->isShowOptionPopup());
            EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngameOptionPopup));
        }
        // Gives the second answer a fresh world; after the last round the new one is left for the
        // framework's own TearDown.
        TearDown();
        SetUp();
    }
}
