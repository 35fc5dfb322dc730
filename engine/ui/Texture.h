#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A picture drawn from a whole texture, named by its asset key or download address.
class Texture : public Widget {
public:
    std::string textureName;
    // The part of the texture shown, in 0..1 texture coordinates (x, y, width, height).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    const std::string& mainTexture() const { return textureName; }
    void SetTexture(std::string name) { textureName = std::move(name); }
    bool hasTexture() const { return !textureName.empty(); }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Texture>(*this); }
    const char* kind() const override { return "Texture"; }
    // A texture widget without a texture draws nothing.
    bool drawable() const override { return hasTexture(); }
};

}  // namespace engine::ui
