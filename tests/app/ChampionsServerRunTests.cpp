// The champions league in the lobby through the game's start-up against the development server
// (serving the build's content): the lobby's badges show the player's place in the group and the
// next orange milestone from the server's store, and a seeded head stage moves them on the next
// start.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameMain.h"
#include "tests/support/DevServer.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

namespace {

using Json = nlohmann::json;

class ChampionsServerRunTest : public ::testing::Test {
protected:
    void TearDown() override { testsupport::ResetGameProcess(); }

    struct Result {
        int code = 0;
        std::string out;
    };
    // Starts the game on this test's device (its data folder), as a person starts it again.
    Result RunGame(std::vector<std::string> extra) {
        testsupport::ResetGameProcess();
        std::filesystem::remove(TracePath());
        std::vector<std::string> args = {"game", "--headless", "--server", server.baseUrl(), "--ca-file",
                                         server.caFile(), "--data-dir", (device.Path() / "data").string(),
                                         "--log-level", "error", "--trace", TracePath().string(),
                                         // Clocked: every frame waits for the replies it asked for.
                                         "--clock", std::to_string(testsupport::ClockStartToday())};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        testing::internal::CaptureStdout();
        Result result;
        result.code = GameEntry(static_cast<int>(argv.size()), argv.data());
        result.out = testing::internal::GetCapturedStdout();
        return result;
    }
    std::filesystem::path TracePath() const { return device.Path() / "trace.jsonl"; }
    // The last run's trace events of one name, in order.
    std::vector<Json> Trace(const std::string& name) const {
        std::vector<Json> events;
        std::ifstream in(TracePath());
        for (std::string line; std::getline(in, line);) {
            Json event = Json::parse(line, nullptr, false);
            if (!event.is_discarded() && event.value("ev", "") == name) events.push_back(std::move(event));
        }
        return events;
    }
    // The lobby's ruby counter in a --dump-ui.
    static std::string Rubies(const Result& run) {
        const Json ui =
            Json::parse(run.out.substr(std::min(run.out.size(), run.out.find('['))), nullptr, false);
        for (const Json& widget : ui.is_array() ? ui : Json::array())
            if (widget.value("path", "").ends_with("ruby/lblRubyAmount")) return widget.value("text", "");
        return "<none>";
    }
    // The texts of the lobby's league badges and head-stage button in a --dump-ui, by label name.
    static std::map<std::string, std::string> Badges(const Result& run) {
        const size_t from = run.out.find('[');
        const Json ui = Json::parse(run.out.substr(std::min(run.out.size(), from)), nullptr, false);
        std::map<std::string, std::string> texts;
        for (const Json& widget : ui.is_array() ? ui : Json::array()) {
            const std::string path = widget.value("path", "");
            if (path.find("ChampionsRank/lbl") == std::string::npos &&
                path.find("RewardOrange/lbl") == std::string::npos &&
                path.find("btnHeadStageOpen/Icon/lbl") == std::string::npos)
                continue;
            if (widget.value("text", Json()).is_string())
                texts[path.substr(path.rfind('/') + 1)] = widget["text"].get<std::string>();
        }
        return texts;
    }

    static Json State(const Result& run) {
        return Json::parse(run.out.substr(std::min(run.out.size(), run.out.find('{'))), nullptr, false);
    }
    // A logged-in player who cleared every stage of the content, in the running league at league
    // head stage 2 behind a rival at 8; the player's id.
    std::string SeedLeaguePlayer(Json settings = Json::object()) {
        const Result login = RunGame({"--login", "--popup", "ProfilePopup", "--dump-state"});
        EXPECT_EQ(login.code, 0) << login.out;
        const std::string me = State(login)["PlayerData"].value("userId", "");
        EXPECT_FALSE(me.empty());
        settings.update({{"orange_stage0", "5"},
                         {"orange_count0", "20"},
                         {"orange_stage1", "12"},
                         {"orange_count1", "30"}});
        Json stages = Json::object();
        for (int chapter = 1; chapter <= 5; ++chapter)
            for (int stage = 1; stage <= 15; ++stage)
                stages[std::to_string(chapter * 100 + stage)] = 1;
        EXPECT_TRUE(server.SetPlayer({{"user_id", me}, {"stages", stages}}));
        EXPECT_TRUE(server.SetPlayer({{"user_id", "GRIVAL1"}, {"create", true}, {"nickname", "Rival"}}));
        EXPECT_TRUE(server.SetSeason({{"id", "C1"},
                                      {"kind", "champions"},
                                      {"starts_in", -600},
                                      {"ends_in", 86400},
                                      {"add_info", settings},
                                      {"members", {{"GRIVAL1", 8}, {me, 2}}}}));
        return me;
    }

