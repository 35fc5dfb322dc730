/*
 * Writes a changed fade value into the materials of the renderers it holds. OnEnable and
 * CollectRenderers fill the weak renderer list, and OnEndOfFrame walks it, skipping renderers that
 * have gone.
 */
#include "ui/AnimatedAlphaEffect.h"

#include "engine/scene/GameObject.h"

void AnimatedAlphaEffect::OnEnable() {
    _fadeValue = 1.0f;
    CollectRenderers();
}

void AnimatedAlphaEffect::CollectRenderers() {
    _renderers.clear();
    for (engine::anim::Renderer* renderer :
         gameObject()->GetComponentsInChildren<engine::anim::Renderer>(false))
        _renderers.emplace_back(renderer);
}

void AnimatedAlphaEffect::OnEndOfFrame() {
    if (_fadeValue == _lastFadeValue) return;
    // An animationValue of 0.8 at fade 0.5 gives alpha 0.4; red, green and blue stay as read.
    const float alpha = animationValue * _fadeValue;
    for (const auto& ref : _renderers) {
        engine::anim::Renderer* renderer = ref.get();
        if (!renderer) continue;
        const std::shared_ptr<engine::anim::Material> material = renderer->material();
        for (const char* property : {"_TintColor", "_Color"}) {
            if (!material->HasColor(property)) continue;
            engine::Color color = material->GetColor(property);
            color.a = alpha;
            material->SetColor(property, color);
            break;
        }
    }
    _lastFadeValue = _fadeValue;
}

std::unique_ptr<engine::Component> AnimatedAlphaEffect::Clone() const {
    auto copy = std::make_unique<AnimatedAlphaEffect>();
    // The copy starts with no renderers and fade value 1; its own OnEnable gathers them.
    copy->animationValue = animationValue;
    return copy;
}
