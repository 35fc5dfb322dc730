// The champions league's result popup (view 53), what follows it, and the restart and update
// prompts after a league result, in a headless UI world.

#include <string>

#include "app/BuildSetting.h"
#include "engine/io/Settings.h"
#include "popups/RewardBoxEventPopup.h"
#include "social/ChampionsLeagueResultPopup.h"
#include "social/UIChampionsItem.h"
#include "tests/social/ChampionsTestSupport.h"
#include "ui/PopupTypes.h"

namespace {

class ChampionsLeagueResultPopupTest : public ChampionsWorldTest {
protected:
    ChampionsLeagueResultPopup* Open() {
        popup = ui->GetpnlView<ChampionsLeagueResultPopup>(UI_VIEW::ChampionsLeagueResultPopup);
        EXPECT_NE(popup, nullptr);
        ui->ShowPanel(UI_VIEW::ChampionsLeagueResultPopup);
        Settle();
        return popup;
    }
    // The ranking of the league that ended, flagged as the replies flag it.
    void Ended(int rows, int ownPlace) {
        LocalData::_championsInfo->SetChampions(Group(rows, ownPlace));
        LocalData::championsData->IsRewardPopupOpen(true);
        now = kNow + kLeagueSeconds + 10;
    }
    std::string Top(const char* group) const {
        return LabelText(std::string("ChampionsLeagueResultPopup/Reward/") + group + "/lblTop");
    }
    // The common popup on top: its text.
    std::string PromptText() const {
        const PopupData* shown = popups->nowPopupData();
        return shown && shown->type == PopupType::COMMON ? shown->message : "<no prompt>";
    }

    ChampionsLeagueResultPopup* popup = nullptr;
};

TEST_F(ChampionsLeagueResultPopupTest, PlaceTwoWithRubiesShowsItsCoinAndTheRowsOfTheLeagueThatEnded) {
    Ended(12, 2);
    RewardWaiting("RUBY", "500");
    // The next league's table has come in meanwhile; the rows keep the stored one.
    LoadLeague("L-2");
    LocalData::championsData->m_reward_countlist[1] = "999";
    Open();
    ASSERT_EQ(popup->Rows().size(), 8u);
    EXPECT_EQ(popup->wrapContent->minIndex, -11);
    EXPECT_EQ(LabelText("ChampionsLeagueResultPopup/Reward/rank/label_rank/lblTop"),
              LocalizedString::GetString("6116", {"2"}));
    EXPECT_TRUE(Shown("ChampionsLeagueResultPopup/Reward/reward_item"));
    EXPECT_TRUE(popup->m_sprite_coin_icon->gameObject()->activeSelf());
    EXPECT_FALSE(popup->m_sprite_icon->gameObject()->activeSelf());
    EXPECT_EQ(popup->m_sprite_coin_icon->spriteName, "img_league_coin_2");
    EXPECT_EQ(Top("reward_item/label_coincount"), "500");
    EXPECT_EQ(popup->m_rank->localPosition(), ChampionsLeagueResultPopup::kRankWithReward);
    EXPECT_TRUE(Shown("ChampionsLeagueResultPopup/Reward/rank/texture_rank_effect"));
    EXPECT_EQ(popup->RewardEffects().size(), 3u);
    for (const UIChampionsItem* row : popup->Rows()) {
        if (row->ranking() != 2) continue;
        EXPECT_EQ(row->m_label_money->text(), "500") << "the stored table's amount";
    }
    EXPECT_FALSE(ui->IsLoadingProgress());
}

TEST_F(ChampionsLeagueResultPopupTest, PlaceSevenWithFreeLivesShowsTheDurationWithoutTheMark) {
    Ended(9, 7);
    RewardWaiting("LIFE_FREE_1440", "1");
    Open();
    EXPECT_TRUE(popup->m_sprite_icon->gameObject()->activeSelf());
    EXPECT_FALSE(popup->m_sprite_coin_icon->gameObject()->activeSelf());
    EXPECT_FALSE(popup->m_label_x->activeSelf());
    EXPECT_EQ(Top("reward_item/label_etccount"), "24h");
    EXPECT_EQ(LabelText("ChampionsLeagueResultPopup/Reward/reward_item/label_etccount/lblShadow"), "24h");
}

TEST_F(ChampionsLeagueResultPopupTest, NoRewardLeavesThePlaceAloneAndClosingAsksForTheRestart) {
    Ended(9, 9);
    Open();
    EXPECT_FALSE(Shown("ChampionsLeagueResultPopup/Reward/reward_item"));
    EXPECT_EQ(popup->m_rank->localPosition(), ChampionsLeagueResultPopup::kRankAlone);
    int refreshed = 0;
    const auto id = Messenger::AddListener<>(MessengerEvent::RefreshNewChampionsLeague, [&] { ++refreshed; });
    Click("ChampionsLeagueResultPopup/btnOk");
    Messenger::RemoveListener(MessengerEvent::RefreshNewChampionsLeague, id);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::ChampionsLeagueResultPopup));
    // Not a new league (the stored key is this league's): the table is emptied, "6115" at the head.
    EXPECT_EQ(PromptText(), LocalizedString::GetString("6115"));
    EXPECT_EQ(Pref(ChampionsLeagueData::kLeagueKeyPref), "");
    EXPECT_EQ(Pref(ChampionsLeagueData::kRewardIconNamePref), "");
}

