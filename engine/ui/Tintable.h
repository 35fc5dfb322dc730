#pragma once

#include "engine/scene/Math.h"

namespace engine::ui {

// Anything with a colour and an alpha that tweens and fades drive: widgets and panels.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual float alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual Color color() const { return {1.0f, 1.0f, 1.0f, alpha()}; }
    virtual void SetColor(Color color) { SetAlpha(color.a); }
};

}  // namespace engine::ui
