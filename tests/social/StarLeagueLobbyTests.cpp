// The star league in the lobby: its icon in the column (running, ended, the results window), the
// announcement popup (view 49, type "TOURNAMENT") and the reward popup (view 19), in a headless UI
// world with a fixed device clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "fx/EffectControl.h"
#include "social/StarLeagueIcon.h"
#include "social/StarLeaguePopup.h"
#include "social/StarLeagueRewardPopup.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"
#include "tests/support/ArtFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/PopupTypes.h"
#include "ui/UISetting.h"
#include "ui/ViewTemplates.h"
#include "worldmap/LobbyScene.h"

namespace {

// 2024-03-10 12:00:00 UTC.
constexpr int64_t kNow = 1710072000;
constexpr int64_t kHour = 3600;
constexpr const char* kMe = "G2222";

// Formats in UTC whatever the machine's time zone, so the period texts agree with the fixed clock:
// kNow + 3600 gives "2024-03-10 13:00:00".
std::string UtcText(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

P_TournamentInfo Row(int num, const std::string& id, int star) {
    P_TournamentInfo row;
    row.num = num;
    row.user_id = id;
    row.playform = "G";
    row.star = star;
    row.head_stage = 110;
    return row;
}

// Joins three things the star league depends on: a device clock the test can move, a scratch
// folder for preferences and the saved ranking, and an icon built in its own column without a
// whole lobby. Tests normally call League first, since the icon and popups read the event from the
// shared tournament data.
class StarLeagueLobbyTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // The ranking is saved as a file under the persistent folder, so it must point to the
        // scratch folder before a test calls SetTournament.
        engine::io::Folders::SetPersistent(scratch.Path());
        engine::io::PreferenceStore::ResetForTests(scratch.Path() / "prefs.json");
        // The clock reads the field now each time it is asked. It refers to this fixture, so
        // TearDown resets Util before the fixture goes away.
        Util::SetDeviceClockForTests([this] { return now; });
        LocalData::playerData->InitAccount(kMe, "", "");
        column = engine::GameObject::Create("eventIcons");
        icon = StarLeagueIcon::Build(column)->GetComponent<StarLeagueIcon>();
        icon->AutoSetting();
    }
    void TearDown() override {
        TournamentRankData::ResetForTests();
        Util::ResetForTests();
        engine::io::Folders::Reset();
        PopupWorldTest::TearDown();
    }