TEST_F(ChampionsLeagueResultPopupTest, AWaitingRewardGoesToTheRewardBoxAndIsTakenOnce) {
    Ended(5, 1);
    RewardWaiting("RUBY", "1000");
    Open();
    Click("ChampionsLeagueResultPopup/btnClose");
    auto* box = ui->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(ui->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
    EXPECT_TRUE(box->championsReward);
    EXPECT_FALSE(LocalData::champions_reward.has_value());
    EXPECT_FALSE(LocalData::championsData->IsRewardPopupOpen());
    EXPECT_NE(PromptText(), LocalizedString::GetString("6115")) << "the reward box asks later";
}

TEST_F(ChampionsLeagueResultPopupTest, AResultDueAtStartUpAsksNothing) {
    Ended(5, 3);
    LocalData::championsData->isTitleReward = true;
    Open();
    Click("ChampionsLeagueResultPopup/btnOk");
    EXPECT_EQ(PromptText(), "<no prompt>");
    EXPECT_EQ(Pref(ChampionsLeagueData::kLeagueKeyPref), "L-1") << "the stored table stays";
}

TEST_F(ChampionsLeagueResultPopupTest, WithoutTheRankingItAsksTheServerAndDrawsOnTheReply) {
    LocalData::_championsInfo->SetChampions(Group(3, 3));
    Open();
    EXPECT_TRUE(popup->Rows().empty());
    EXPECT_FALSE(Shown("ChampionsLeagueResultPopup/scrollView"));
    ASSERT_EQ(Events("champions.result").size(), 1u);
    EXPECT_EQ(Events("champions.result")[0]["ranking"], "requested");
    Answer(Group(3, 3));
    EXPECT_EQ(popup->Rows().size(), 3u);
    EXPECT_EQ(LabelText("ChampionsLeagueResultPopup/Reward/rank/label_rank/lblShadow"),
              LocalizedString::GetString("6116", {"3"}));
}

// After a result shown later than start-up: a new league stores its own table and asks for the
// update when this build is too old, else for the restart.
TEST_F(ChampionsLeagueResultPopupTest, TheRewardPromptsTakeTheQueuesHead) {
    struct Case {
        const char* name;
        bool newLeague;
        const char* openVersion;
        const char* text;
        const char* storedKey;
    };
    const Case cases[] = {
        {"not new", false, "", "6115", ""},
        {"new, build new enough", true, "1.0.0", "6115", "L-2"},
        {"new, build older", true, "99.0.0", "6114", "L-2"},
    };
    BuildSetting::instance().buildVersion = "1.2.3";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups->ClearPopupData();
        ChampionsLeagueData::SetClearData();
        LoadLeague("L-1");
        if (c.newLeague) LoadLeague("L-2");
        LocalData::championsData->m_open_version = c.openVersion;
        // Something already waits in the queue: the prompt goes ahead of it.
        PopupManager::OpenCommonPopup("", "9999", "CONFIRM", nullptr);
        LocalData::championsData->SetRewardPopupUpdateCheck();
        Settle();
        EXPECT_EQ(PromptText(), LocalizedString::GetString(c.text));
        EXPECT_EQ(Pref(ChampionsLeagueData::kLeagueKeyPref), c.storedKey);
    }
    // The update prompt's close opens the store page.
    engine::io::Settings::Global().Set("storeHosts", {"store.example.com"});
    LocalData::marketURL = "https://store.example.com/app";
    const std::vector<PopupData> queue = popups->GetQueue();
    ASSERT_FALSE(queue.empty());
    ASSERT_TRUE(static_cast<bool>(queue.front().onActionEvent));
    queue.front().onActionEvent("OK");
    engine::io::Settings::Global().Set("storeHosts", nullptr);
    ASSERT_EQ(webView->external.size(), 1u);
    EXPECT_EQ(webView->external[0], "https://store.example.com/app");
}

}  // namespace
