// The champions league's rank popup (view 52) and its rows in a headless UI world.

#include <string>
#include <utility>

#include "social/ChampionsLeagueRankPopup.h"
#include "social/UIChampionsItem.h"
#include "tests/social/ChampionsTestSupport.h"
#include "ui/PopupTypes.h"

namespace {

// Drives the popup through its life: Open shows it, Answer supplies the ranking that fills the
// rows, and frames or clicks move it on. Tests change the clock through now, and the popup notices
// on the next frame.
class ChampionsLeagueRankPopupTest : public ChampionsWorldTest {
protected:
    // Also keeps the pointer that RowOfPlace uses, so it has to run before any row is looked up.
    ChampionsLeagueRankPopup* Open() {
        popup = ui->GetpnlView<ChampionsLeagueRankPopup>(UI_VIEW::ChampionsLeagueRankPopup);
        EXPECT_NE(popup, nullptr);
        ui->ShowPanel(UI_VIEW::ChampionsLeagueRankPopup);
        Settle();
        return popup;
    }
    // Searches by the place a row shows now, because row objects are reused while scrolling. A row
    // found earlier may show another place afterwards, and a place scrolled out of reach gives
    // null.
    const UIChampionsItem* RowOfPlace(int place) const {
        for (const UIChampionsItem* row : popup->Rows())
            if (row->ranking() == place) return row;
        return nullptr;
    }
    static bool Active(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }

    ChampionsLeagueRankPopup* popup = nullptr;
};

TEST_F(ChampionsLeagueRankPopupTest, TheCountdownShowsDaysOrTheClock) {
    // From a day upwards only whole days show: 90000 seconds is a day and an hour, and the hour is
    // dropped. Below an hour the clock loses its hour part.
    const std::pair<int64_t, std::string> cases[] = {
        {90000, "1" + LocalizedString::GetString("2504")},
        {86399, "23:59:59"},
        {3599, "59:59"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ChampionsLeagueRankPopup::CountdownText(seconds), text) << seconds;

    Open();
    EXPECT_FALSE(Shown("ChampionsLeagueRankPopup/Time")) << "hidden until the ranking comes";
    EXPECT_FALSE(Shown("ChampionsLeagueRankPopup/scrollView"));
    Answer(Group(3));
    EXPECT_TRUE(Shown("ChampionsLeagueRankPopup/Time"));
    EXPECT_TRUE(Shown("ChampionsLeagueRankPopup/Desc"));
    EXPECT_FALSE(Shown("ChampionsLeagueRankPopup/descBg"));
    for (const char* label : {"Label_time_front", "Label_time_back"})
        EXPECT_EQ(LabelText(std::string("ChampionsLeagueRankPopup/Time/") + label),
                  "1" + LocalizedString::GetString("2504"))
            << label;
    // Leaves 86399 seconds, one short of a day, so the next frame turns the label from days to the
    // clock.
    now = kNow + kLeagueSeconds - 86399;
    world.RunFrames(1);
    EXPECT_EQ(LabelText("ChampionsLeagueRankPopup/Time/Label_time_back"), "23:59:59");
}

TEST_F(ChampionsLeagueRankPopupTest, TwentyFiveRowsReuseTenObjectsWithEachPlacesReward) {
    Open();
    Answer(Group(25, 6));
    ASSERT_EQ(popup->Rows().size(), 10u);
    // Indexes run downwards from 0, so place n sits at index 1 - n and place 25 at -24. The ten
    // objects are moved along this range.
    EXPECT_EQ(popup->wrapContent->minIndex, -24);
    EXPECT_EQ(popup->wrapContent->maxIndex, 0);

    const UIChampionsItem* second = RowOfPlace(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rowProfile().rankSprite->spriteName, "league_medal_2");
    // A medal replaces the number for place 2, while place 5 below shows the number and hides the
    // medal. Reused rows need both switched each time, or the previous place's mark would remain.
    EXPECT_FALSE(second->rowProfile().rankLabel->gameObject()->activeSelf());
    EXPECT_TRUE(Active(second->m_reward_money));
    EXPECT_FALSE(Active(second->m_reward_etc));
    EXPECT_EQ(second->m_sprite_money->spriteName, "img_league_coin_2");
    // An icon 100 wide gives 82 here and 70 in the other reward slot, whose factor is 0.7.
    EXPECT_EQ(second->m_sprite_money->width(), 82) << "0.82 of the icon's size";
    EXPECT_EQ(second->m_label_money->text(), "500");
    EXPECT_EQ(second->m_label_leagueRank->text(), "98");

    // Place 5: a day of free lives shows its duration, no "x" and count.
    const UIChampionsItem* fifth = RowOfPlace(5);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->rowProfile().rankLabel->text(), "5");
    EXPECT_FALSE(fifth->rowProfile().rankSprite->gameObject()->activeSelf());
    EXPECT_FALSE(Active(fifth->m_reward_money));
    EXPECT_TRUE(Active(fifth->m_reward_etc));
    EXPECT_EQ(fifth->m_sprite_etc->width(), 70) << "0.7 of the icon's size";
    EXPECT_EQ(fifth->m_label_etc->text(), "24h");

    // The player's own row, not logged in: "Me", the chosen guest picture, the own frame.
    const UIChampionsItem* own = RowOfPlace(6);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->rowProfile().nickName->text(), "Me");
    EXPECT_TRUE(own->rowProfile().frameMe->activeSelf());
    EXPECT_FALSE(own->rowProfile().frame->activeSelf());
    EXPECT_EQ(own->rowProfile().imgDefaultPhoto->spriteName,
              Util::GetGuestPicture(LocalData::playerData->guestProfileIndex()));
    EXPECT_EQ(own->rowProfile().nickName->outlineColor.r, 169.0f / 255.0f);