    // The league event, ending `endsIn` seconds from now (negative: ended that long ago).
    void League(int64_t endsIn) {
        P_EventInfo event;
        event.event_code = "TOURNAMENT";
        // The period is one text, start and end joined by "~". The start is always ten days back,
        // so even a league that ended 49 hours ago has a start before its end.
        event.add_info = {{"PREIOD", UtcText(now - 10 * 86400) + "~" + UtcText(now + endsIn)},
                          {"TM_MIN_STAGE", "1"},
                          {"TM_MAX_STAGE", "45"}};
        // Rewards fall by 10 for each rank: rank 1 gets RUBY:100 and rank 10 gets RUBY:10.
        for (int rank = 1; rank <= 10; ++rank)
            event.add_info["TM_REWARD" + std::to_string(rank)] = "RUBY:" + std::to_string(110 - rank * 10);
        LocalData::tournamentData->LoadData(event);
    }
    // Moves the device clock and the real-time clock on together.
    void Pass(int64_t seconds) {
        // The device clock moves first, so whatever runs during the world step already sees the
        // new time. The step carries the same number of seconds for waits that count world time,
        // and the two further frames let the icon redraw.
        now += seconds;
        world.StepWithDelta(static_cast<float>(seconds));
        world.RunFrames(2);
    }
    std::string IconText(const char* path) const {
        engine::GameObject* object = icon->gameObject()->Find(path);
        auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    static std::string Pref(const std::string& key) { return engine::io::PreferenceStore::GetString(key); }
    // Looks only at the object's own switch, not at its parents, so a child may count as shown
    // while the whole icon is hidden.
    bool IconShows(const char* path) const {
        engine::GameObject* object = icon->gameObject()->Find(path);
        return object && object->activeSelf();
    }

    testsupport::TempFolder scratch{"star-league-lobby"};
    int64_t now = kNow;
    engine::GameObject* column = nullptr;
    StarLeagueIcon* icon = nullptr;
};

TEST_F(StarLeagueLobbyTest, TheRunningLeaguesIconCountsDaysThenTheClockAndShowsTheRank) {
    // With 3 days and 2 hours left, only the whole days are printed, so the label reads 3.
    League(3 * 86400 + 2 * kHour);
    EXPECT_TRUE(icon->SetEventInfos());
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_EQ(IconText("Label_Rank_Text"), LocalizedString::GetString("5701"));
    EXPECT_EQ(IconText("Time/Label"), "3" + LocalizedString::GetString("2504"));
    EXPECT_FALSE(IconShows("Label_Rank")) << "rank 0 is not shown";

    LocalData::tournamentData->StarLeagueMyRank(7);
    // The rank is stored in the tournament data; the test calls this again so the icon takes it
    // over.
    icon->SetEventInfos();
    EXPECT_TRUE(IconShows("Label_Rank"));
    EXPECT_EQ(IconText("Label_Rank"), "7");

    // One second more than the two spare hours leaves 3 days less 1 second, which is 2 whole days.
    // After two more days 86399 seconds are left, or 23:59:59, and the prefix accepts 23:59:50 to
    // 23:59:59.
    Pass(2 * kHour + 1);
    EXPECT_EQ(IconText("Time/Label"), "2" + LocalizedString::GetString("2504"));
    Pass(2 * 86400);
    EXPECT_TRUE(IconText("Time/Label").starts_with("23:59:5")) << "by the second within the last day";
}

TEST_F(StarLeagueLobbyTest, AnEndedLeagueShowsItsFinalPlaceUntilFortyEightHoursAfterTheEnd) {
    // An end 47 hours ago leaves one hour of the results window, enough to see the icon both
    // before and after the limit.
    League(-47 * kHour);
    // The player is the second of three rows, so the final place on the icon must come from the
    // own row in the saved ranking and not from the first one.
    LocalData::_tournamentInfo->SetTournament({Row(1, "G1", 30), Row(2, kMe, 20), Row(3, "G3", 10)});
    const auto file = scratch.Path() / "datafiles";
    ASSERT_TRUE(std::filesystem::exists(file)) << "the ranking is saved";
    EXPECT_TRUE(icon->SetEventInfos());
    EXPECT_EQ(IconText("Time/Label"), LocalizedString::GetString("5605"));
    EXPECT_EQ(IconText("Label_Rank"), "2");
    // The icon hides itself later through this routine, with no further call to SetEventInfos from
    // the test.
    EXPECT_TRUE(icon->IsHideRoutineRunning());

    // Stops 5 seconds before the 48 hours are over; the next 10 seconds then end 5 seconds after
    // them.
    Pass(kHour - 5);
    EXPECT_TRUE(icon->gameObject()->activeSelf()) << "still within the window";
    Pass(10);
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_EQ(LocalData::_tournamentInfo->GetTournamentList(), nullptr) << "the saved ranking is deleted";
    EXPECT_FALSE(icon->SetEventInfos());

    // 49 hours after an end: hidden at once, and the stored end and rewards are emptied.
    League(-49 * kHour);
    // The first ranking was deleted above, so a new one is set for the second league.
    LocalData::_tournamentInfo->SetTournament({Row(1, kMe, 3)});
    // Makes sure the rewards were really stored, so that the empty value below means they were
    // cleared and not that they were never written.
    ASSERT_FALSE(Pref("TournamentReward").empty());
    EXPECT_FALSE(icon->SetEventInfos());
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_TRUE(Pref("TournamentReward").empty());
    // The end time is stored under a key with the user id added, while the reward key has none.
    EXPECT_TRUE(Pref(std::string("TournamentEndTime") + kMe).empty());
}

// The final ranking's reply decides: any other answer (an error) keeps the saved ranking the icon
// shows the ended league from; "ToC_GET_TOURNAMENT" hides the icon and deletes it.
TEST_F(StarLeagueLobbyTest, OnlyTheFinalRankingsReplyDeletesTheSavedRanking) {
    League(-47 * kHour);
    LocalData::_tournamentInfo->SetTournament({Row(1, "G1", 30), Row(2, kMe, 20)});
    ASSERT_TRUE(icon->SetEventInfos());
    // The saved ranking is all the icon has for an ended league, so losing it on an error would
    // leave no final place to show.
    icon->ResultPacket("ToC_ERROR", R"({"code":"200000"})");
    EXPECT_NE(LocalData::_tournamentInfo->GetTournamentList(), nullptr);
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_EQ(IconText("Label_Rank"), "2");
    // An empty body is enough here: the reply's name leads to the deletion, not its contents.
    icon->ResultPacket("ToC_GET_TOURNAMENT", "{}");
    EXPECT_EQ(LocalData::_tournamentInfo->GetTournamentList(), nullptr);
    EXPECT_FALSE(icon->gameObject()->activeSelf());
}

TEST_F(StarLeagueLobbyTest, TheIconOpensTheRankingExceptDuringAStageEventsSequence) {
    League(kHour);
    icon->SetEventInfos();
    // The flag is static and blocks the click while set. The test clears it again before the
    // second click, which must then open the ranking.
    LocalData::successStageEvent = true;
    icon->OnClickButton();
    Settle();
    EXPECT_FALSE(Shown("StarLeagueRankPopup"));
    LocalData::successStageEvent = false;
    icon->OnClickButton();
    Settle();
    EXPECT_TRUE(Shown("StarLeagueRankPopup"));
}

TEST_F(StarLeagueLobbyTest, TheAnnouncementCountsDownStopsAtTheEndAndGoOpensTheRankingFirst) {
    // 90061 seconds are 1 day, 1 hour, 1 minute and 1 second, so the countdown starts with the day
    // text and can later be moved into its last hour.
    League(90061);
    popups->OpenPopup(std::string(PopupType::TOURNAMENT_NOTI), "", "", "", nullptr, nullptr);
    Settle();
    auto* notice = ui->GetpnlView<StarLeaguePopup>(UI_VIEW::StarLeaguePopup);
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(Shown("StarLeaguePopup"));
    EXPECT_EQ(LabelText("StarLeaguePopup/Title"), LocalizedString::GetString("5601"));
    EXPECT_EQ(LabelText("StarLeaguePopup/btnGo/Label"), LocalizedString::GetString("5609"));
    EXPECT_EQ(LabelText("StarLeaguePopup/Time/lblDescrition"), LocalizedString::GetString("5608"));
    // The time is drawn by two labels, front and back, which have to carry the same text.
    EXPECT_EQ(LabelText("StarLeaguePopup/Time/lblTime_front"), "1" + LocalizedString::GetString("2504"));
    EXPECT_EQ(LabelText("StarLeaguePopup/Time/lblTime_back"), "1" + LocalizedString::GetString("2504"));
    ASSERT_NE(notice->timerAnimation(), nullptr);
    EXPECT_FLOAT_EQ(notice->timerAnimation()->gameObject()->localScale().x, 0.8f);
    EXPECT_EQ(notice->timerAnimation()->gameObject()->localPosition(), StarLeaguePopup::kTimerPos);
    ASSERT_NE(notice->characterAnimation(), nullptr);
    EXPECT_EQ(notice->characterAnimation()->gameObject()->localPosition(), StarLeaguePopup::kSpinePos);

    // Leaves 3599 seconds, which is 59:59. Only the device clock moves here, so the countdown must
    // be worked out from the clock and not from the frame time.
    now += 90061 - 3599;
    world.RunFrames(1);
    EXPECT_EQ(LabelText("StarLeaguePopup/Time/lblTime_front"), "59:59");
    // Brings the remaining time to exactly 0. That already counts as the end: the animation stops
    // and the label keeps its last text instead of changing to zero.
    now += 3599;
    world.RunFrames(1);
    EXPECT_TRUE(notice->isTimeOut());
    EXPECT_FLOAT_EQ(notice->timerAnimation()->timeScale, 0.0f);
    Settle();
    EXPECT_TRUE(Shown("StarLeaguePopup")) << "the popup stays open at the end";
    EXPECT_EQ(LabelText("StarLeaguePopup/Time/lblTime_front"), "59:59") << "frozen";

    // A popup waiting behind it: Go's ranking opens before it.
    popups->OpenPopup(std::string(PopupType::COMMON), "", "waiting", "", nullptr, nullptr);
    Tap("StarLeaguePopup/btnGo");
    EXPECT_FALSE(Shown("StarLeaguePopup"));
    EXPECT_TRUE(Shown("StarLeagueRankPopup"));
    EXPECT_FALSE(Shown("CommonPopup"));
    // The events give the order in which popups really opened. The waiting common popup was queued
    // before the ranking, so if Go simply added to the end of the queue, it would stand second
    // here.
    std::vector<std::string> shown;
    for (const nlohmann::json& event : Events("ui.popup"))
        shown.push_back(event.value("type", ""));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], PopupType::TOURNAMENT_NOTI);
    EXPECT_EQ(shown[1], PopupType::TOURNAMENT_RANK);
}

