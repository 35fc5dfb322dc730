#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devtools/ScriptedPlayer.h"
#include "devtools/StageRunner.h"

// The benchmarks' scripted player: its choice on a board dump, and whole stages it plays to their
// end, stage 101's opening tutorial included.

namespace {

// A board dump (display lines top first, each rows 0 upward) from rows written bottom row last,
// as the board looks: text[r][c] is row (rows - 1 - r), column c.
nlohmann::json Dump(const std::vector<std::vector<int>>& picture) {
    const size_t rows = picture.size();
    const size_t columns = rows == 0 ? 0 : picture[0].size();
    nlohmann::json lines = nlohmann::json::array();
    for (size_t line = 0; line < columns; ++line) {
        nlohmann::json codes = nlohmann::json::array();
        for (size_t row = 0; row < rows; ++row)
            codes.push_back(picture[rows - 1 - row][columns - 1 - line]);
        lines.push_back(codes);
    }
    return lines;
}

}  // namespace

TEST(ScriptedPlayer, ChoosesTheFirstCellOfTheLargestPlainGroup) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> picture;
        std::optional<StageRunner::Cell> expected;
    };
    const Case cases[] = {
        {"no two alike", {{111, 112}, {113, 114}}, std::nullopt},
        {"a pair", {{111, 112}, {111, 114}}, StageRunner::Cell{0, 0}},
        {"the larger of two", {{112, 112, 112}, {111, 111, 113}}, StageRunner::Cell{1, 0}},
        {"a tie goes to the lowest row", {{112, 112, 113}, {111, 111, 113}}, StageRunner::Cell{0, 0}},
        {"specials and empty cells are no group", {{54, 54, 0}, {54, 0, 0}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<StageRunner::Cell> chosen = ScriptedPlayer::LargestGroup(Dump(c.picture));
        ASSERT_EQ(chosen.has_value(), c.expected.has_value()) << c.name;
        if (!chosen) continue;
        EXPECT_EQ(chosen->row, c.expected->row) << c.name;
        EXPECT_EQ(chosen->column, c.expected->column) << c.name;
    }
}

// Stage 101 opens with a tutorial that takes only its own cell; the player follows it and then
// plays the stage to its end on every seed (the whole-stage benchmark's run).
TEST(ScriptedPlayer, PlaysStageOneOhOneThroughItsTutorialToTheEnd) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StageRunner::Options options;
        options.stage = 101;
        options.seed = seed;
        StageRunner runner(options);
        ASSERT_TRUE(runner.Start()) << runner.error();
        ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
        ASSERT_FALSE(runner.Tutorial().is_null()) << "the tutorial shows";
        const std::optional<StageRunner::Cell> first = ScriptedPlayer::NextTap();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->row, 4);
        EXPECT_EQ(first->column, 0);
        const nlohmann::json result = ScriptedPlayer::PlayToEnd(runner);
        EXPECT_TRUE(result["finished"].get<bool>()) << result.dump();
        EXPECT_GT(result["turns"].get<int>(), 0) << result.dump();
    }
}
