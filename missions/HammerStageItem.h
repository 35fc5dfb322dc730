#pragma once

#include "engine/scene/Routine.h"
#include "missions/StageItemBase.h"

// The hammer: "attack", and 0.5 s later the struck cell's plain neighbours are knocked back, the
// cell is removed 0.2 s after that and 300 plus the piece's pivot is scored. Its end is the end
// of "attack".
class HammerStageItem : public StageItemBase {
public:
    static constexpr const char* kAsset = "Item_hammer";
    static constexpr float kStrikeDelay = 0.5f;
    static constexpr float kRemoveDelay = 0.2f;

    void LoadStateItem() override;
    void PlayIdle() override;
    void UseStageItem(bool success, FinishCallback callback) override;

private:
    engine::Routine Strike();
};
