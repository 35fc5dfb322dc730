#pragma once

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// Makes an effect follow a bone of a skeletal animation, after every other per-frame update.
// The bone is held by name and found again each frame on the skeleton of the followed object,
// so a skeleton that changes or goes away is never read through a stale pointer.
class UpdateBoneFx : public engine::Component {
public:
    void SetBone(const engine::anim::Bone* bone, engine::GameObject* parentTransform);

    engine::Vector3 _offset;

    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> _parentTransform;
    std::string boneName_;
    bool hasBone_ = false;
};
