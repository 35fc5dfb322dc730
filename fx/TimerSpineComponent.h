#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"

// A two-digit skeletal counter; its display operations do nothing.
class TimerSpineComponent : public engine::Component {
public:
    void LoadImage(int /*time*/) {}
    void DisplayLife(int /*time*/) {}

    engine::Ref<engine::anim::SkeletonAnimation> _num1;
    engine::Ref<engine::anim::SkeletonAnimation> _num10;
    float _y = 10.0f;
    float _x = 10.0f;
    int _prevTime = 0;
};
