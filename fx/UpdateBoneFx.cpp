/*
 * Keeps this object at a bone of another object's skeleton, moving it anew on each LateUpdate.
 */
#include "fx/UpdateBoneFx.h"

#include "engine/scene/GameObject.h"

void UpdateBoneFx::SetBone(const engine::anim::Bone* bone, engine::GameObject* parentTransform) {
    hasBone_ = bone != nullptr;
    // The name is kept instead of the pointer, and the bone is looked up each time, so the bone
    // passed in need not stay alive.
    boneName_ = bone ? bone->name : std::string{};
    _parentTransform = parentTransform;
}

void UpdateBoneFx::LateUpdate() {
    engine::GameObject* parent = _parentTransform.get();
    if (!hasBone_ || !parent) return;
    auto* skeleton = parent->GetComponent<engine::anim::SkeletonAnimation>();
    if (!skeleton) return;
    const engine::anim::Bone* bone = skeleton->skeleton().FindBone(boneName_);
    if (!bone) return;
    gameObject()->SetPosition(bone->GetWorldPosition(*parent));
    // Added to the local position, so the offset follows the axes of this object's own parent.
    gameObject()->SetLocalPosition(gameObject()->localPosition() + _offset);
}