    // Place 8 has a ruby reward, which has no icon past place 3: no reward shows.
    const UIChampionsItem* eighth = RowOfPlace(8);
    ASSERT_NE(eighth, nullptr);
    EXPECT_FALSE(Active(eighth->m_reward_money));
    EXPECT_FALSE(Active(eighth->m_reward_etc));
    // Someone else with a guest account: the guest name of the user id.
    EXPECT_EQ(eighth->rowProfile().nickName->text(), Util::GetGuestUserNicName("G108"));
    EXPECT_TRUE(eighth->rowProfile().frame->activeSelf());

    // Jumps to the bottom. The frames after it let the row objects move and take on their new
    // entries.
    popup->scrollView->SetDragAmount(0.0f, 1.0f);
    world.RunFrames(10);
    const UIChampionsItem* last = RowOfPlace(25);
    ASSERT_NE(last, nullptr) << "scrolled to the end";
    // Ids end in the place, as G108 did for place 8, so the entry moved together with the number.
    EXPECT_EQ(last->rankInfo().user_id, "G1025");
}

TEST_F(ChampionsLeagueRankPopupTest, OneRowShowsPlaceOneAndAnIndexWithoutAnEntryChangesNothing) {
    Open();
    std::vector<P_LeagueInfo> rows = {Row("F77", 12, "F", "Ann")};
    Answer(rows);
    ASSERT_EQ(popup->Rows().size(), 1u);
    // The rule used for 25 rows would give 0 to 0. A single row gets 0 to 1 instead, so the
    // callback has to cope with an index past the list.
    EXPECT_EQ(popup->wrapContent->minIndex, 0);
    EXPECT_EQ(popup->wrapContent->maxIndex, 1);
    const UIChampionsItem* row = popup->Rows()[0];
    EXPECT_EQ(row->ranking(), 1);
    EXPECT_EQ(row->rowProfile().nickName->text(), "Ann") << "not a guest: the nickname";
    // The range 0 to 1 also asks for index 1, which has no entry.
    popup->OnMessageInitializeItem(popup->Rows()[0]->gameObject(), 0, 1);
    EXPECT_EQ(row->ranking(), 1);
    EXPECT_EQ(row->rankInfo().user_id, "F77");
}

TEST_F(ChampionsLeagueRankPopupTest, TheEndShowsTheNoticeClosesHalfASecondLaterAndQueuesTheResult) {
    Open();
    Answer(Group(4, 2));
    ASSERT_NE(popup->timerAnimation(), nullptr);
    EXPECT_FLOAT_EQ(popup->timerAnimation()->timeScale, 0.7f);
    // Marks a result as waiting. Without one, closing queues nothing, as the next test shows.
    LocalData::championsData->IsRewardPopupOpen(true);
    // Exactly at the end, with 0 seconds left, the league already counts as over.
    now = kNow + kLeagueSeconds;
    world.RunFrames(1);
    EXPECT_TRUE(popup->isTimeOut());
    EXPECT_FALSE(Shown("ChampionsLeagueRankPopup/Time"));
    EXPECT_FALSE(popup->timerAnimation()->gameObject()->activeSelf());
    EXPECT_TRUE(Shown("ChampionsLeagueRankPopup/descBg"));
    // Twenty frames of 0.02 s make 0.4 s, still short of the half-second delay. Settle then runs
    // past it, and the popup closes by itself.
    world.RunFrames(20);
    EXPECT_TRUE(Shown("ChampionsLeagueRankPopup")) << "0.4 s after the end";
    Settle();
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueRankPopup));
    ASSERT_EQ(Events("champions.resultQueued").size(), 1u);
    ASSERT_NE(popups->nowPopupData(), nullptr);
    EXPECT_EQ(popups->nowPopupData()->type, PopupType::CHAMPIONSLEAGUE_REWARD_POPUP);
}

TEST_F(ChampionsLeagueRankPopupTest, ClosingWithoutAResultQueuesNothing) {
    Open();
    Answer(Group(4));
    Click("ChampionsLeagueRankPopup/btnClose");
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueRankPopup));
    EXPECT_TRUE(Events("champions.resultQueued").empty());
    EXPECT_EQ(popups->GetPopupCount(), 0);

    // A reward alone is a result too.
    RewardWaiting("RUBY", "500");
    // No Answer follows this time: the waiting reward is enough for closing to queue the result.
    Open();
    Click("ChampionsLeagueRankPopup/btnClose");
    EXPECT_EQ(Events("champions.resultQueued").size(), 1u);
}

}  // namespace
