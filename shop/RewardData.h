#pragma once

#include <string>

// One reward line: an item code ("RUBY", "LIFE_FREE_60", "B_01_HAMMER", a decoration id ...) and
// how many of it. Lists of rewards keep the order in which they were built.
struct RewardData {
    std::string itemCode;
    int amount = 1;

    bool operator==(const RewardData&) const = default;
};
