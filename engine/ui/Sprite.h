#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A picture from a sprite atlas, by atlas and sprite name.
class Sprite : public Widget {
public:
    enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillDirection : int {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };

    std::string atlas;
    std::string spriteName;
    Type type = Type::Simple;
    FillDirection fillDirection = FillDirection::Horizontal;
    bool invert = false;

    const std::string& GetAtlas() const { return atlas; }
    void SetAtlas(std::string name) { atlas = std::move(name); }
    void SetSpriteName(std::string name) { spriteName = std::move(name); }
    // Takes the size of its picture when the packaged data holds it (SpriteAtlas); otherwise the
    // sprite keeps its size. True when it took one.
    bool MakePixelPerfect();

    // Portion shown by a filled sprite, kept within 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Sprite>(*this); }
    const char* kind() const override { return "Sprite"; }
    bool drawable() const override { return true; }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
