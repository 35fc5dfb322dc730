#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HandMadeStage.h"
#include "devtools/StageRunner.h"
#include "engine/io/CommandLine.h"

// `game --test-stage N --dump-pools`: the object pools as the in-game scene filled them for the
// stage, printed once the stage has loaded, before the first tap.

namespace {

TEST(PoolDump, EachGameModeGetsItsFlyingCopyPools) {
    std::vector<handmade::Stage> stages;
    for (int mode = 0; mode <= 3; ++mode) {
        handmade::Stage stage;
        stage.drawing = {"r r g", "g b b", "y y r"};
        stage.gameMode = mode;
        stages.push_back(stage);
    }
    const handmade::StageFile file(stages);
    ASSERT_TRUE(file.packed());

    struct Expected {
        int mission;
        int bossAttack;
    };
    const Expected expected[] = {{60, 0}, {0, 0}, {0, 0}, {10, 60}};
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const engine::io::CommandLine commandLine(std::vector<std::string>{
            "game", "--test-stage", std::to_string(101 + mode), "--stage-file", file.path(), "--dump-pools"});
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(StageRunner::Run(commandLine, out, err), 0) << err.str();
        std::istringstream lines(out.str());
        std::string first;
        std::getline(lines, first);
        const nlohmann::json dump = nlohmann::json::parse(first);
        ASSERT_TRUE(dump.contains("pools")) << first;
        const nlohmann::json& pools = dump["pools"];
        auto waiting = [&](const char* key) {
            return pools.contains(key) ? pools[key]["waiting"].get<int>() : 0;
        };
        EXPECT_EQ(waiting("FakeCandyMission"), expected[mode].mission);
        EXPECT_EQ(waiting("FakeCandyBossAttact"), expected[mode].bossAttack);
        // The nine pieces on the board are in use; the plain pool holds the phase's count + 16.
        EXPECT_EQ(pools["ColorCandy"]["inUse"].get<int>(), 9) << pools["ColorCandy"].dump();
        EXPECT_GE(pools["ColorCandy"]["waiting"].get<int>(), 16);
        // The result line follows.
        std::string last;
        for (std::string line; std::getline(lines, line);)
            last = line;
        EXPECT_TRUE(nlohmann::json::parse(last).contains("result")) << out.str();
    }
}

}  // namespace
