#pragma once

// Renderer sorting orders of the in-game scene.
enum class IngameLayerOrder : int {
    IngameLayerOrder_Candy = 2,
    IngameLayerOrder_SumCandy = 6,
    IngameLayerOrder_Expand = 7,
    IngameLayerOrder_Generator = 9,
    IngameLayerOrder_AnimationCandy = 60,
    IngameLayerOrder_AnimationCandy_Ice = 63,
    IngameLayerOrder_FlyCandy = 80,
    IngameLayerOrder_DestroyerCandy = 85,
    // A depth class without a layer of its own.
    IngameLayerOrder_None = 999,
};
