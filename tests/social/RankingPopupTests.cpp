// The ranking popup (view 51) in a headless UI world: the ranking reply is put into the shared
// list and broadcast as the request layer does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/PreferenceStore.h"
#include "engine/services/FakeSocialAccount.h"
#include "engine/ui/ScrollView.h"
#include "social/FacebookManager.h"
#include "social/FriendAndGlobalRankPopup.h"
#include "social/UICommonRankItem.h"
#include "social/UIFriendsDragTab.h"
#include "tests/support/ArtFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

// The last digit matters: the own row is expected to show the default photo profile_05.
constexpr const char* kMe = "G1235";

// Builds one reply row. The league_order of "7" is the count the best tab is expected to print,
// and league_stage keeps its default, for which the badge is expected to be hidden.
P_RankInfo Row(const std::string& id, int headStage, const std::string& playform = "G") {
    P_RankInfo row;
    row.user_id = id;
    row.nickname = "nick " + id;
    row.playform = playform;
    row.head_stage = headStage;
    row.league_order = "7";
    return row;
}

// The ranking list and the current social account are static and outlive a test, so the fixture
// empties the list on both sides of each test and drops the account afterwards.
class RankingPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        engine::io::PreferenceStore::ResetForTests(scratch.Path() / "prefs.json");
        LocalData::playerData->InitAccount(kMe, "", "");
        LocalData::ClearCommonRankData();
    }
    void TearDown() override {
        // Removes the account LogInToFacebook may have set, so that the next test starts as a
        // guest again.
        engine::services::SocialAccount::SetCurrent(nullptr);
        LocalData::ClearCommonRankData();
        PopupWorldTest::TearDown();
    }

    // Showing the panel already sends the first ranking request, so request counts in the tests
    // start from 1 after this call. The popup is also kept in the field that ShownPlaces reads, so
    // Open has to come first.
    FriendAndGlobalRankPopup* Open() {
        popup = ui->GetpnlView<FriendAndGlobalRankPopup>(UI_VIEW::FriendAndGlobalRankPopup);
        EXPECT_NE(popup, nullptr);
        ui->ShowPanel(UI_VIEW::FriendAndGlobalRankPopup);
        Settle();
        return popup;
    }
    // The server's answer: the request layer's list and its notification.
    void Answer(const std::vector<P_RankInfo>& rows) {
        // Clearing first makes each answer replace the previous one. The broadcast comes after the
        // list is filled, since it carries no rows itself and a listener has to find them in the
        // shared list.
        LocalData::ClearCommonRankData();
        for (const P_RankInfo& row : rows)
            LocalData::_commonRankList.push_back(row);
        Messenger::Broadcast(MessengerEvent::RefreshFriendRankingList);
        Settle();
    }
    size_t RankRequests() {
        size_t n = 0;
        // Adds 1 for an event with a non-empty mode and 0 otherwise. The tests compare running
        // totals, not the requests since the last check.
        for (const auto& event : Events("ranking.request"))
            n += !event.value("mode", "").empty();
        return n;
    }
    std::vector<int> ShownPlaces() {
        std::vector<int> places;
        for (const UICommonRankItem* row : popup->Rows())
            places.push_back(row->ranking());
        // Sorted because the row objects are reused while scrolling, so their order need not be
        // the order of the places.
        std::sort(places.begin(), places.end());
        return places;
    }
    // The account is handed over complete, already started and logged in, before the manager is
    // fetched, so the manager never meets a half-prepared account here.
    void LogInToFacebook() {
        auto account = std::make_unique<engine::services::FakeSocialAccount>();
        account->started = true;
        account->loggedIn = true;
        account->userId = "fb9";
        engine::services::SocialAccount::SetCurrent(std::move(account));
        FacebookManager::GetInstance();
    }

    testsupport::TempFolder scratch{"ranking-popup"};
    FriendAndGlobalRankPopup* popup = nullptr;
};

TEST_F(RankingPopupTest, ProgressIsTheHeadStagesPlaceOnTheWholeMap) {
    // The hundreds give the map part and the rest the place in it, with 15 places to a part: 215
    // is 1 * 15 + 15 = 30, and 808 is 7 * 15 + 8 = 113. The pairs 115/201 and 215 cover the step
    // from one part to the next.
    const std::pair<int, int> cases[] = {{101, 1}, {115, 15}, {201, 16}, {215, 30}, {808, 113}};
    for (const auto& [stage, place] : cases)
        EXPECT_EQ(UICommonRankItem::MapPosition(stage), place) << stage;
}

