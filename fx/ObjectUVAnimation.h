#pragma once

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// A sprite-sheet animation by texture offset: steps through the images ImageMin..ImageMax of a
// sheet of vSpriteImageSize columns and rows, one image every _frame / 60 / ImageMax seconds.
class ObjectUVAnimation : public engine::CloneableComponent<ObjectUVAnimation> {
public:
    // Takes the renderer of its object.
    void Reset();

    engine::Vector2 offset;
    int ImageMin = 0;
    int ImageMax = 3;
    float ImageRate_X = 0.0f;
    float ImageRate_Y = 0.0f;
    int ImageCurNum = 0;
    engine::Ref<engine::anim::Renderer> render;
    float ImageNum = 0.0f;
    float _curDelayTime = 0.0f;
    float _delayMax = 0.0f;
    engine::Vector2 vSpriteImageSize{4.0f, 1.0f};
    // The cycle length in frames at 60 frames a second.
    float _frame = 0.0f;

    void Start() override { Reset(); }
    void Update() override;
};
