#pragma once

#include "core/ItemTypes.h"
#include "engine/scene/Routine.h"
#include "missions/StageItemBase.h"

// The horizontal and vertical line boosters: they clear the aimed cell's row or column and score
// 1000 at once. The line destroyers come with the special pieces; until then the line is cleared
// by timed hits, one cell every 0.05 s outward from the aimed cell, and the end is reported after
// the last hit.
class LineStageItem : public StageItemBase {
public:
    static constexpr int kScore = 1000;
    static constexpr float kHitStep = 0.05f;

    explicit LineStageItem(StageItemType type = StageItemType::StageItemType_DestroyWidth) : _type(type) {}

    void LoadStateItem() override;
    void UseStageItem(bool success, FinishCallback callback) override;

private:
    engine::Routine Fire();

    StageItemType _type;
};
