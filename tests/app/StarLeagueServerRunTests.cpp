// The star league through `game --headless --login` against the development server: a season
// seeded through its test control, the ranking popup's rows, and the place reward that the lobby
// shows once after the season's end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRunSupport.h"
#include "tests/support/DevServer.h"

namespace {

using Json = nlohmann::json;

class StarLeagueServerRunTest : public GameRunTest {
protected:
    StarLeagueServerRunTest() : GameRunTest("star-league-server-run") {}

    Result RunGame(std::vector<std::string> args) {
        std::filesystem::remove(TracePath());
        ResetAll();  // each run is a fresh start of the app on this device
        return RunAgainst(server, std::move(args));
    }
    static Json State(const Result& run) {
        return Json::parse(run.out.substr(std::min(run.out.size(), run.out.find('{'))), nullptr, false);
    }
    // The lobby's ruby counter in a --dump-ui.
    static std::string RubyLabel(const Result& run) {
        const Json ui =
            Json::parse(run.out.substr(std::min(run.out.size(), run.out.find('['))), nullptr, false);
        for (const Json& widget : ui.is_array() ? ui : Json::array())
            if (widget.value("path", "").ends_with("ruby/lblRubyAmount")) return widget.value("text", "");
        return "<none>";
    }
    int RewardPopups() const {
        int count = 0;
        for (const Json& shown : Trace("ui.popup"))
            count += shown.value("type", "") == "STARLEAGUE_REWARD_POPUP";
        return count;
    }

    testsupport::DevServerProcess server;
};

TEST_F(StarLeagueServerRunTest, TheSeasonsRankingShowsAndItsPlaceRewardComesOnceAfterTheEnd) {
    ASSERT_TRUE(server.SetClock(1700000000));
    const Result login = RunGame({"--login", "--popup", "ProfilePopup", "--dump-state"});
    ASSERT_EQ(login.code, 0) << login.err;
    const std::string me = State(login)["PlayerData"].value("userId", "");
    ASSERT_FALSE(me.empty());
    ASSERT_TRUE(server.SetPlayer({{"user_id", "GRIVAL1"}, {"create", true}, {"nickname", "Rival"}}));
    ASSERT_TRUE(server.SetSeason({{"id", "S7"},
                                  {"kind", "star"},
                                  {"starts_in", -600},
                                  {"ends_in", 3600},
                                  {"add_info",
                                   {{"TM_MIN_STAGE", "1"},
                                    {"TM_MAX_STAGE", "15"},
                                    {"TM_REWARD1", "RUBY:300"},
                                    {"TM_REWARD2", "RUBY:100"}}},
                                  {"stars", {{"GRIVAL1", 4}, {me, 9}}}}));

    const Result ranking = RunGame({"--login", "--popup", "StarLeagueRankPopup", "--dump-state"});
    ASSERT_EQ(ranking.code, 0) << ranking.err;
    const auto drawn = Trace("starLeague.draw");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back()["rows"], 2);
    EXPECT_EQ(drawn.back()["own"], 1);
    const Json running = State(ranking);
    EXPECT_EQ(running["TournamentData"]["StarLeagueMyRank"], 1);
    const int rubies = running["PlayerData"].value("rubyAmount", -1);
    EXPECT_EQ(RewardPopups(), 0) << "no reward while the season runs";

    // After the end the lobby shows the place reward once (the run takes it once it shows); the
    // rubies are the server's.
    ASSERT_TRUE(server.AdvanceClock(3600));
    const Result lobby = RunGame(
        {"--scene", "Lobby", "--login", "--touches", "press StarLeagueRewardPopup/btnOk;idle", "--dump-ui"});
    ASSERT_EQ(lobby.code, 0) << lobby.err;
    EXPECT_EQ(RewardPopups(), 1);
    const auto reward = Trace("starLeague.reward");
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_EQ(reward[0]["amount"], "300");
    EXPECT_EQ(RubyLabel(lobby), std::to_string(rubies + 300));

    // The next start: once the login's replies are in, past the lobby's entry popups (1.2 s of
    // game time after the lobby is up) and with every request they sent answered.
    const Result again = RunGame({"--scene", "Lobby", "--login", "--touches", "idle;wait 60;idle"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(RewardPopups(), 0) << "a reward comes once";
}

}  // namespace
