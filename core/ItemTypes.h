#pragma once

// Boosters, as stored in the tutorial table and used by the booster bar. 7 to 12 are the brush
// booster with a fixed colour (the value minus 6 is the colour).
enum class StageItemType : int {
    StageItemType_None = 0,
    StageItemType_DestroyOneCandy = 1,
    StageItemType_DestroyWidth = 2,
    StageItemType_DestroyHeight = 3,
    StageItemType_Brush = 4,
    StageItemType_Shuffle = 5,
    StageItemType_End = 6,
    Brush_PaintGreen = 7,
    Brush_PaintBcolumnn = 8,
    Brush_PaintRed = 9,
    Brush_PaintPink = 10,
    Brush_PaintYellow = 11,
    Brush_PaintBlue = 12,
    Brush_End = 13,
};

// Start items, as stored in the disabled-start-item table.
enum class StartItemType : int {
    StartItemType_None = -1,
    StartItemType_LadyBug = 0,
    StartItemType_RandomFork = 1,
    StartItemType_LightningBall = 2,
    StartItemType_Squeezer = 3,
    StartItemType_End = 4,
};

// The failure items of the continue offer: the added moves, and the cross item that replaces them
// on balance stages; the others have no use in the game.
enum class MissionItemType : int {
    MissionItemType_None = 0,
    MissionItemType_AddTurn = 1,
    MissionItemType_AddTime = 2,
    MissionItemType_CrossDestroy = 3,
    MissionItemType_BalanceClear = 4,
    MissionItemType_ThreeWidthDestroy = 5,
    MissionItemType_LostRescue = 6,
    MissionItemType_LostCandy = 7,
};
