#pragma once

#include <memory>

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"

// Gives the renderer of its object a private material at a fixed render queue: a copy of the
// renderer's shared material, made before the first frame and again whenever the wanted queue
// changes. The copy dies with the component.
class RenderQ : public engine::Component {
public:
    enum class RenderQueue : int { NONE = 3000, EFFECT1 = 3100 };

    RenderQueue _nBackuprenderQueue = RenderQueue::NONE;
    RenderQueue _nRenderQueue = RenderQueue::NONE;
    std::shared_ptr<engine::anim::Material> mMat;

    // Applies the wanted queue: nothing without a renderer or a shared material.
    void RenderQ_Update();

    void Start() override { RenderQ_Update(); }
    void Update() override {
        if (_nRenderQueue != _nBackuprenderQueue) RenderQ_Update();
    }
    void OnDestroy() override { mMat.reset(); }
    std::unique_ptr<engine::Component> Clone() const override;
};
