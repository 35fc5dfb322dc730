#pragma once

#include "engine/scene/Routine.h"
#include "missions/StageItemBase.h"

// The brush: "attack" with the colour's effect, and 1 s later the aimed plain candy takes the
// chosen colour and 1000 is scored. Its skin is "brush_0" and the colour number.
class BrushStageItem : public StageItemBase {
public:
    static constexpr const char* kAsset = "Item_colorbrush";
    static constexpr float kPaintDelay = 1.0f;
    static constexpr int kScore = 1000;

    void LoadStateItem() override;
    void PlayIdle() override;
    void SetColorType(ColorType color) override;
    void UseStageItem(bool success, FinishCallback callback) override;
    // The effect of a colour ("" for none).
    static const char* EffectOf(ColorType color);
    ColorType selectColorType() const { return _selectColorType; }
    const std::string& skinName() const { return _skinName; }

private:
    engine::Routine Paint();

    ColorType _selectColorType = ColorType::ColorType_None;
    std::string _skinName;
};
