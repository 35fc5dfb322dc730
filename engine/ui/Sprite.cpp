/*
 * Limits a sprite's fill amount and sizes the widget from its picture as SpriteAtlas reports it.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

void Sprite::SetFillAmount(float amount) {
    // NaN is replaced first because std::clamp would not catch it.
    if (std::isnan(amount)) amount = 0.0f;
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

bool Sprite::MakePixelPerfect() {
    const std::optional<SpriteSize> size = SpriteAtlas::Find(atlas, spriteName);
    if (!size) return false;
    SetDimensions(size->width, size->height);
    return true;
}

}  // namespace engine::ui