// The announcement's light is made once and kept after it has played out: every later showing
// plays it again.
TEST_F(StarLeagueLobbyTest, TheAnnouncementsLightPlaysOnEveryShowing) {
    League(90061);
    popups->OpenPopup(std::string(PopupType::TOURNAMENT_NOTI), "", "", "", nullptr, nullptr);
    Settle();
    auto* notice = ui->GetpnlView<StarLeaguePopup>(UI_VIEW::StarLeaguePopup);
    ASSERT_NE(notice, nullptr);
    // The pointer is kept for the whole test; comparing it after each showing tells a light that
    // is played again from one that is made anew.
    EffectControl* light = notice->effect();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->gameObject()->parent(), notice->gameObject());
    EXPECT_EQ(light->gameObject()->localPosition(), StarLeaguePopup::kEffectPos);
    // A step of 30 seconds is meant to outlast the light, and the IsAlive check below confirms
    // that it has played out before the popup is opened again.
    world.StepWithDelta(30.0f);
    world.RunFrames(2);
    ASSERT_EQ(notice->effect(), light) << "kept when it has played out";
    EXPECT_FALSE(light->IsAlive());

    // Two more showings are needed: the second proves the light can start again after playing out,
    // and the third that this works more than once.
    for (int showing = 2; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        Tap("StarLeaguePopup/btnClose");
        Settle();
        ASSERT_FALSE(Shown("StarLeaguePopup"));
        popups->OpenPopup(std::string(PopupType::TOURNAMENT_NOTI), "", "", "", nullptr, nullptr);
        Settle();
        ASSERT_TRUE(Shown("StarLeaguePopup"));
        EXPECT_EQ(notice->effect(), light) << "the same light, not a new one";
        EXPECT_TRUE(light->gameObject()->activeInHierarchy());
        EXPECT_TRUE(light->IsAlive()) << "playing again";
        world.StepWithDelta(30.0f);
        world.RunFrames(2);
    }
    size_t lights = 0;
    // The argument true takes in switched-off children too, so a spare light left hidden under the
    // popup would also be counted. The name keeps other effects out of the count.
    for (const EffectControl* made : notice->gameObject()->GetComponentsInChildren<EffectControl>(true))
        lights += made->gameObject()->name() == "fx_star_league_orange_001";
    EXPECT_EQ(lights, 1u);
}

