#pragma once

#include <string>

// A stage's in-game side tooltip: what it says, how long it stays, how long play runs before each
// showing (both in milliseconds) and how many times it shows.
struct SideTooltipInfo {
    int map_id = 0;
    std::string text_id;
    int visible_time = 0;
    int visible_interval = 0;
    int visible_count = 0;

    bool operator==(const SideTooltipInfo&) const = default;
};
