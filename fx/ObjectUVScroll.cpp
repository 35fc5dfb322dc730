/*
 * Adds speed times frame time to an offset and writes it to the renderer's shared material, so
 * Reset has to find the renderer first; without a renderer or material, Update does nothing.
 */
#include "fx/ObjectUVScroll.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void ObjectUVScroll::Reset() {
    mr = GetComponent<engine::anim::Renderer>();
    if (engine::anim::Renderer* renderer = mr.get())
        if (auto material = renderer->sharedMaterial()) _saveOffset = material->mainTextureOffset;
    _offset = {};
}

void ObjectUVScroll::Update() {
    engine::anim::Renderer* renderer = mr.get();
    if (!renderer) return;
    auto material = renderer->sharedMaterial();
    if (!material) return;
    const float dt = engine::Time::deltaTime();
    // At _speedX 0.5, a 0.02 s frame adds 0.01; the sum is never wrapped.
    _offset = _offset + engine::Vector2{_speedX, _speedY} * dt;
    material->mainTextureOffset = _offset;
}

void ObjectUVScroll::OnDestroy() {
    _saveOffset = {};
    if (engine::anim::Renderer* renderer = mr.get())
        if (auto material = renderer->sharedMaterial()) material->mainTextureOffset = {};
}
