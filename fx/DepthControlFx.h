#pragma once

#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// Forces one render queue onto the own materials of the renderers of type R under an object
// (the object and its active children). A request re-gathers the renderers on the next frame;
// a queue of 0 or below is never applied.
template <class R>
class DepthControlOf : public engine::Component {
public:
    void SetRenderQueue(int depth) {
        if (depth != _renderQueue) _bChangeMaterial = true;
        _renderQueue = depth;
    }

    int renderQueue() const { return _renderQueue; }
    int curRenderQueue() const { return _curRenderQueue; }

    void Update() override {
        if (_bChangeMaterial) {
            arrRender.clear();
            for (R* r : gameObject()->template GetComponentsInChildren<R>(false)) {
                arrRender.emplace_back(r);
                _curRenderQueue = r->material()->renderQueue;
            }
            _bChangeMaterial = false;
        }
        if (arrRender.empty() || _renderQueue <= 0 || _renderQueue == _curRenderQueue) return;
        for (const auto& ref : arrRender)
            if (R* r = ref.get()) r->material()->renderQueue = _renderQueue;
        _curRenderQueue = _renderQueue;
    }

protected:
    int _renderQueue = 0;
    int _curRenderQueue = 0;
    bool _bChangeMaterial = false;
    std::vector<engine::Ref<R>> arrRender;
};

// Every renderer of an effect.
class DepthControlFx : public DepthControlOf<engine::anim::Renderer> {};
