#pragma once

#include "devtools/cPanelControl.h"
#include "engine/anim/SkeletonAnimation.h"

// The skeletal-animation test scene (scene "SpineTestScene"), on the test-panel base: buttons
// that load test objects and play, flip, skin and re-initialise their animations.
class SpineTestScene : public cPanelControl {
public:
    static constexpr const char* kObjectName = "SpineTestScene";
    static const std::vector<std::string>& ButtonNames();

    engine::Ref<engine::GameObject> _SpineObj;
    engine::Ref<engine::anim::SkeletonAnimation> skeletonAnimation;
    // The test skeleton flipped by "btnFlipX" (none unless one is held).
    engine::Ref<engine::anim::SkeletonAnimation> skeleton;
    engine::Ref<engine::GameObject> _SpineObj1;
    engine::Ref<engine::GameObject> _SpineObj2;

    static SpineTestScene* Build(engine::GameObject* parent);

    void Start() override;
    // What a button does, by its name.
    void Press(const std::string& button);
    // "btnMT1" and "btnMT2": each mesh renderer of the two "spineboy" copies gets its own copy of
    // its material.
    void OnClickMtChange1();
};
