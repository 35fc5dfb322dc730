/*
 * Plays stage 110 through the command-line runner with one tap at 0,0 and counts the special
 * pieces on the first printed board. A run without the flag gives the baseline of zero, which
 * makes the counts for levels 1 to 3 the crown's own. Refused levels must end with exit code 2 and
 * print no board.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/devtools/RunnerCli.h"

namespace {

// The specials on the board of the first tap's line (the crown's start items are placed as
// specials when the stage starts).
int SpecialsOnBoard(const std::string& output) {
    std::istringstream lines(output);
    std::string first;
    std::getline(lines, first);
    const nlohmann::json line = nlohmann::json::parse(first, nullptr, false);
    // Returning -1 keeps unreadable output apart from a board with zero specials, so a failed run
    // cannot pass the baseline check.
    if (!line.is_object() || !line.contains("board")) return -1;
    int specials = 0;
    // Integers 111 to 116 count as plain and cells that are not integers are skipped: 111, 116,
    // 120 and null add one.
    for (const auto& row : line["board"])
        for (const auto& kind : row)
            if (kind.is_number_integer() && (kind.get<int>() < 111 || kind.get<int>() > 116)) ++specials;
    return specials;
}

}  // namespace

TEST(CrownFlag, TheCrownLevelPlacesItsStartItemsAndOtherLevelsAreRefused) {
    int code = 0;
    // Stage 110 starts with plain pieces only.
    EXPECT_EQ(SpecialsOnBoard(RunCli({"--test-stage", "110", "--taps", "0,0"}, code)), 0);
    const std::pair<const char*, int> levels[] = {{"1", 1}, {"2", 3}, {"3", 5}};
    for (const auto& [level, specials] : levels) {
        const std::string out = RunCli({"--test-stage", "110", "--crown", level, "--taps", "0,0"}, code);
        EXPECT_EQ(code, 0) << level;
        EXPECT_EQ(SpecialsOnBoard(out), specials) << "crown " << level << ": " << out.substr(0, 300);
    }
    for (const char* bad : {"4", "0", "x"}) {
        const std::string out = RunCli({"--test-stage", "110", "--crown", bad, "--taps", "0,0"}, code);
        EXPECT_EQ(code, 2) << bad;
        EXPECT_NE(out.find("--crown needs"), std::string::npos) << out;
        EXPECT_EQ(out.find("\"board\""), std::string::npos) << "nothing is played";
    }
}
