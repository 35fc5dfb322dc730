/*
 * Checks what the back key does to the view stack and the quit popup: on the lobby, over a popup,
 * over views with rules of their own, under overlays or a lock, and on the start-up view. A test
 * brings up a state, presses the key and reads the outcome from `ui` and the popup manager. Tests
 * that go through a table call Reset after each case, because all cases share one world.
 */
#include <functional>
#include <string>
#include <vector>

#include "ViewTestSupport.h"

namespace {

using Views = std::vector<UI_VIEW>;

class BackKeyTest : public ViewWorldTest {
protected:
    // The quit request can be read right after the key, but the view stack is read after these
    // frames, when the popup has been shown or closed.
    void Settle() { world.RunFrames(30); }
    // Back to the lobby alone with no quit request.
    void Reset() {
        // Panels are hidden first and get their frames to close, and only then are the queued
        // popups and the quit request cleared. A lock or loading overlay left on would swallow the
        // key of the next case.
        ui->HideAllPanels();
        Settle();
        popups()->ClearPopupData();
        ui->SetCloseQuitPopup();
        ui->backButtonLock = false;
        ui->HideLoadingProgress();
        ui->HideSyncProgress();
    }
    PopupManager* popups() { return PopupManager::GetInstance(); }
};

TEST_F(BackKeyTest, OnTheLobbyAloneItAsksOnceToQuitAndTheQuitPopupClosesOnTheKey) {
    BackKey();
    EXPECT_TRUE(ui->IsQuitPopupOpen());
    Settle();
    ASSERT_EQ(ui->GetTopViewType(), UI_VIEW::QuitPopup);
    EXPECT_EQ(popups()->GetPopupCount(), 1);
    // On the quit popup the key closes it; its close lets the key ask again.
    BackKey();
    Settle();
    EXPECT_EQ(ui->viewStack(), Views{UI_VIEW::LobbyScene});
    EXPECT_EQ(popups()->GetPopupCount(), 0);
    EXPECT_FALSE(ui->IsQuitPopupOpen());
    // No frame runs between the two calls, so the second request comes before the first one has
    // had a frame to settle, and it must still not queue a second popup.
    ui->OpenPopupQuit();
    ui->OpenPopupQuit();
    EXPECT_EQ(popups()->GetPopupCount(), 1) << "asked for once";
}

TEST_F(BackKeyTest, TheTopPopupIsClosedWithCloseUnlessItKeepsItselfOpen) {
    std::vector<std::string> results;
    PopupManager::OpenCommonPopup("Title", "Text", "YESNO",
                                  [&](const std::string& result) { results.push_back(result); });
    Settle();
    ASSERT_EQ(ui->GetTopViewType(), UI_VIEW::CommonPopup);
    ASSERT_TRUE(View(UI_VIEW::CommonPopup)->IsPopupStyle());
    BackKey();
    Settle();
    EXPECT_EQ(results, std::vector<std::string>{"CLOSE"});
    EXPECT_EQ(ui->viewStack(), Views{UI_VIEW::LobbyScene});

    // A view that answers the key itself stays open.
    auto* view = dynamic_cast<TestView*>(View(UI_VIEW::MailPopup));
    ASSERT_NE(view, nullptr);
    view->answerBackKey = false;
    ui->ShowPanel(UI_VIEW::MailPopup);
    BackKey();
    EXPECT_EQ(view->backKeyAsked, 1);
    EXPECT_EQ(ui->GetTopViewType(), UI_VIEW::MailPopup);
}

TEST_F(BackKeyTest, ViewsWithRulesOfTheirOwnOverTheLobby) {
    // The two flags are independent. HeartPopup (true, false) is closed by the key,
    // EventLobbyScene (false, true) stays and the quit popup is asked for, and
    // DecorationTutorialPopup (false, false) stays with no quit request.
    struct Case {
        UI_VIEW top;
        std::function<void()> setUp;
        bool hidden;
        bool asksToQuit;
    };
    const Case cases[] = {
        {UI_VIEW::HeartPopup, nullptr, true, false},
        {UI_VIEW::EventLobbyScene, nullptr, false, true},
        {UI_VIEW::AgreePopup, nullptr, false, true},
        {UI_VIEW::UseConsentFormPopup, nullptr, false, true},
        {UI_VIEW::DecorationTutorialPopup, nullptr, false, false},
        {UI_VIEW::IngameScoringPopup, nullptr, false, false},
        // A forced update (no cancel rule) asks to quit; an optional one cancels and closes.
        {UI_VIEW::ForceUpdatePopup, nullptr, false, true},
        {UI_VIEW::ForceUpdatePopup,
         [] {
             // Reset does not remove this rule, so the row has to come after the ForceUpdatePopup
             // row that expects no rule. With the rule returning false the view closes and nobody
             // is asked to quit.
             UIManager::SetBackKeyRule(UI_VIEW::ForceUpdatePopup,
                                       [](UIManager&, UIPnlView*) { return false; });
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(UiViewName(c.top)));
        if (c.setUp) c.setUp();
        ASSERT_NE(ui->ShowPanel(c.top), nullptr);
        BackKey();
        EXPECT_EQ(ui->IsContaineViewStack(c.top), !c.hidden);
        EXPECT_EQ(ui->IsQuitPopupOpen(), c.asksToQuit);
        Reset();
    }
}

TEST_F(BackKeyTest, NothingHappensWhileLoadingLockedOrPlayingTheIntro) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool asksToQuit;
    };
    // The sync overlay, unlike the loading overlay, does not stop the key. The last row sets
    // nothing up and shows that the key works again once Reset has undone the lock.
    const Case cases[] = {
        {"loading overlay", [&] { ui->ShowLoadingProgress(); }, false},
        {"sync overlay", [&] { ui->ShowSyncProgress(); }, true},
        {"locked", [&] { ui->backButtonLock = true; }, false},
        {"nothing", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp) c.setUp();
        BackKey();
        EXPECT_EQ(ui->IsQuitPopupOpen(), c.asksToQuit);
        Reset();
    }
}

class ConnectBackKeyTest : public BackKeyTest {
protected:
    // The constructor runs before SetUp, so the flag is already false when set-up code reads it.
    // The stack then starts with the connect view and not the lobby.
    ConnectBackKeyTest() { placeLobby = false; }
};

TEST_F(ConnectBackKeyTest, TheStartUpViewIgnoresTheKeyOnlyWhileTheIntroPlays) {
    ASSERT_EQ(ui->viewStack(), Views{UI_VIEW::ConnectScene});
    int step = UIManager::kConnectStepPlayVideo;
    // The provider captures `step` by reference, so the later assignment changes what the next key
    // press sees without installing a new provider.
    UIManager::connectStepProvider() = [&step] { return step; };
    BackKey();
    EXPECT_FALSE(ui->IsQuitPopupOpen());
    step = 3;
    BackKey();
    EXPECT_TRUE(ui->IsQuitPopupOpen());
}

}  // namespace
