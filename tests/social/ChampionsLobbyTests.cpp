// The champions league in the lobby: the rank badge with its countdown on the real-time clock,
// the orange milestone badge, and the result the lobby queues on entry, in a headless UI world.

#include <string>
#include <utility>

#include "core/StageDataManager.h"
#include "social/ChampionsLeagueRankPopup.h"
#include "social/RewardOrange.h"
#include "social/SocialSources.h"
#include "social/UIChampionsLeftTime.h"
#include "tests/social/ChampionsTestSupport.h"
#include "ui/PopupTypes.h"
#include "worldmap/LobbyScene.h"

namespace {

// Fixture for a player who takes part in the running league. It does not open the lobby itself: a
// test first sets the records the lobby reads on entry, then calls OpenLobby(). LeftNow()
// dereferences `lobby`, so it needs that call to have come before.
class ChampionsLobbyTest : public ChampionsWorldTest {
protected:
    // The base goes first: it builds the world, fixes the clock and loads league "L-1", on which
    // the closing check of taking part rests. A fatal failure there keeps the test body from
    // running.
    void SetUp() override {
        ChampionsWorldTest::SetUp();
        // Taking part: every stage downloaded and cleared, the map carrying the league chapter.
        engine::io::PreferenceStore::SetInt("AllStageDownload", 1);
        LocalData::maxChapter = 20;
        // One chapter more than maxChapter: 21 against 20.
        SocialSources::SetWorldMapChapterCountSource([] { return std::optional<int>(21); });
        // The lambda reads `allClear` on each call, so a test that flips the flag changes the next
        // answer without installing a new source.
        SocialSources::SetPlayerSource([this] {
            SocialSources::PlayerProfile player;
            player.userId = kMe;
            player.isAllClear = allClear;
            return player;
        });
        ASSERT_TRUE(LocalData::championsData->IsAttendChampionsLeague());
    }
    void TearDown() override {
        // The player source holds `this`, so it is dropped while the fixture is still whole, ahead
        // of the base's tear-down.
        SocialSources::ResetForTests();
        ChampionsWorldTest::TearDown();
    }

    // Fills `lobby` and `badge` for the test. The view count must be exactly 1, because the badge
    // opens the league's result only when no other view is open.
    LobbyScene* OpenLobby() {
        // The lobby alone, as after the switch to the Lobby scene.
        ui->HidePanel(UI_VIEW::ConnectScene);
        ui->ShowPanel(UI_VIEW::LobbyScene);
        Settle();
        EXPECT_EQ(ui->GetViewStackCount(), 1);
        lobby = LobbyScene::Find();
        EXPECT_NE(lobby, nullptr);
        badge = lobby ? lobby->championsLeftTime.get() : nullptr;
        EXPECT_NE(badge, nullptr);
        return lobby;
    }
    // The league's end `left` seconds from now on both clocks; the lobby fills its data again.
    void LeftNow(int64_t left) {
        // Counts back from the league's end: 45 s left puts `now` at kNow + 89,955.
        now = kNow + kLeagueSeconds - left;
        lobby->SetDatas();
    }
    // Moves both clocks on.
    void Pass(float seconds) {
        // The cast drops fractions, so pass whole seconds; with 0.5 the world would step while
        // `now` stood still. The whole span is a single step, even for hours.
        now += static_cast<int64_t>(seconds);
        world.StepWithDelta(seconds);
    }
    // The newest countdown event, written when the badge sets its text. With no event it is a null
    // value: comparing its "left" then fails the expectation, while get<float>() on its "wait"
    // throws.
    nlohmann::json LastCountdown() {
        const auto events = Events("champions.countdown");
        return events.empty() ? nlohmann::json() : events.back();
    }
    std::string Badge(const char* label) const {
        return LabelText(std::string("LobbyScene/ChampionsRankPos/ChampionsRank/") + label);
    }

