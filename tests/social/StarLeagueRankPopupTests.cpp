// The star league's ranking popup (view 50) in a headless UI world: the league comes from a
// "TOURNAMENT" event, the ranking reply is put into TournamentRankData and broadcast as the
// request layer does.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "social/StarLeagueRankPopup.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"
#include "social/UITournamentItem.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

// 2024-03-10 12:00:00 UTC.
constexpr int64_t kNow = 1710072000;
constexpr const char* kMe = "G2222";

// Builds one ranking entry and leaves its nickname and time at their defaults. The default
// head_stage 105 is the fifth stage of the first block of 15; the hundreds count the blocks.
P_TournamentInfo Row(int num, const std::string& id, int star, int headStage = 105) {
    P_TournamentInfo row;
    row.num = num;
    row.user_id = id;
    row.playform = "G";
    row.star = star;
    row.head_stage = headStage;
    return row;
}

class StarLeagueRankPopupTest : public PopupWorldTest {
protected:
    // The base world must stand before the account and the league are put into it. The clock
    // callback reads the member now at each call, so a test moves time just by assigning to now.
    void SetUp() override {
        PopupWorldTest::SetUp();
        engine::io::PreferenceStore::ResetForTests(scratch.Path() / "prefs.json");
        Util::SetDeviceClockForTests([this] { return now; });
        LocalData::playerData->InitAccount(kMe, "", "");
        P_EventInfo event;
        event.event_code = "TOURNAMENT";
        // Ends 90,061 s (1 d 1 h 1 m 1 s) from now.
        event.add_info = {{"PREIOD", "2024-03-09 00:00:00~2024-03-11 13:01:01"},
                          {"TM_MIN_STAGE", "1"},
                          {"TM_MAX_STAGE", "45"},
                          {"TM_REWARD1", "RUBY:1000"},
                          {"TM_REWARD2", "RUBY:500"},
                          {"TM_REWARD3", "RUBY:300"},
                          {"TM_REWARD4", "B_01_HAMMER:3"},
                          {"TM_REWARD5", "LIFE_FREE_1440:1"},
                          {"TM_REWARD6", "RUBY:50"}};
        LocalData::tournamentData->LoadData(event);
    }
    // The resets reach static state that outlives the fixture. The clock callback, for one, holds
    // this fixture's address and must not be called once the fixture is gone. The base part goes
    // last, in the reverse order of SetUp.
    void TearDown() override {
        TournamentRankData::ResetForTests();
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }

    // Uses EXPECT and not ASSERT for the null check because the fatal form can only stand in a
    // function returning void. A test may call it again to reopen the popup, as the last one does.
    StarLeagueRankPopup* Open() {
        popup = ui->GetpnlView<StarLeagueRankPopup>(UI_VIEW::StarLeagueRankPopup);
        EXPECT_NE(popup, nullptr);
        ui->ShowPanel(UI_VIEW::StarLeagueRankPopup);
        Settle();
        return popup;
    }
    // The rows are stored before the broadcast, so that a listener reading the ranking during the
    // event finds the new list.
    void Answer(const std::vector<P_TournamentInfo>& rows) {
        LocalData::_tournamentInfo->SetTournament(rows);
        Messenger::Broadcast(MessengerEvent::RefreshStarLeagueRankList);
        Settle();
    }
    // Searches just the row objects the popup holds at the moment, so a place that is scrolled out
    // of view gives nullptr. Needs Open first, because popup is null until then.
    const UITournamentItem* RowOfRank(int rank) const {
        for (const UITournamentItem* row : popup->Rows())
            if (row->ranking() == rank) return row;
        return nullptr;
    }

    testsupport::TempFolder scratch{"star-league-popup"};
    int64_t now = kNow;
    // Not owned: the view comes from ui, and Open sets this pointer.
    StarLeagueRankPopup* popup = nullptr;
};

