#pragma once

// The special mark a plain candy shows when its group is big enough; Max means no mark.
enum class SumCandyType : int {
    None = 0,
    Butter = 1,
    Fork = 2,
    Bomb = 3,
    Balloon = 4,
    Max = 5,
};