    bool allClear = true;
    // Null until OpenLobby(), and not owned here.
    LobbyScene* lobby = nullptr;
    UIChampionsLeftTime* badge = nullptr;
};

TEST_F(ChampionsLobbyTest, TheCountdownSetsItsTextAgainOnlyWhenItsShownUnitChanges) {
    struct Case {
        int64_t left;
        float wait;
    };
    // The wait is the remainder to the next whole unit: 183,605 s left is 2 days and 10,805 s, and
    // 7,830 s is 130 minutes and 30 s. Exactly 7,200 s has no remainder, so it waits a full minute
    // rather than 0.
    const Case cases[] = {
        {2 * 86400 + 3 * 3600 + 5, 3 * 3600 + 5},  // to exactly two days
        {2 * 3600 + 10 * 60 + 30, 30},             // to the whole minute
        {2 * 3600, 60},
        {45, 1},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        LeftNow(c.left);
        EXPECT_EQ(Badge("lbltime"), Util::GetStarLeagueLeftTimeString(c.left, false));
        EXPECT_EQ(LastCountdown()["left"], c.left);
        EXPECT_FLOAT_EQ(LastCountdown()["wait"].get<float>(), c.wait);
    }
    // At 45 s the text is set every second.
    const size_t before = Events("champions.countdown").size();
    // Two separate steps, 45 to 44 to 43, each giving one event.
    Pass(1.0f);
    Pass(1.0f);
    EXPECT_EQ(Events("champions.countdown").size(), before + 2);
    EXPECT_EQ(LastCountdown()["left"], 43);
    EXPECT_EQ(Badge("lbltime"), Util::GetStarLeagueLeftTimeString(43, false));

    // From 2 d 3 h 0 m 5 s the next text comes 3 h 0 m 5 s later.
    LeftNow(2 * 86400 + 3 * 3600 + 5);
    const size_t set = Events("champions.countdown").size();
    // 10,804 s, one short of the wait of 10,805, so no event may come yet; the next second brings
    // it.
    Pass(3 * 3600 + 4);
    EXPECT_EQ(Events("champions.countdown").size(), set);
    Pass(1.0f);
    EXPECT_EQ(Events("champions.countdown").size(), set + 1);
}

TEST_F(ChampionsLobbyTest, AnEndMovedADayAwayTakesTheMinuteStepsBackToDays) {
    OpenLobby();
    LeftNow(2 * 3600 + 10 * 60 + 30);
    // The league is given a day more while the badge counts minutes.
    LoadLeague("L-1");
    P_EventInfo later;
    later.event_code = "LEAGUE";
    // The end moves from 13:00 on the 11th to 13:00 on the 12th. LeftNow() put `now` at kNow +
    // 82,170, so the time left jumps from 7,830 s to 94,230 s, or 1 d 2 h 10 m 30 s.
    later.add_info = {{"PREIOD", "2024-03-09 00:00:00~2024-03-12 13:00:00"}};
    LocalData::championsData->LoadData(later);
    lobby->RefreshChampionsLeague();
    // Uses up the 30 s wait that was set while the badge still counted minutes.
    Pass(30.0f);
    Pass(1.0f);
    const int64_t left = LastCountdown()["left"];
    EXPECT_GE(left, 86400) << "back to the day steps";
    // Taken from the event's own "left", so the check holds whichever second the text was last set
    // at: 94,200 s left gives a wait of 7,800.
    EXPECT_FLOAT_EQ(LastCountdown()["wait"].get<float>(), static_cast<float>(left % 86400));
}

TEST_F(ChampionsLobbyTest, TheEndWithOnlyTheLobbyOpensTheResultOnce) {
    OpenLobby();
    LocalData::_championsInfo->SetChampions(Group(5, 2));
    LeftNow(2);
    // Three steps from 2 s left run one second past the end.
    Pass(1.0f);
    Pass(1.0f);
    Pass(1.0f);
    Settle();
    EXPECT_TRUE(lobby->IsChampionsEnd);
    std::string ended = LocalizedString::GetString("6106");
    // The badge shortens a long text: over nine bytes, it keeps the first nine and adds "..".
    if (ended.size() > 9) ended = ended.substr(0, 9) + "..";
    EXPECT_EQ(Badge("lbltime"), ended);
    ASSERT_EQ(Events("champions.badgeEnd").size(), 1u);
    EXPECT_TRUE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueResultPopup));
    lobby->SetDatas();
    Pass(2.0f);
    EXPECT_EQ(Events("champions.badgeEnd").size(), 1u) << "the lobby has handled the end";
}

