#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

// Fades the effects under its object (particles, skeletal meshes: renderers, not widgets) with a
// popup's show and hide animation. When enabled it takes the active renderers below it; at the
// end of a frame in which the fade value changed (after every update and late update, so the
// popup's alpha of that frame counts), each renderer's own material gets the alpha
// animationValue x fade value in "_TintColor", else in "_Color" (materials with neither stay).
class AnimatedAlphaEffect : public engine::Component {
public:
    float animationValue = 1.0f;

    void SetFadeValue(float value) { _fadeValue = value; }
    // Takes the active renderers below the object again (effects made after it was enabled).
    void CollectRenderers();
    float fadeValue() const { return _fadeValue; }

    void OnEnable() override;
    void OnEndOfFrame() override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    float _lastFadeValue = 1.0f;
    float _fadeValue = 1.0f;
    std::vector<engine::Ref<engine::anim::Renderer>> _renderers;
};
