#pragma once

// The sorting-order bands of the world map; the layout's sorting orders follow them.
enum class WorldMapSortingOrder : int {
    MinGroundScroll = 0,
    MaxGroundScroll = 5,
    MinChapterSpine = 6,
    DefaultEffect = 14,
    DefaultLand = 15,
    GroundDeco = 17,
    DefaultFront = 20,
    StageBody = 22,
    StageMode = 23,
    StageNum = 24,
    StageStar = 30,
    StageBus = 31,
};
