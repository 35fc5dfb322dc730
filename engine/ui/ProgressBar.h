#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

class Widget;

// A bar showing a value in 0..1 with a foreground widget: a filled sprite gets the value as its
// fill amount; any other widget's width (or height, for vertical bars) becomes value x full
// size, where the full size is the foreground's size when the bar first applies a value.
class ProgressBar : public CloneableComponent<ProgressBar> {
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<Widget> foreground;
    Direction direction = Direction::LeftToRight;
    // Number of discrete steps (0 or 1: continuous).
    int numberOfSteps = 0;
    std::vector<std::function<void(float)>> onChange;

    float value() const { return value_; }
    // Sets the value, kept within 0..1 (NaN reads as 0), and updates the foreground.
    virtual void SetValue(float value);
    // Re-applies the value to the foreground.
    void ForceUpdate();
    // The foreground's full size (width for horizontal bars, height for vertical ones).
    float fullSize() const { return fullSize_; }
    void SetFullSize(float size) { fullSize_ = size; }

    void Start() override;
    void RemapReferences(const CloneMap& map) override { foreground = map.Remap(foreground); }

protected:
    float value_ = 1.0f;
    float fullSize_ = -1.0f;
};

}  // namespace engine::ui
