#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "pieces/ColorType.h"

// Swaps its renderer's material by piece colour. The template lists one material per colour.
class ColorEffectMaterial : public engine::CloneableComponent<ColorEffectMaterial> {
public:
    struct ColorMaterial {
        ColorType _colorType = ColorType::ColorType_None;
        std::shared_ptr<engine::anim::Material> _material;
    };

    // Takes the renderer of its own object.
    void FindParticle();
    // The material of that colour; a colour without an entry keeps the current one.
    void SetColor(ColorType colorType);
    // Set-up step: six entries in the order blue, green, orange, purple, red, yellow (kept
    // materials when there are six already, new empty entries otherwise).
    void Setting();

    engine::anim::Renderer* renderer() const { return _renderer.get(); }
    const std::optional<ColorMaterial>& current() const { return _curr; }

    std::vector<ColorMaterial> _lst;

    void Awake() override;

private:
    engine::Ref<engine::anim::Renderer> _renderer;
    std::optional<ColorMaterial> _curr;
    std::map<ColorType, ColorMaterial> _dic;
};
