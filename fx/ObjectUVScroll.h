#pragma once

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// A texture that scrolls at a constant speed (texture units a second, set in the template).
class ObjectUVScroll : public engine::CloneableComponent<ObjectUVScroll> {
public:
    // Takes the renderer, keeps the material's offset and starts from a zero offset.
    void Reset();

    engine::Ref<engine::anim::Renderer> mr;
    float _speedX = 0.0f;
    float _speedY = 0.0f;
    engine::Vector2 _offset;
    engine::Vector2 _saveOffset;

    void Awake() override { Reset(); }
    void Update() override;
    void OnDisable() override { _saveOffset = {}; }
    void OnDestroy() override;
};
