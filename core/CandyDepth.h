#pragma once

// The drawing depth class of a piece; each class draws at one in-game layer order.
enum class CandyDepth : int {
    None = 1,
    Tile = 2,
    Emphasis = 3,
    Normal = 4,
    SumCandy = 5,
    Ice = 6,
    Expand = 7,
    Animation = 8,
    Generator = 9,
    Destroyer = 10,
    Fly = 11,
};
