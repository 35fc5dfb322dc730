#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/deco/DecorationRunSupport.h"

namespace {

using deco_run::DecorationRunTest;
using nlohmann::json;

// Clearing stage 103 on the game's road against the development server, with the auto-play bot
// at the controls: its start unlocks the one decoration that opens at stage 4, so after the
// success popup's Next view 69 shows it in one slot, titled "6822" with the button "6113", and
// its confirm records the notice and leads back to the lobby.
TEST_F(DecorationRunTest, ClearingStage103OnTheRoadShowsItsOneUnlockedDecorationBeforeTheLobby) {
    const Outcome first =
        RunGame({"--press", "btnAccept;btnAgree;btnPlay", "--autoplay", "--autoplay-stages", "1"});
    ASSERT_EQ(first.code, 0) << first.err << first.Tail();
    ASSERT_TRUE(server->SetPlayer({{"stages", {{"101", 3}, {"102", 3}}}, {"deco_tuto", 1}}));

    const Outcome road =
        RunGame({"--press", "btnPlay", "--autoplay", "--autoplay-stages", "2"});
    ASSERT_EQ(road.code, 0) << road.err << road.Tail();
    // The bot's first end is stage 103, won.
    std::vector<json> finishes;
    std::istringstream lines(road.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{')
            if (const json record = json::parse(line, nullptr, false); record.contains("finish"))
                finishes.push_back(record["finish"]);
    ASSERT_FALSE(finishes.empty()) << road.out;
    ASSERT_EQ(finishes[0]["stage"], 103);
    ASSERT_EQ(finishes[0]["success"], true) << "the bot lost stage 103: " << finishes[0].dump();
    std::vector<json> unlocks;
    for (const json& view : road.Events("view.open"))
        if (view.value("name", "") == "IngameDecoUnlockPopup") unlocks.push_back(view);
    ASSERT_EQ(unlocks.size(), 1u) << road.Tail();
    EXPECT_EQ(unlocks[0]["unlocked"], 1);
    EXPECT_EQ(unlocks[0]["slots"], 1);
    EXPECT_EQ(unlocks[0]["title"], LocalizedString::GetString("6822"));
    EXPECT_EQ(unlocks[0]["button"], LocalizedString::GetString("6113"));
    const std::vector<json> recorded = road.Events("deco.unlock");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0]["recorded"], 1);
    // Its confirm led to the lobby, from which the bot played the next stage.
    ASSERT_EQ(finishes.size(), 2u) << road.out;
    EXPECT_EQ(finishes[1]["stage"], 104);
}

}  // namespace
