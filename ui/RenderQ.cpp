/*
 * Gives the renderer its own copy of the shared material at the wanted queue and notes that queue
 * last, so an early return leaves the noted one unchanged.
 */
#include "ui/RenderQ.h"

#include "engine/scene/GameObject.h"

void RenderQ::RenderQ_Update() {
    auto* renderer = GetComponent<engine::anim::Renderer>();
    if (!renderer) return;
    const std::shared_ptr<engine::anim::Material> shared = renderer->sharedMaterial();
    if (!shared) return;
    mMat = std::make_shared<engine::anim::Material>(*shared);
    mMat->renderQueue = static_cast<int>(_nRenderQueue);
    renderer->SetMaterial(mMat);
    _nBackuprenderQueue = _nRenderQueue;
}

std::unique_ptr<engine::Component> RenderQ::Clone() const {
    // The material is not carried over, so the clone makes its own.
    auto copy = std::make_unique<RenderQ>();
    copy->_nRenderQueue = _nRenderQueue;
    return copy;
}