    testsupport::DevServerProcess server{GAME_CONTENT_DIR};
    testsupport::TempFolder device{"champions-server-run"};
};

TEST_F(ChampionsServerRunTest, TheLobbyBadgesShowThePlaceAndTheNextMilestoneFromTheStore) {
    const std::string me = SeedLeaguePlayer();
    ASSERT_FALSE(me.empty());

    const Result lobby = RunGame({"--press", "btnAccept;btnAgree;btnPlay", "--dump-ui"});
    ASSERT_EQ(lobby.code, 0) << lobby.out;
    auto badges = Badges(lobby);
    EXPECT_EQ(badges["lblnum"], "2");
    EXPECT_EQ(badges["lblStage"], "5");
    EXPECT_EQ(badges["lblReward"], "x20");

    // A head stage seeded past the rival's: first place and the next milestone at the next start
    // (which asks before downloading the next asset bundles).
    ASSERT_TRUE(server.SetSeason({{"id", "C1"}, {"members", {{me, 9}}}}));
    const Result again = RunGame({"--press", "btnPlay", "--dump-ui"});
    ASSERT_EQ(again.code, 0) << again.out;
    badges = Badges(again);
    EXPECT_EQ(badges["lblnum"], "1");
    EXPECT_EQ(badges["lblStage"], "12");
    EXPECT_EQ(badges["lblReward"], "x30");
}

// The lobby's head-stage button opens the league's next play; the auto-play bot plays it on the
// layout the server picked, and the server moves the league head stage on when it wins. (In one
// process a --popup run makes its view only before the first start-up run, so the state is read
// before it and the lobby after it.)
TEST_F(ChampionsServerRunTest, ALeaguePlayFromTheLobbyMovesTheLeagueHeadStageOnWhenWon) {
    // One layout, stage 310, which the bot wins.
    ASSERT_FALSE(SeedLeaguePlayer({{"stage_start", "40"}, {"stage_end", "40"}}).empty());
    const Json before = State(RunGame({"--login", "--popup", "SettingPopup", "--dump-state"}));
    EXPECT_EQ(before["ChampionsLeagueData"]["ChampionsLeagueHeadStage"], 2);
    EXPECT_EQ(before["ChampionsLeagueData"]["ChampionsCurStageNum"], 40);

    // One league play: won, it moves the head stage on; lost (the bot loses now and then), it
    // leaves it.
    const Result play =
        RunGame({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "1"});
    ASSERT_EQ(play.code, 0) << play.out;
    int plays = 0;
    int won = 0;
    std::istringstream lines(play.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("{\"finish\"")) continue;
        const Json finish = Json::parse(line, nullptr, false)["finish"];
        EXPECT_EQ(finish["stage"], 310);
        ++plays;
        won += finish["success"] == true;
    }
    ASSERT_EQ(plays, 1) << play.out;

    // The next start's lobby: the league head stage on its stage button, the place kept, the next
    // milestone above the head stage.
    const Result lobby = RunGame({"--press", "btnPlay", "--dump-ui"});
    ASSERT_EQ(lobby.code, 0) << lobby.out;
    auto badges = Badges(lobby);
    EXPECT_EQ(badges["lblStageNum"], std::to_string(2 + won));
    EXPECT_EQ(badges["lblnum"], "2");
    EXPECT_EQ(badges["lblStage"], 2 + won < 5 ? "5" : "12");
}

