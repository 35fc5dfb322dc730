#pragma once

// How a piece reaches a new cell.
enum class AnimationType : int {
    AnimationType_None = 0,  // placed at once
    AnimationType_Slide = 1,
    AnimationType_WormholeSlide = 2,
    AnimationType_GenerateSlide = 3,
    AnimationType_Change = 4,
    AnimationType_Expand = 5,
    AnimationType_Shake = 6,
};
