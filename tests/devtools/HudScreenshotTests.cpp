/*
 * Checks the in-game HUD through StageRunner in two ways. The first test drives a runner object to
 * a fixed frame, builds the draw list from its world and looks for HUD entries by path, then saves
 * a picture from the same runner. The second calls the static Run with a command line and parses
 * each line it prints as JSON, so its checks rest on the printed records alone. In both, an ASSERT
 * guards a step that later lines depend on, while an EXPECT lets the remaining checks run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Util.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"
#include "engine/render/RenderList.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::render::DrawCommand;
using engine::render::DrawKind;

// Matches on a fragment of the path, so callers need not spell out the whole hierarchy. An empty
// name accepts whatever the command shows; otherwise the match is exact: "20" does not match a
// label reading "120".
bool Has(const std::vector<DrawCommand>& list, DrawKind kind, const std::string& pathPart,
         const std::string& name = "") {
    return std::any_of(list.begin(), list.end(), [&](const DrawCommand& cmd) {
        // A label is compared by its text, other kinds by their name, which is why one parameter
        // serves both "20" and "Ingame_bg_01_1".
        const std::string& shown = kind == DrawKind::Label ? cmd.text : cmd.name;
        return cmd.kind == kind && cmd.path.find(pathPart) != std::string::npos &&
               (name.empty() || shown == name);
    });
}

// The picture of stage 102 after 200 frames (as `game --test-stage 102 --frames 200 --screenshot
// hud.png` makes it): the HUD's ring, marks, score, moves and character are drawn.
TEST(HudScreenshot, TheStageShowsRingMarksScoreMovesAndCharacter) {
    StageRunner::Options options;
    options.stage = 102;
    options.frameBound = 200;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(runner.RunUntilFrame(200));

    const std::vector<DrawCommand> list = engine::render::RenderList::Build(runner.world(), true);
    const auto ring = std::find_if(list.begin(), list.end(), [](const DrawCommand& cmd) {
        return cmd.path.find("ScoreProgressBar/Foreground") != std::string::npos;
    });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(ring, list.end());
    EXPECT_TRUE(ring->radial);
    for (const char* star : {"StarGroup1/Star", "StarGroup2/Star", "StarGroup3/Star"})
        EXPECT_TRUE(Has(list, DrawKind::SpriteBox, star)) << star;
    // No tap has been made, so the score still reads 0.
    EXPECT_TRUE(Has(list, DrawKind::Label, "ScoreProgress/Pos/lblScore", "0"));
    EXPECT_TRUE(Has(list, DrawKind::Label, "lblTurnNum", "20"));
    EXPECT_TRUE(Has(list, DrawKind::SkeletonBox, "CatNode/Pos"));
    EXPECT_TRUE(Has(list, DrawKind::SpriteBox, "BackGround/Pos/Mid", "Ingame_bg_01_1"));
    EXPECT_TRUE(Has(list, DrawKind::SpriteBox, "btnStop"));

    testsupport::TempFolder folder("hud_shot");
    const std::filesystem::path file = folder / "hud.png";
    ASSERT_TRUE(runner.SaveScreenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

// Tap lines and the result carry the HUD as it shows: after a tap has settled the label has
// counted up to the score; --dump-ui prints the widgets and the panels' orders after the result.
TEST(HudRunner, TapLinesCarryTheHudAndDumpUiPrintsThePanelOrders) {
    const std::vector<std::string> argv{"game", "--test-stage", "101", "--taps", "0,0;4,4;5,5", "--dump-ui"};
    const engine::io::CommandLine commandLine(argv);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(StageRunner::Run(commandLine, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> records;
    for (std::string line; std::getline(lines, line);)
        records.push_back(nlohmann::json::parse(line));
    ASSERT_GE(records.size(), 3u);
    for (const nlohmann::json& record : records) {
        // The state sits under "result" in some records and at the top level in the others; the
        // pointer lets one set of checks serve both.
        const nlohmann::json* state = record.contains("result") ? &record["result"] : &record;
        // On a const json, operator[] requires the key to exist, so this test has to come before
        // the lookup.
        if (!state->contains("hud")) continue;
        const nlohmann::json& hud = (*state)["hud"];
        EXPECT_EQ(hud["score"], Util::GetCommaNumber((*state)["score"].get<int>())) << hud.dump();
        ASSERT_EQ(hud["stars"].size(), 3u);
        EXPECT_TRUE(hud["moves"].is_number_integer()) << "stage 101 has a move limit";
        EXPECT_FALSE(hud["character"].get<std::string>().empty());
        EXPECT_GE(hud["fill"].get<double>(), 0.0);
    }
    const nlohmann::json& dump = records.back();
    ASSERT_TRUE(dump.contains("ui") && dump.contains("panels")) << dump.dump().substr(0, 200);
    std::map<std::string, int> orders;
    for (const nlohmann::json& panel : dump["panels"]) {
        const std::string path = panel["path"];
        // Keys each panel by the last part of its path: "A/B/TurnNum" gives "TurnNum". Without a
        // slash, rfind gives npos, and adding 1 wraps to 0, keeping the whole path. If two panels
        // share a last part, the later one wins.
        orders[path.substr(path.rfind('/') + 1)] = panel["sortingOrder"];
    }
    const std::map<std::string, int> expected{
        {"IngameFrontNode", 23}, {"MissionPanelNode", 24}, {"ScoreProgress", 25}, {"LimitNode", 26},
        {"panel", 27},           {"TurnNum", 28},          {"FakeCandys", 50},    {"FlyCandy", 80},
        {"DestroyerCandy", 80},  {"GainScorePool", 110}};
    for (const auto& [name, order] : expected)
        EXPECT_EQ(orders[name], order) << name;
}

}  // namespace