TEST_F(ChampionsLobbyTest, TheEndWithAResultFlaggedOrAnotherViewOpenOpensNothing) {
    OpenLobby();
    // With the result already flagged, the lobby still marks the end as handled but does not open
    // the popup itself.
    LocalData::championsData->IsRewardPopupOpen(true);
    LeftNow(1);
    Pass(2.0f);
    Settle();
    EXPECT_TRUE(lobby->IsChampionsEnd);
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueResultPopup));

    // Another view open: only the text.
    lobby->IsChampionsEnd = false;
    // The flag is taken back so that the open view alone holds the popup back. This time
    // IsChampionsEnd stays false too.
    LocalData::championsData->IsRewardPopupOpen(false);
    ui->ShowPanel(UI_VIEW::SettingPopup);
    Settle();
    LeftNow(1);
    Pass(2.0f);
    EXPECT_FALSE(lobby->IsChampionsEnd);
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueResultPopup));
}

TEST_F(ChampionsLobbyTest, BadgesShowOnlyWhileThePlayerTakesPartAndTheRankRefreshesAfterAResult) {
    LocalData::championsData->ChampionsLeagueMyRank(7);
    OpenLobby();
    EXPECT_TRUE(Shown("LobbyScene/ChampionsRankPos/ChampionsRank"));
    EXPECT_EQ(Badge("lblnum"), "7");
    EXPECT_NE(badge->glowEffect(), nullptr);

    // A result closed with a new league waiting, rank 0: "--".
    LoadLeague("L-2");
    ASSERT_TRUE(LocalData::championsData->GetChampionsNewData());
    LocalData::championsData->ChampionsLeagueMyRank(0);
    Messenger::Broadcast(MessengerEvent::RefreshNewChampionsLeague);
    EXPECT_EQ(Badge("lblnum"), "--");
    EXPECT_TRUE(Shown("LobbyScene/ChampionsRankPos/ChampionsRank"));
    EXPECT_FALSE(Shown("LobbyScene/sidePos/sideIcons/RewardOrange"));
    // No new league: the badge hides.
    LocalData::championsData->isNewChampionsLeague = false;
    // `allClear` is still true here, so it is the missing new league that hides the badge.
    Messenger::Broadcast(MessengerEvent::RefreshNewChampionsLeague);
    EXPECT_FALSE(Shown("LobbyScene/ChampionsRankPos/ChampionsRank"));

    allClear = false;
    lobby->SetDatas();
    EXPECT_FALSE(Shown("LobbyScene/ChampionsRankPos/ChampionsRank"));
    EXPECT_FALSE(Shown("LobbyScene/sidePos/sideIcons/RewardOrange"));
}

// Showing the HUD again refreshes the league's widgets: a player who stopped taking part while
// it was hidden loses both badges, and one who takes part again gets the rank badge back with the
// rank of now.
TEST_F(ChampionsLobbyTest, ShowingTheHudAgainRefreshesTheLeagueBadges) {
    const char* rank = "LobbyScene/ChampionsRankPos/ChampionsRank";
    const char* orange = "LobbyScene/sidePos/sideIcons/RewardOrange";
    LocalData::championsData->ChampionsLeagueMyRank(7);
    OpenLobby();
    ASSERT_TRUE(Shown(rank));
    ASSERT_EQ(Badge("lblnum"), "7");

    lobby->HideUI();
    // Changed between HideUI() and ShowUI(), with no SetDatas() or broadcast, so only ShowUI() can
    // bring the change to the badges.
    allClear = false;
    lobby->ShowUI();
    EXPECT_FALSE(Shown(rank));
    EXPECT_FALSE(Shown(orange));

    lobby->HideUI();
    allClear = true;
    LocalData::championsData->ChampionsLeagueMyRank(3);
    lobby->ShowUI();
    EXPECT_TRUE(Shown(rank));
    EXPECT_EQ(Badge("lblnum"), "3");
}