TEST_F(StarLeagueLobbyTest, TheRewardPopupLaysOutRubiesAndOtherItems) {
    // Keeps the amount passed in apart from the amount shown, because they can differ:
    // LIFE_01_FULL is given as 1 and appears as 5.
    struct Case {
        std::string code;
        int amount;
        bool ruby;
        int width;
        int height;
        std::string shownAmount;
    };
    // The icon takes its picture's size before it grows (the ruby's is 80 x 70 here; the others
    // have no picture and keep the popup's 100).
    const Case cases[] = {
        {"RUBY01", 100, true, 128, 112, "100"},
        {"B_01_HAMMER", 3, false, 120, 120, "3"},
        {"LIFE_01_FULL", 1, false, 120, 120, "5"},
    };
    auto* popup = ui->GetpnlView<StarLeagueRewardPopup>(UI_VIEW::StarLeagueRewardPopup);
    ASSERT_NE(popup, nullptr);
    testsupport::ArtFolder art;
    // The picture is added under the atlas and sprite name the popup itself will use, and before
    // the first opening, because the size is taken when the icon is set. It stays in place for all
    // cases.
    art.Add(popup->imgRewardIcon->GetAtlas(),
            PopupManager::GetRewardAddInfo("RUBY01", 1, "").at("reward_icon_0"), 80, 70);
    for (const Case& c : cases) {
        // The reward is passed by pointer, so it is declared outside the call and lives until the
        // tap on btnOk has closed the popup.
        const PopupManager::AddInfo reward = PopupManager::GetRewardAddInfo(c.code, c.amount, "");
        popups->OpenPopup(std::string(PopupType::STARLEAGUE_REWARD_POPUP), "5607", "", "NONE", &reward,
                          nullptr);
        Settle();
        ASSERT_TRUE(Shown("StarLeagueRewardPopup")) << c.code;
        EXPECT_EQ(LabelText("StarLeagueRewardPopup/Title/lblTop"), LocalizedString::GetString("5607"));
        EXPECT_EQ(popup->imgRewardIcon->width(), c.width) << c.code;
        EXPECT_EQ(popup->imgRewardIcon->height(), c.height) << c.code;
        EXPECT_EQ(popup->imgRewardIcon->spriteName, reward.at("reward_icon_0"));
        EXPECT_EQ(Shown("StarLeagueRewardPopup/reward/Coins"), c.ruby) << c.code;
        EXPECT_EQ(Shown("StarLeagueRewardPopup/reward/Common"), !c.ruby) << c.code;
        if (c.ruby) {
            EXPECT_EQ(LabelText("StarLeagueRewardPopup/reward/Coins/label_coincount"), c.shownAmount);
            engine::ui::Label* amount = popup->tweLblCoin.get();
            engine::ui::Label* word = popup->tweLblCoinString.get();
            const float a = amount->printedSize().x;
            const float w = word->printedSize().x;
            // Number and word are placed as one line around 0. With widths of 30 and 50 the number
            // starts at -40 and the word at -10, so the pair ends at 40.
            EXPECT_FLOAT_EQ(amount->gameObject()->localPosition().x, -(a + w) / 2.0f)
                << "the pair is centred";
            EXPECT_FLOAT_EQ(word->gameObject()->localPosition().x, -(a + w) / 2.0f + a);
        } else {
            EXPECT_EQ(LabelText("StarLeagueRewardPopup/reward/Common/label_count"), c.shownAmount) << c.code;
        }
        EXPECT_NE(popup->glowEffect(), nullptr) << "the glow behind the icon";
        // Closes the popup before the next case, as the same popup object is used for all of them.
        Tap("StarLeagueRewardPopup/btnOk");
        EXPECT_FALSE(Shown("StarLeagueRewardPopup"));
    }

    // Without an icon only the title shows.
    popups->OpenPopup(std::string(PopupType::STARLEAGUE_REWARD_POPUP), "5607", "", "NONE", nullptr, nullptr);
    Settle();
    EXPECT_TRUE(Shown("StarLeagueRewardPopup/Title/lblTop"));
    EXPECT_FALSE(Shown("StarLeagueRewardPopup/reward"));
}

