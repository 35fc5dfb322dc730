#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devtools/DebugManager.h"
#include "tests/support/GameRun.h"

// The auto-play bot on the game's own road against the development server: a fresh device
// routes into stage 101, the bot plays it, answers the result, returns to the lobby, opens the
// head stage from the lobby, presses Play and plays it too.

namespace {

using nlohmann::json;

class AutoPlayFlowTest : public testsupport::GameRunTest {
protected:
    AutoPlayFlowTest() : GameRunTest("autoplay-flow") {}
};

TEST_F(AutoPlayFlowTest, TheBotPlaysOnFromTheLobby) {
    const testsupport::GameRun run =
        Play({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "2"});
    ASSERT_EQ(run.code, 0) << run.out << testsupport::Story(run);
    const std::vector<json> finishes = run.Printed("finish");
    const std::vector<json> summaries = run.Printed("summary");
    ASSERT_EQ(finishes.size(), 2u) << run.out;
    ASSERT_EQ(summaries.size(), 1u) << run.out;
    EXPECT_EQ(summaries[0]["stages"], 2);
    EXPECT_EQ(finishes[0]["stage"], 101);
    // The lobby's road: the head stage opened from view 10 and Play pressed on view 5.
    std::vector<std::string> presses;
    for (const json& event : run.Events("autoplay.answer"))
        presses.push_back(event.value("press", ""));
    EXPECT_NE(std::find(presses.begin(), presses.end(), "OnClickHeadStageOpen"), presses.end());
    EXPECT_NE(std::find(presses.begin(), presses.end(), "OnClickPlay"), presses.end());
    int plays = 0;
    for (const json& event : run.Events("net.request"))
        plays += event.value("cmd", "") == "ToS_PLAY_GAME" ? 1 : 0;
    EXPECT_EQ(plays, 2) << "each stage started on the server";
    EXPECT_FALSE(DebugManager::IsAutoPlay()) << "the run's switches end with it";
}

}  // namespace