TEST_F(ChampionsLobbyTest, TheOrangeBadgeShowsTheNextMilestoneAboveTheHeadStage) {
    P_EventInfo milestones;
    milestones.event_code = "LEAGUE";
    // The milestones are listed with the higher stage first, so the list's order cannot stand in
    // for the choice by stage. At head stage 10 the milestone at 10 is already reached and 20
    // comes next, with its count of 5; at 20 none lies above and the badge hides.
    milestones.add_info = {{"PREIOD", "2024-03-09 00:00:00~2024-03-11 13:00:00"},
                           {"league_key", "L-1"},
                           {"orange_stage0", "20"},
                           {"orange_count0", "5"},
                           {"orange_stage1", "10"},
                           {"orange_count1", "3"}};
    LocalData::championsData->LoadData(milestones);
    LocalData::championsData->ChampionsLeagueHeadStage(10);
    OpenLobby();
    const std::string orange = "LobbyScene/sidePos/sideIcons/RewardOrange/";
    // Without its trailing slash the path names the badge itself instead of the start of a label's
    // path.
    EXPECT_TRUE(Shown(orange.substr(0, orange.size() - 1)));
    EXPECT_EQ(LabelText(orange + "lblStage"), "20");
    EXPECT_EQ(LabelText(orange + "lblReward"), "x5");
    EXPECT_EQ(LabelText(orange + "lblMessage"), LocalizedString::GetString("5106"));
    LocalData::championsData->ChampionsLeagueHeadStage(20);
    Messenger::Broadcast(MessengerEvent::RefrshStageClearReward);
    EXPECT_FALSE(Shown(orange.substr(0, orange.size() - 1)));
}

TEST_F(ChampionsLobbyTest, TheBadgeOpensTheRankPopupUnlessTheLobbyIsLocked) {
    OpenLobby();
    // Click() calls the handlers directly, so the lock has to act inside the handler for the popup
    // to stay closed.
    LocalData::successStageEvent = true;
    Click("LobbyScene/ChampionsRankPos/ChampionsRank");
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueRankPopup));
    LocalData::successStageEvent = false;
    Click("LobbyScene/ChampionsRankPos/ChampionsRank");
    EXPECT_TRUE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueRankPopup));
}

TEST_F(ChampionsLobbyTest, ALeagueResultWaitingIsQueuedASecondAfterTheLobbyOpens) {
    LocalData::_championsInfo->SetChampions(Group(5, 2));
    // Ranking and flag are both set before the lobby opens, since the result is queued on entry.
    LocalData::championsData->IsRewardPopupOpen(true);
    OpenLobby();
    world.RunFrames(60);
    const auto queued = Events("champions.resultQueued");
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]["from"], "lobby");
    EXPECT_TRUE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueResultPopup));
}

}  // namespace

namespace {

TEST_F(ChampionsLobbyTest, TheStageButtonOpensTheLeaguesNextPlayAndShowsTheLeagueHeadStage) {
    LocalData::championsData->ChampionsLeagueHeadStage(37);
    LocalData::championsData->ChampionsCurStageNum(4);
    LocalData::championsData->ChampionsStarCount(2);
    OpenLobby();
    EXPECT_EQ(LabelText("LobbyScene/sidePos/sideIcons/selectStage/btnHeadStageOpen/Icon/lblStageNum"), "37");
    Click("LobbyScene/sidePos/sideIcons/selectStage/btnHeadStageOpen");
    EXPECT_TRUE(LocalData::championsData->GetChampionsIngameMode());
    EXPECT_EQ(LocalData::championsData->ChampionsStarCount(), 0)
        << "the last league play's result is cleared";
    // Play numbers count from 1 and stage indexes from 0: play 4 is index 3. The button's label
    // shows the head stage, 37, not the stage that it opens.
    EXPECT_EQ(LobbyScene::lastStartPopupStage(), StageDataManager::GetInstance()->GetStageNumByStageIndex(3));
    const auto opened = Events("lobby.startPopup");
    ASSERT_FALSE(opened.empty());
}

}  // namespace
