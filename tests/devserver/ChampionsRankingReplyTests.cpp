// The champions ranking request of the client against the development server, in a headless
// lobby: an ended league's reply flags its result only until the lobby has handled the end.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "net/NetworkConnector.h"
#include "net/ServerConnector.h"
#include "tests/devserver/ServerCalls.h"
#include "tests/social/ChampionsTestSupport.h"
#include "tests/support/DevServer.h"
#include "ui/PopupTypes.h"
#include "worldmap/LobbyScene.h"

namespace {

class ChampionsRankingReplyTest : public ChampionsWorldTest {
protected:
    ChampionsRankingReplyTest()
        : root_("champions-ranking-reply"), server(Server(root_)), player(NewGuest(server)) {}

    static DevServerProcess Server(const testsupport::TempFolder& root) {
        std::ofstream(root / "config.json") << json{{"last_stage", 101}}.dump();
        return DevServerProcess({}, {"--events", (root / "config.json").string()});
    }

    void SetUp() override {
        ChampionsWorldTest::SetUp();
        // The player cleared every stage, joined the league and came first; the league has ended.
        ASSERT_TRUE(server.SetPlayer({{"user_id", player.userId}, {"stages", {{"101", 2}}}}));
        ASSERT_TRUE(server.SetSeason({{"id", "C1"},
                                      {"kind", "champions"},
                                      {"starts_in", -100},
                                      {"ends_in", 3600},
                                      {"add_info",
                                       {{"reward0_code", "RUBY"},
                                        {"reward0_count", "100"},
                                        {"reward0_start", "1"},
                                        {"reward0_end", "1"}}}}));
        ASSERT_EQ(Game(server, player, "ToS_GET_LEAGUE").body["league_grade"], 1);
        ASSERT_TRUE(server.SetSeason({{"id", "C1"}, {"ends_in", 0}}));

        LocalData::playerData->InitAccount(player.userId, "", "");
        NetworkConnector::SetGameServerUrl(server.baseUrl());
        NetworkConnector::GetInstance()->sessionToken(player.token);
        http.SetCaFile(server.caFile());
        world.AddFrameHook(engine::FramePhase::PreUpdate, [this] { http.Poll(); });
        ServerConnector::instance()->SetHttpClient(&http);
    }
    void TearDown() override {
        ServerConnector::instance()->SetHttpClient(nullptr);
        ChampionsWorldTest::TearDown();
        NetworkConnector::ResetForTests();
    }

    // Asks for the ranking and waits for the reply (the server's writes may take a while).
    std::string AskRanking() {
        std::string reply;
        NetworkConnector::GetInstance()->GetChanpionsLeagueRanking(
            [&reply](const std::string& name, const std::string&) { reply = name; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (reply.empty() && std::chrono::steady_clock::now() < until) {
            world.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return reply;
    }

    testsupport::TempFolder root_;
    DevServerProcess server;
    Player player;
    engine::net::HttpClient http;
};

TEST_F(ChampionsRankingReplyTest, AnEndedLeagueFlagsItsResultOnlyUntilTheLobbyHasHandledTheEnd) {
    ui->HidePanel(UI_VIEW::ConnectScene);
    ui->ShowPanel(UI_VIEW::LobbyScene);
    Settle();
    LobbyScene* lobby = LobbyScene::Find();
    ASSERT_NE(lobby, nullptr);

    // The lobby's countdown has handled the end (and opened the result): the reply fills the
    // ranking and the reward, and flags nothing more.
    lobby->IsChampionsEnd = true;
    ASSERT_EQ(AskRanking(), "ToC_GET_LEAGUE");
    EXPECT_FALSE(LocalData::championsData->IsRewardPopupOpen());
    EXPECT_EQ(LocalData::_championsInfo->GetMyRank(), 1);
    ASSERT_TRUE(LocalData::champions_reward.has_value());
    EXPECT_EQ(LocalData::champions_reward->rewards.at("RUBY"), "100");
    EXPECT_EQ(LocalData::championsData->ChampionsLeagueMyRank(), 1);

    // Before the lobby has handled it, the same reply flags the result.
    lobby->IsChampionsEnd = false;
    ASSERT_EQ(AskRanking(), "ToC_GET_LEAGUE");
    EXPECT_TRUE(LocalData::championsData->IsRewardPopupOpen());
    EXPECT_EQ(LocalData::_championsInfo->GetMyRank(), 1);
}

}  // namespace