TEST_F(RankingPopupTest, ThirtyFriendsScrollThroughEightRowsWithMedalsOnTop) {
    Open();
    EXPECT_EQ(RankRequests(), 1u) << "the friends tab asks at once";
    EXPECT_EQ(LabelText("FriendAndGlobalRankPopup/Title"), LocalizedString::GetString("5701"));
    std::vector<P_RankInfo> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(Row("G10" + std::to_string(i), 808 - i));
    // Index 4 is place 5, since places follow the order of the list. Stage 215 gives the map
    // position 30 checked below.
    rows[4] = Row(kMe, 215);
    // The medals take their pictures' sizes (here the second's only).
    testsupport::ArtFolder art;
    // The picture has to be there before the answer arrives, because the rows are filled, and the
    // medals sized, while Answer runs.
    art.Add("Popup", "league_medal_2", 58, 62);
    Answer(rows);
    // Thirty entries still make only eight row objects; scrolling refills these instead of
    // creating more.
    ASSERT_EQ(popup->Rows().size(), 8u);
    EXPECT_EQ(ShownPlaces(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    const std::vector<UICommonRankItem*> shown = popup->Rows();
    for (const UICommonRankItem* row : shown) {
        if (row->ranking() <= 3) {
            EXPECT_EQ(row->m_rank_sprite->spriteName, "league_medal_" + std::to_string(row->ranking()));
            if (row->ranking() == 2) {
                EXPECT_EQ(row->m_rank_sprite->width(), 58);
                EXPECT_EQ(row->m_rank_sprite->height(), 62);
            }
        } else {
            EXPECT_EQ(row->m_rank_label->text(), std::to_string(row->ranking()));
        }
        if (row->ranking() == 1) {
            EXPECT_EQ(row->m_labelHeadStage->text(), "113");
        }
        if (row->ranking() == 5) {
            EXPECT_EQ(row->m_label_nickName->text(), "Me") << "the guest's own row";
            EXPECT_TRUE(row->m_frame_bg_me->activeSelf());
            EXPECT_EQ(row->m_imgDefaultPhoto->spriteName, "profile_05");
            EXPECT_EQ(row->m_labelHeadStage->text(), "30");
        }
        EXPECT_FALSE(row->m_league->activeSelf()) << "league stage 0 hides the badge";
    }
    // Scrolled to the end, the same objects show the last places.
    popup->scrollView->SetDragAmount(0.0f, 1.0f);
    // The drag amount only moves the view; the rows need some frames to be refilled with the last
    // places.
    world.RunFrames(10);
    // Seven places, 24 to 30, are expected at the end of the list, so a row object that is
    // switched off must not be counted with its old place.
    std::vector<int> last;
    for (const UICommonRankItem* row : popup->Rows())
        if (row->gameObject()->activeSelf()) last.push_back(row->ranking());
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (std::vector<int>{24, 25, 26, 27, 28, 29, 30}));
}

TEST_F(RankingPopupTest, TheBestTabShowsCrownsAndCountsAndTheSelectedTabSendsNothing) {
    Open();
    Tap("FriendAndGlobalRankPopup/Tabs/btnAllFriends");
    EXPECT_EQ(RankRequests(), 1u) << "the selected tab";
    Tap("FriendAndGlobalRankPopup/Tabs/btnBest");
    EXPECT_EQ(RankRequests(), 2u);
    EXPECT_EQ(popup->subTab(), FriendAndGlobalRankPopup::SubTab::BestRank) << "chosen at the request";
    // Put second in the answer to check a row from the other platform: without a matching friend
    // it shows the nickname from the reply, and its league_stage of 12 appears as the league
    // label.
    P_RankInfo league = Row("F55", 301, "F");
    league.league_stage = 12;
    Answer({Row("G1", 505), league, Row("G3", 201), Row("G4", 101)});
    const std::vector<UICommonRankItem*> rows = popup->Rows();
    ASSERT_EQ(rows.size(), 4u);
    for (const UICommonRankItem* row : rows) {
        if (row->ranking() <= 3) {
            EXPECT_EQ(row->m_rank_sprite->spriteName, "img_crown_0" + std::to_string(row->ranking()));
        }
        EXPECT_TRUE(row->m_league_best->activeSelf());
        EXPECT_FALSE(row->m_headStage->activeSelf());
        // This is the league_order text that Row gives to all rows, not a number worked out from
        // the list.
        EXPECT_EQ(row->m_label_best_count->text(), "7");
        if (row->ranking() == 2) {
            EXPECT_EQ(row->m_label_nickName->text(), "nick F55") << "a Facebook player who is no friend";
            EXPECT_EQ(row->m_labelLeagueRank->text(), "12");
        }
    }
    EXPECT_EQ(popup->aniStartName(), "honor_ranking_start");
    // The knob slides to its tab, and the exact comparison below holds only once the slide has
    // finished.
    world.RunFrames(15);
    EXPECT_EQ(popup->dragTab->gameObject()->localPosition().x, UIFriendsDragTab::_rightPostionX);
}

TEST_F(RankingPopupTest, TheKnobPicksTheTabWhereItIsLetGo) {
    Open();
    UIFriendsDragTab* knob = popup->dragTab.get();
    // The cases run in order on one popup and the request numbers add up, starting from the one
    // sent by Open. Below -64 is the friends tab, from -64 up to but not including 64 is all, and
    // from 64 on is best. The 63.9 case lands on the tab already chosen, so the total stays at 2.
    const struct {
        float x;
        FriendAndGlobalRankPopup::SubTab tab;
        size_t requests;
    } cases[] = {
        {-64.0f, FriendAndGlobalRankPopup::SubTab::AllRank, 2},
        {63.9f, FriendAndGlobalRankPopup::SubTab::AllRank, 2},
        {64.0f, FriendAndGlobalRankPopup::SubTab::BestRank, 3},
        {-64.5f, FriendAndGlobalRankPopup::SubTab::FriendRank, 4},
    };
    for (const auto& c : cases) {
        // The position is set directly and followed by a press and a release, so the result
        // depends on where the knob is at the release and not on a drag path.
        knob->gameObject()->SetLocalPosition(engine::Vector3(c.x, 0.0f, 0.0f));
        knob->OnPress(true);
        knob->OnPress(false);
        EXPECT_EQ(popup->subTab(), c.tab) << c.x;
        EXPECT_EQ(RankRequests(), c.requests) << c.x;
    }
    // A drag of 500 goes far past the end, so the knob must stop exactly at the limit.
    knob->OnDrag(engine::Vector2(500.0f, 0.0f));
    EXPECT_EQ(knob->gameObject()->localPosition().x, UIFriendsDragTab::kDragLimit);
}

TEST_F(RankingPopupTest, NoFriendsShowsTheVisitAnimationOnlyWhenLoggedIn) {
    Open();
    Answer({});
    EXPECT_FALSE(Shown("FriendAndGlobalRankPopup/lblNothingMessage")) << "a guest sees no message";
    EXPECT_EQ(popup->secondAnimation(), nullptr);
    // The popup is closed before the login so that the next Open is a fresh opening under the
    // account.
    ui->HidePanel(UI_VIEW::FriendAndGlobalRankPopup);
    Settle();

    LogInToFacebook();
    Open();
    Answer({});
    EXPECT_TRUE(Shown("FriendAndGlobalRankPopup/lblNothingMessage"));
    EXPECT_EQ(LabelText("FriendAndGlobalRankPopup/lblNothingMessage"), LocalizedString::GetString("5705"));
    ASSERT_NE(popup->secondAnimation(), nullptr);
    EXPECT_TRUE(popup->secondAnimation()->gameObject()->activeSelf());
    EXPECT_TRUE(popup->Rows().empty());

    // The same open popup gets a filled answer after an empty one, so it has to change from the
    // empty state to a list, here with the smallest possible length.
    Answer({Row(kMe, 101)});
    EXPECT_EQ(popup->Rows().size(), 1u) << "a single row";
    EXPECT_EQ(popup->Rows()[0]->ranking(), 1);
    EXPECT_EQ(popup->aniStartName(), "kakao_ranking_start");
}

}  // namespace
