#pragma once

#include "core/ItemTypes.h"
#include "engine/scene/Object.h"
#include "missions/StageItemBase.h"

class EffectControl;
class LineDestroyerCandy;

// The horizontal and vertical line boosters ("WidthStageItem", "HeightStageItem"): the look is a
// line special of kind 54 or 55 taken from the piece pool, with the idle effect
// "Item_fork_UpDown_01" over it. A use fires that special at the aimed cell without score (its
// line's hits and its two flying pieces do the clearing), adds 1000 to the stage score at once,
// and reports the end once the special has finished; the next opening takes a new one.
class LineStageItem : public StageItemBase {
public:
    static constexpr int kScore = 1000;
    static constexpr const char* kIdleEffect = "Item_fork_UpDown_01";

    explicit LineStageItem(StageItemType type = StageItemType::StageItemType_DestroyWidth) : _type(type) {}

    void LoadStateItem() override;
    void SpineDepth(int sortingOrder) override;
    void UseStageItem(bool success, FinishCallback callback) override;

    // The special held as the look (null once fired, until the next opening).
    LineDestroyerCandy* activeCandy() const;
    bool IsHorizontal() const { return _type == StageItemType::StageItemType_DestroyWidth; }

private:
    void OnFinishStageItem();

    StageItemType _type;
    engine::Ref<LineDestroyerCandy> _activeCandy;
    engine::Ref<EffectControl> _effectBoosterIdle;
};
