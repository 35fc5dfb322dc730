#pragma once

#include "engine/scene/Object.h"
#include "missions/StageItemBase.h"

class EffectControl;

// The shuffle: winds its figure up from time scale 3 to 5 over 1 s, then hands the board engine
// its shuffle (state ShuffleColorCandy), which closes the use panel when it is done. It scores
// nothing and reports no end of its own.
class ShuffleStageItem : public StageItemBase {
public:
    static constexpr const char* kAsset = "Item_shuffle";
    static constexpr float kTime = 1.0f;
    static constexpr float kTimeScaleMin = 3.0f;
    static constexpr float kTimeScaleMax = 5.0f;

    // The order of the shuffle's figure and effects.
    static constexpr int kOrder = 91;

    void LoadStateItem() override;
    void UseStageItem(bool success, FinishCallback callback) override;
    void OnDisable() override;

private:
    // Stops the effect's following of the booster object.
    void StopTrace();

    // "fx_block_Shuffle_001" over the figure while the booster is chosen.
    engine::Ref<EffectControl> _effect;
    int _traceID = 0;
};
