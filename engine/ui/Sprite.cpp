#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Sprite::SetFillAmount(float amount) {
    if (std::isnan(amount)) amount = 0.0f;
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine::ui
