// The champions league's result popup (view 53), what follows it, and the restart and update
// prompts after a league result, in a headless UI world.

#include <fstream>
#include <string>

#include "app/BuildSetting.h"
#include "app/SceneManager.h"
#include "content/PatchSystemManager.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "engine/io/Settings.h"
#include "engine/ui/SpriteAtlas.h"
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

// The coin and the rows' reward icons take the size of their pictures in the packaged art
// ("<atlas>_<sprite>.png"), the rows then scaled (0.82 for places 1 to 3); a picture the art does
// not hold leaves the coin at its template's size and the rows at the icons' default size.
TEST_F(ChampionsLeagueResultPopupTest, TheCoinAndTheRowIconsTakeTheSizeOfTheirPictures) {
    testsupport::TempFolder art("champions-art");
    // A PNG header is all the size needs: 96 x 90.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    png += std::string("\0\0\0\x60\0\0\0\x5a", 8);
    std::ofstream(art / "Popup_img_league_coin_2.png", std::ios::binary) << png;
    engine::ui::SpriteAtlas::SetArtFolder(art.Path());
    struct Case {
        int place;
        int coinWidth, coinHeight;
    };
    const Case cases[] = {{2, 96, 90}, {3, 80, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        Ended(5, c.place);
        RewardWaiting("RUBY", "500");
        Open();
        ASSERT_EQ(popup->m_sprite_coin_icon->GetAtlas(), "Popup");
        EXPECT_EQ(popup->m_sprite_coin_icon->spriteName, "img_league_coin_" + std::to_string(c.place));
        EXPECT_EQ(popup->m_sprite_coin_icon->width(), c.coinWidth);
        EXPECT_EQ(popup->m_sprite_coin_icon->height(), c.coinHeight);
        ui->HidePanel(UI_VIEW::ChampionsLeagueResultPopup);
        Settle();
    }
    for (const UIChampionsItem* row : popup->Rows()) {
        if (row->ranking() != 2 && row->ranking() != 3) continue;
        const bool pictured = row->ranking() == 2;
        EXPECT_EQ(row->m_sprite_money->width(), pictured ? 78 : 82) << row->ranking();
        EXPECT_EQ(row->m_sprite_money->height(), pictured ? 73 : 82) << row->ranking();
    }
    engine::ui::SpriteAtlas::ResetForTests();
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

// "6115" announces a restart for the new league; closing it restarts: the queue is emptied, the
// request lock lifted, the game server dropped and the start-up scene loaded, with the stored
// table cleared. Both roads to it: after a result shown in the lobby, and after a regular stage
// once every stage is cleared.
TEST_F(ChampionsLeagueResultPopupTest, ClosingTheRestartPromptRestartsTheGame) {
    std::vector<std::string> calls;
    PopupManager::restartHooks() = {
        [&] { calls.push_back("unlock"); }, [&] { calls.push_back("disconnect"); },
        [&] { calls.push_back("connect scene"); }, [&] { calls.push_back("in place"); }};
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    const std::vector<std::string> restarted = {"unlock", "disconnect", "connect scene"};

    // After a result, with no new league: the prompt goes ahead of what waits in the queue.
    Ended(9, 9);
    PopupManager::OpenCommonPopup("", "9999", "CONFIRM", nullptr);
    Open();
    Click("ChampionsLeagueResultPopup/btnOk");
    ASSERT_EQ(PromptText(), LocalizedString::GetString("6115"));
    EXPECT_TRUE(calls.empty()) << "nothing before the prompt closes";
    Tap("CommonPopup/btnOk");
    EXPECT_EQ(calls, restarted);
    EXPECT_EQ(popups->GetPopupCount(), 0) << "the queue is emptied, the waiting popup too";
    EXPECT_EQ(Pref(ChampionsLeagueData::kLeagueKeyPref), "");

    // After a regular stage with every stage cleared (the league's stored table is this league's).
    calls.clear();
    LoadLeague("L-1");
    LocalData::championsData->SetChampionSaveData();
    // One chapter, its last stage cleared.
    StageDataManager* stages = StageDataManager::GetInstance();
    stages->stageDataList.clear();
    for (int n = 1; n <= StageDataManager::cStagesPerChapter; ++n)
        stages->stageDataList.push_back(std::make_unique<StageData>(n - 1, 100 + n));
    PatchSystemManager::GetInstance()->SaveAllStageDownload();
    P_StageInfo cleared;
    cleared.star = 3;
    LocalData::stageProcessData->ServerUpdateStageInfo({{"s115", cleared}});
    ASSERT_TRUE(LocalData::playerData->IsAllClear());
    LocalData::championsData->SetNormalStageClearDataCheck();
    Settle();
    ASSERT_EQ(PromptText(), LocalizedString::GetString("6115"));
    EXPECT_EQ(Pref(ChampionsLeagueData::kLeagueKeyPref), "L-1") << "cleared only when the prompt closes";
    Tap("CommonPopup/btnOk");
    EXPECT_EQ(calls, restarted);
    EXPECT_EQ(Pref(ChampionsLeagueData::kLeagueKeyPref), "");
    stages->stageDataList.clear();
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

// The reward box's close is the league's follow-up: after a result shown later than start-up it
// asks for the restart (or the update) at the queue's head; after one shown at start-up it only
// keeps the next league's table when there is a new one. Without it the league stage stays dead.
TEST_F(ChampionsLeagueResultPopupTest, ClosingTheLeaguesRewardBoxDoesTheLeaguesFollowUp) {
    struct Case {
        const char* name;
        bool titleReward;
        const char* prompt;
        const char* storedKey;
    };
    const Case cases[] = {
        {"after start-up", false, "6115", "L-2"},
        {"at start-up", true, "", "L-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popups->ClearPopupData();
        ChampionsLeagueData::SetClearData();
        LoadLeague("L-1");
        LocalData::championsData->SetChampionSaveData();
        LoadLeague("L-2");  // the next league's table came in with the result
        ASSERT_TRUE(LocalData::championsData->GetChampionsNewData());
        LocalData::championsData->isTitleReward = c.titleReward;
        Ended(5, 1);
        RewardWaiting("RUBY", "1000");
        Open();
        Click("ChampionsLeagueResultPopup/btnClose");
        ASSERT_TRUE(ui->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
        // The box opens by itself; its final button shows once the rewards have landed.
        for (int frame = 0; frame < 1000 && !Shown("RewardBoxEventPopup/btnReceiveStep2"); ++frame)
            world.RunFrames(1);
        trace.Forget();  // only the box's own prompts count below
        Click("RewardBoxEventPopup/btnReceiveStep2");
        EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
        if (!c.titleReward) {
            EXPECT_EQ(PromptText(), LocalizedString::GetString(c.prompt));
        }
        const auto prompts = Events("champions.prompt");
        EXPECT_EQ(prompts.size(), c.titleReward ? 0u : 1u);
        if (!c.titleReward && !prompts.empty()) {
            EXPECT_EQ(prompts.back().value("text", ""), "6115");
            EXPECT_EQ(prompts.back().value("new", false), true);
        }
        EXPECT_EQ(Pref(ChampionsLeagueData::kLeagueKeyPref), c.storedKey) << "the next league's table";
    }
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
