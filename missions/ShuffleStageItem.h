#pragma once

#include "missions/StageItemBase.h"

// The shuffle: winds its figure up from time scale 3 to 5 over 1 s, then hands the board engine
// its shuffle (state ShuffleColorCandy), which closes the use panel when it is done. It scores
// nothing and reports no end of its own.
class ShuffleStageItem : public StageItemBase {
public:
    static constexpr const char* kAsset = "Item_shuffle";
    static constexpr float kTime = 1.0f;
    static constexpr float kTimeScaleMin = 3.0f;
    static constexpr float kTimeScaleMax = 5.0f;

    void LoadStateItem() override;
    void UseStageItem(bool success, FinishCallback callback) override;
};