TEST_F(StarLeagueLobbyTest, ThePendingRewardIsQueuedOnceAndClearedWhenItsPopupCloses) {
    // Templates are registered for the whole program, so another test may have added this one
    // already.
    if (!ViewTemplates::Has(LobbyScene::kTemplateName))
        ViewTemplates::Register(LobbyScene::kTemplateName, &LobbyScene::BuildTemplate);
    engine::GameObject* made = ViewTemplates::Build(LobbyScene::kTemplateName, ui->cameraObject());
    auto* lobby = made->GetComponent<LobbyScene>();
    lobby->viewType = UI_VIEW::LobbyScene;
    // The lobby stays switched off; the test calls its reward method directly and needs nothing
    // else from the scene.
    made->SetActive(false);
    lobby->SetStarLeagueRewardPopup();
    EXPECT_TRUE(popups->GetQueue().empty()) << "no reward pending";

    P_RewardInfo reward;
    reward.type = "tournament";
    // Amounts arrive as text keyed by item code, and the same 50 is expected on the ruby label.
    reward.rewards["RUBY"] = "50";
    LocalData::tournament_reward = reward;
    // Both calls come before Settle, so the second has to notice the popup that the first has only
    // just requested. The entry stays in the queue while its popup is open, which is why the size
    // is 1 and not 0.
    lobby->SetStarLeagueRewardPopup();
    lobby->SetStarLeagueRewardPopup();
    Settle();
    EXPECT_EQ(popups->GetQueue().size(), 1u) << "once while it is open";
    ASSERT_TRUE(Shown("StarLeagueRewardPopup"));
    EXPECT_EQ(LabelText("StarLeagueRewardPopup/reward/Coins/label_coincount"), "50");
    // Uses the close button, not OK, to show that closing alone ends the pending reward. With the
    // optional emptied, the lobby has nothing left to queue again.
    Tap("StarLeagueRewardPopup/btnClose");
    EXPECT_FALSE(Shown("StarLeagueRewardPopup"));
    EXPECT_FALSE(LocalData::tournament_reward.has_value());
    EXPECT_TRUE(popups->GetQueue().empty());
}

}  // namespace
