/*
 * Names the item codes exchanged with the server as compile-time string constants, so that code
 * comparing or looking up a code shares one spelling, and a mistyped name fails to compile instead
 * of silently matching nothing.
 */
#pragma once

#include <string_view>

// Item codes as the server sends them.
struct ServerTag {
    // Currencies.
    static constexpr std::string_view RUBY = "RUBY";

    // Lives: add lives, fill to five, unlimited lives for the minutes in the code.
    static constexpr std::string_view LIFE = "LIFE";
    static constexpr std::string_view LIFE_01_FULL = "LIFE_01_FULL";
    // This code has no minutes at its end, while the ones below do. It is also the start of each
    // of them, so a prefix test for it matches them too, and an exact comparison is needed to tell
    // it apart.
    static constexpr std::string_view LIFE_FREE = "LIFE_FREE";
    static constexpr std::string_view LIFE_FREE_10 = "LIFE_FREE_10";
    static constexpr std::string_view LIFE_FREE_20 = "LIFE_FREE_20";
    static constexpr std::string_view LIFE_FREE_30 = "LIFE_FREE_30";
    static constexpr std::string_view LIFE_FREE_60 = "LIFE_FREE_60";
    static constexpr std::string_view LIFE_FREE_120 = "LIFE_FREE_120";
    static constexpr std::string_view LIFE_FREE_240 = "LIFE_FREE_240";
    static constexpr std::string_view LIFE_FREE_360 = "LIFE_FREE_360";
    static constexpr std::string_view LIFE_FREE_480 = "LIFE_FREE_480";
    static constexpr std::string_view LIFE_FREE_600 = "LIFE_FREE_600";
    static constexpr std::string_view LIFE_FREE_720 = "LIFE_FREE_720";
    // The number is in minutes, so this longest period is 1440 / 60 = 24 hours, and LIFE_FREE_120
    // is two hours.
    static constexpr std::string_view LIFE_FREE_1440 = "LIFE_FREE_1440";

    // Start items.
    static constexpr std::string_view S_01_LADYBUG = "S_01_LADYBUG";
    static constexpr std::string_view S_02_RANDOM_FORK = "S_02_RANDOM_FORK";
    static constexpr std::string_view S_03_LIGHTNINGBALL = "S_03_LIGHTNINGBALL";
    static constexpr std::string_view S_04_SQUEEZER = "S_04_SQUEEZER";

    // Boosters (StageItemType 1 to 5, ConstData::GetStageItemType).
    static constexpr std::string_view B_01_HAMMER = "B_01_HAMMER";
    static constexpr std::string_view B_02_H_FIREWORK = "B_02_H_FIREWORK";
    static constexpr std::string_view B_03_V_FIREWORK = "B_03_V_FIREWORK";
    static constexpr std::string_view B_04_P_BRUSH = "B_04_P_BRUSH";
    static constexpr std::string_view B_05_SHUFFLE = "B_05_SHUFFLE";

    // Continue offer.
    static constexpr std::string_view C_01_MOVE5 = "C_01_MOVE5";
};
