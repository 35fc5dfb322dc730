// The champions league's lobby badges through the developer switch `game --scene Lobby --login`
// against the development server: the player takes part once every stage's content is downloaded
// (`--content --all-stages`) and every stage cleared (seeded through "/dev/player" "stages") while
// a champions season runs ("/dev/season"); then the lobby shows the rank badge with the place and
// the time left and the next orange milestone, and a tap on the rank badge opens the ranking.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRunSupport.h"
#include "tests/support/DevServer.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kBadge = "LobbyScene/ChampionsRankPos/ChampionsRank";
constexpr const char* kOrange = "LobbyScene/sidePos/sideIcons/RewardOrange";

class ChampionsLobbySwitchRunTest : public GameRunTest {
protected:
    ChampionsLobbySwitchRunTest() : GameRunTest("champions-lobby-switch-run") {}

    Result RunGame(std::vector<std::string> args) {
        std::filesystem::remove(TracePath());
        ResetAll();  // each run is a fresh start of the app on this device
        return RunAgainst(server, std::move(args));
    }
    // The lobby's widgets in a --dump-ui (only what is shown), text by path below "UI Root/Camera/".
    static std::map<std::string, std::string> Shown(const Result& run) { return ShownWidgets(run.out); }
    Result Lobby(const std::string& touches) {
        return RunGame({"--scene", "Lobby", "--login", "--touches", touches, "--dump-ui"});
    }

    testsupport::DevServerProcess server{GAME_CONTENT_DIR};
};

TEST_F(ChampionsLobbySwitchRunTest, TheBadgesShowOnceThePlayerTakesPartAndTheRankBadgeOpensTheRanking) {
    // The first start downloads every stage's content.
    const Result content = RunGame({"--login", "--content", "--all-stages"});
    ASSERT_EQ(content.code, 0) << content.err;
    ASSERT_NE(content.out.find("\"allStageDownload\":true"), std::string::npos) << content.out;
    ASSERT_TRUE(server.SetSeason({{"id", "C1"},
                                  {"kind", "champions"},
                                  {"starts_in", -600},
                                  {"ends_in", 2 * 86400 + 3600 + 1800},
                                  {"add_info",
                                   {{"reward0_code", "RUBY"},
                                    {"reward0_count", "100"},
                                    {"reward0_start", "1"},
                                    {"reward0_end", "3"},
                                    {"orange_stage0", "10"},
                                    {"orange_count0", "5"},
                                    {"orange_stage1", "20"},
                                    {"orange_count1", "10"}}}}));

    // The season runs, but the player has not cleared every stage: no badge.
    const Result before = Lobby("wait 20");
    ASSERT_EQ(before.code, 0) << before.err;
    EXPECT_FALSE(Shown(before).contains(kBadge));
    EXPECT_FALSE(Shown(before).contains(kOrange));
    EXPECT_TRUE(Trace("champions.countdown").empty());

    // Every stage of the content cleared (by the player the server saw last).
    Json stages = Json::object();
    for (int chapter = 1; chapter <= 5; ++chapter)
        for (int n = 1; n <= 15; ++n)
            stages[std::to_string(chapter * 100 + n)] = 1;
    ASSERT_TRUE(server.SetPlayer({{"stages", stages}}));

    const Result lobby = Lobby("wait 20");
    ASSERT_EQ(lobby.code, 0) << lobby.err;
    const auto shown = Shown(lobby);
    ASSERT_TRUE(shown.contains(kBadge)) << lobby.out;
    // Alone in the group: first place.
    EXPECT_EQ(shown.at(std::string(kBadge) + "/lblnum"), "1");
    // Two days and an hour and a half left: days and hours, set again when the hours change.
    EXPECT_EQ(shown.at(std::string(kBadge) + "/lbltime"), "2d 01h");
    const auto countdown = Trace("champions.countdown");
    ASSERT_FALSE(countdown.empty());
    EXPECT_GT(countdown.back()["left"].get<int>(), 2 * 86400 + 3600);
    // The next milestone above the league head stage (1): stage 10, five oranges.
    ASSERT_TRUE(shown.contains(kOrange)) << lobby.out;
    EXPECT_EQ(shown.at(std::string(kOrange) + "/lblStage"), "10");
    EXPECT_EQ(shown.at(std::string(kOrange) + "/lblReward"), "x5");

    // A tap on the rank badge asks the server for the group's ranking and draws the rank popup.
    const Result tapped = Lobby(std::string("press ") + kBadge + ";idle;wait 60");
    ASSERT_EQ(tapped.code, 0) << tapped.err;
    bool sent = false;
    for (const Json& request : Trace("net.request"))
        sent = sent || request.value("cmd", "") == "ToS_GET_LEAGUE";
    EXPECT_TRUE(sent);
    const auto drawn = Trace("champions.draw");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back()["view"], "rank");
    const auto popup = Shown(tapped);
    EXPECT_TRUE(std::any_of(popup.begin(), popup.end(), [](const auto& widget) {
        return widget.first.starts_with("ChampionsLeagueRankPopup/");
    })) << tapped.out;
}

}  // namespace
