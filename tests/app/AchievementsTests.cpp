// The achievements' time-attack windows: the most stages first cleared within 12 hours (among
// the last 15 entries) and within 24 hours (among the last 35) of the reference clear.

#include <gtest/gtest.h>

#include <vector>

#include "app/AchievementsManager.h"
#include "core/StageProcess.h"
#include "core/UtcDateTime.h"

namespace {

constexpr int64_t kStart = 1600000000;  // 2020-09-13

// `count` first clears, one every `spacing` seconds, each taking 60 s.
std::vector<StageProcess> Clears(int count, int64_t spacing) {
    std::vector<StageProcess> sorted;
    for (int i = 0; i < count; ++i) {
        StageProcess entry;
        entry.stageNum = 101 + i;
        entry.firstClearStartTime = UtcDateTime::FromUnixSeconds(kStart + i * spacing);
        entry.firstClearEndTime = UtcDateTime::FromUnixSeconds(kStart + i * spacing + 60);
        sorted.push_back(entry);
    }
    return sorted;
}

TEST(Achievements, TheTimeAttackWindowsCountTheClearsOfTheLastTwelveAndTwentyFourHours) {
    struct Case {
        const char* name;
        int count;
        int64_t spacing;
        int within12h;
        int within24h;
    };
    const Case cases[] = {
        {"15 clears an hour apart: 14 h in all", 15, 3600, 12, 15},
        {"15 clears within 12 hours", 15, 2400, 15, 15},
        {"40 clears within a day: the windows cap at 15 and 35", 40, 1200, 15, 35},
        {"35 clears 40 minutes apart", 35, 2400, 15, 35},
        {"two clears a day apart", 2, 86400, 1, 1},
        {"none", 0, 60, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<StageProcess> sorted = Clears(c.count, c.spacing);
        EXPECT_EQ(AchievementsManager::ClearsWithin(sorted, 15, 12), c.within12h);
        EXPECT_EQ(AchievementsManager::ClearsWithin(sorted, 35, 24), c.within24h);
    }
    // Clears stamped before 2017 do not count: the reference is the last one after 2016.
    std::vector<StageProcess> old = Clears(5, 600);
    old.back().firstClearEndTime = UtcDateTime{2016, 12, 31, 23, 0, 0};
    old[3].firstClearStartTime = UtcDateTime{2016, 1, 1, 0, 0, 0};
    EXPECT_EQ(AchievementsManager::ClearsWithin(old, 15, 12), 4)
        << "the reference is entry 3; counted from entry 0, the first that started after 2016";
}

}  // namespace