// From 86,400 s on, only whole days are shown: 90061 / 86400 gives 1. Below that it is a clock
// whose first part is not padded. Hours drop out under 3600 s, but the minutes stay even at zero,
// so 45 s reads 0:45.
TEST_F(StarLeagueRankPopupTest, TheCountdownShowsDaysOrTheClock) {
    const std::pair<int64_t, std::string> cases[] = {
        {90061, "1" + LocalizedString::GetString("2504")},
        {86399, "23:59:59"},
        {3600, "1:00:00"},
        {3599, "59:59"},
        {45, "0:45"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StarLeagueRankPopup::CountdownText(seconds), text) << seconds;
}

// Fills a ranking in which single places are special: 3 has a high stage, 6 has no stars and 12 is
// the player. The checks then go through the own row, the medal places, the item places and the
// end of the list.
TEST_F(StarLeagueRankPopupTest, TwentyRowsWithTheOwnRowAndTheRewardsOfEachPlace) {
    Open();
    EXPECT_EQ(LabelText("StarLeagueRankPopup/Time/Label_time_front"),
              "1" + LocalizedString::GetString("2504"));
    EXPECT_EQ(LabelText("StarLeagueRankPopup/lblDesc"), LocalizedString::GetString("5602"));
    EXPECT_FALSE(Shown("StarLeagueRankPopup/Account")) << "no own row before the ranking";
    std::vector<P_TournamentInfo> rows;
    // Stars fall from 29 to 10, so that every place has some until place 6 is overwritten below
    // with zero.
    for (int i = 1; i <= 20; ++i)
        rows.push_back(Row(i, "G10" + std::to_string(i), 30 - i));
    rows[11] = Row(12, kMe, 18);
    rows[2] = Row(3, "G103", 27, 315);
    rows[5] = Row(6, "G106", 0);
    Answer(rows);

    // Twenty entries are served by eight row objects, which take on other entries as the list
    // scrolls. The count must therefore not be read as the length of the ranking.
    EXPECT_EQ(popup->Rows().size(), 8u);
    EXPECT_TRUE(Shown("StarLeagueRankPopup/Account"));
    const UITournamentItem* own = popup->m_tournament_item.get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->ranking(), 12);
    // The own row is marked by its background, and its count frame has a different sprite from the
    // one place 2 shows below.
    EXPECT_TRUE(own->m_frame_bg_me->activeSelf());
    EXPECT_EQ(own->m_frame_count_bg->spriteName, "img_jamnumber_bg");
    EXPECT_EQ(own->m_label_nickName->text(), "Me");

    const UITournamentItem* second = RowOfRank(2);
    ASSERT_NE(second, nullptr);
    // Place 2 has a medal sprite and a ruby reward, which uses the money group with a coin picture
    // for that place. Place 4 below has a plain number and an item, which uses the other group.
    EXPECT_EQ(second->m_rank_sprite->spriteName, "league_medal_2");
    EXPECT_TRUE(second->m_reward_money->activeSelf());
    EXPECT_FALSE(second->m_reward_etc->activeSelf());
    EXPECT_EQ(second->m_sprite_item->spriteName, "img_league_coin_2");
    EXPECT_EQ(second->m_sprite_item->width(), 82) << "0.82 of the icon's size";
    EXPECT_EQ(second->m_label_count->text(), "500");
    EXPECT_EQ(second->m_frame_count_bg->spriteName, "img_l_jamnumber_bg");

    // Stage 315 is shown as a running number: two full blocks of 15 and then the fifteenth stage,
    // 2 * 15 + 15 = 45.
    EXPECT_EQ(RowOfRank(3)->m_label_stageCount->text(), "45   " + LocalizedString::GetString("6619"));

    const UITournamentItem* fourth = RowOfRank(4);
    EXPECT_EQ(fourth->m_rank_label->text(), "4");
    EXPECT_FALSE(fourth->m_rank_sprite->gameObject()->activeSelf());
    EXPECT_FALSE(fourth->m_reward_money->activeSelf());
    EXPECT_EQ(fourth->m_strite_etcItem->spriteName, "B_01_HAMMER");
    EXPECT_EQ(fourth->m_strite_etcItem->width(), 60) << "0.6 of the icon's size";
    EXPECT_EQ(fourth->m_label_etcCount->text(), "x3");
    // A timed item shows its duration in place of its amount: the 1440 minutes in the item code
    // make 24 h, where a hammer shows x3.
    EXPECT_EQ(RowOfRank(5)->m_label_etcCount->text(), "24h");
    EXPECT_FALSE(RowOfRank(6)->m_reward_money->activeSelf()) << "no stars, no reward";
    EXPECT_FALSE(RowOfRank(6)->m_reward_etc->activeSelf());
    // Place 7 has 30 - 7 = 23 stars, so here it is the absent TM_REWARD7 that hides the reward.
    EXPECT_FALSE(RowOfRank(7)->m_reward_etc->activeSelf()) << "no reward for place 7";

    // A vertical amount of 1 is the bottom of the list. The frames after it give the rows time to
    // take on the last entries.
    popup->scrollView->SetDragAmount(0.0f, 1.0f);
    world.RunFrames(10);
    ASSERT_NE(RowOfRank(20), nullptr) << "scrolled to the end";
    EXPECT_EQ(RowOfRank(20)->tournamentInfo().user_id, "G1020");
}

// A list shorter than the view makes just as many rows as it has entries, not the usual eight.
TEST_F(StarLeagueRankPopupTest, OneEntryIsOneRowWithItsMedal) {
    Open();
    Answer({Row(1, "G101", 5)});
    ASSERT_EQ(popup->Rows().size(), 1u);
    EXPECT_EQ(popup->Rows()[0]->ranking(), 1);
    EXPECT_EQ(popup->Rows()[0]->m_rank_sprite->spriteName, "league_medal_1");
    EXPECT_FALSE(Shown("StarLeagueRankPopup/Account")) << "the player is not ranked";
}

TEST_F(StarLeagueRankPopupTest, TheEndStopsTheTimerAndClosesHalfASecondLater) {
    Open();
    ASSERT_NE(popup->timerAnimation(), nullptr);
    EXPECT_FLOAT_EQ(popup->timerAnimation()->timeScale, 0.7f);
    // Exactly the end of the period: zero seconds left already count as over, and one frame is
    // enough for the popup to notice.
    now = kNow + 90061;
    world.RunFrames(1);
    EXPECT_TRUE(popup->isTimeOut());
    EXPECT_FLOAT_EQ(popup->timerAnimation()->timeScale, 0.0f);
    // These frames stay within the half-second delay, so the popup is still up; Settle then runs
    // past it.
    world.RunFrames(20);
    EXPECT_TRUE(Shown("StarLeagueRankPopup"));
    Settle();
    EXPECT_FALSE(Shown("StarLeagueRankPopup"));

    // Opened after the end: the ended texts, and it stays open.
    Open();
    EXPECT_EQ(LabelText("StarLeagueRankPopup/lblDesc"), LocalizedString::GetString("5604"));
    Answer({Row(1, kMe, 5)});
    EXPECT_EQ(LabelText("StarLeagueRankPopup/Time/Label_time_back"), LocalizedString::GetString("5605"));
    // Far more frames than the delay took above, which shows that a popup opened after the end
    // does not start the closing.
    world.RunFrames(60);
    EXPECT_TRUE(Shown("StarLeagueRankPopup"));
}

}  // namespace