// A lost league play: its stage popup's Retry reopens it in start mode over the board, and the
// bot presses Play there, so the second league play starts where the bot used to wait
// under the popup. Layout 15 (stage 115) is too hard for the bot.
TEST_F(ChampionsServerRunTest, ALostLeaguePlayIsRetriedFromItsStagePopup) {
    ASSERT_FALSE(SeedLeaguePlayer({{"stage_start", "15"}, {"stage_end", "15"}}).empty());
    const Result play =
        RunGame({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "2"});
    ASSERT_EQ(play.code, 0) << play.out;
    // The bot wins stage 115 now and then (the machine's load changes its timing): after a
    // lost first play the second starts from the Retry's popup.
    std::vector<bool> won;
    std::istringstream lines(play.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("{\"finish\"")) continue;
        const Json finish = Json::parse(line, nullptr, false)["finish"];
        EXPECT_EQ(finish["stage"], 115);
        won.push_back(finish["success"] == true);
    }
    ASSERT_EQ(won.size(), 2u) << play.out;
    std::vector<std::string> presses;
    for (const Json& event : Trace("autoplay.answer"))
        presses.push_back(event.value("press", ""));
    if (!won[0]) {
        const auto retry = std::find(presses.begin(), presses.end(), "OnClickRetry");
        ASSERT_NE(retry, presses.end());
        EXPECT_NE(std::find(retry, presses.end(), "OnClickPlay"), presses.end()) << "Play after the Retry";
    }
    int leaguePlays = 0;
    for (const Json& request : Trace("net.request"))
        leaguePlays += request.value("cmd", "") == "ToS_PLAY_GAME";
    EXPECT_EQ(leaguePlays, 2);
}

// A league that ended before the start: the login brings the result, the lobby shows it once with
// the group's final ranking, and the place reward is the store's; at the next start the league is
// gone and nothing is granted again.
TEST_F(ChampionsServerRunTest, AnEndedLeaguesResultShowsOnceInTheLobbyWithTheStoresReward) {
    const Result login = RunGame({"--login", "--popup", "ProfilePopup", "--dump-state"});
    ASSERT_EQ(login.code, 0) << login.out;
    const std::string me = State(login)["PlayerData"].value("userId", "");
    ASSERT_FALSE(me.empty());
    const int rubies = State(login)["PlayerData"].value("rubyAmount", -1);
    Json stages = Json::object();
    for (int chapter = 1; chapter <= 5; ++chapter)
        for (int stage = 1; stage <= 15; ++stage)
            stages[std::to_string(chapter * 100 + stage)] = 1;
    ASSERT_TRUE(server.SetPlayer({{"user_id", me}, {"stages", stages}}));
    ASSERT_TRUE(server.SetSeason(
        {{"id", "E1"},
         {"kind", "champions"},
         {"starts_in", -600},
         {"ends_in", -10},
         {"add_info",
          {{"reward0_code", "RUBY"}, {"reward0_count", "300"}, {"reward0_start", "1"}, {"reward0_end", "3"}}},
         {"members", {{me, 4}}}}));

    const Result first =
        RunGame({"--press", "btnAccept;btnAgree;btnPlay;ChampionsLeagueResultPopup/btnOk", "--dump-ui"});
    ASSERT_EQ(first.code, 0) << first.out;
    int queued = 0;
    for (const Json& popup : Trace("ui.popup"))
        queued += popup.value("type", "") == "CHAMPIONSLEAGUE_REWARD_POPUP";
    EXPECT_EQ(queued, 1);
    const auto result = Trace("champions.result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["ranking"], "held") << "the login brought the final ranking";
    const auto drawn = Trace("champions.draw");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back()["rows"], 1);
    EXPECT_EQ(Rubies(first), std::to_string(rubies + 300));

    const Result next = RunGame({"--press", "btnPlay", "--dump-ui"});
    ASSERT_EQ(next.code, 0) << next.out;
    EXPECT_EQ(Badges(next).count("lblnum"), 0u) << "the ended league is not offered again";
    EXPECT_EQ(Rubies(next), std::to_string(rubies + 300));
}

}  // namespace
