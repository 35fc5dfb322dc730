#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

// Fills a placeholder clip slot of its object's animator ("<clip> Empty" in the override table)
// with a clip loaded on demand from the packaged resources ("Animations/<clip>", a data file
// {"length": seconds, "loop": bool}), and empties it again, each layer kept at the state and
// time it was in. Scene data binds its operations; no game flow calls them.
class AnimationLoadManager : public engine::Component {
public:
    // The slot of a clip: its name and " Empty".
    static std::string SlotName(const std::string& clip) { return clip + " Empty"; }
    // The packaged path of a clip.
    static std::string ClipPath(const std::string& clip) { return "Animations/" + clip; }

    struct LayerInfo {
        std::string state;
        float normalizedTime = 0.0f;
    };

    // The override table of the animator (null when its controller is no override table).
    std::shared_ptr<engine::anim::AnimatorOverrideController> overrideController;
    engine::Ref<engine::anim::Animator> animator;
    std::vector<LayerInfo> layerInfo;
    // The clip of the last LoadAnimation, shared by every instance.
    static inline std::string prevLoadAnim;

    void Start() override;

    // Records each layer's state, loads the clip into its slot (or empties the slot when there
    // is no such clip) and replays the states; the flag is not used.
    void LoadAnimation(const std::string& clipName, const std::string& flagName);
    engine::Routine LoadAnimClip(std::string clipName, std::string flagName);
    // Empties the slot of the last loaded clip, each layer kept where it was.
    void UnloadPreviousLoadAnimation();

    // The clip of "Animations/<clip>", null when there is none.
    static std::shared_ptr<engine::anim::AnimationClip> LoadClip(const std::string& clipName);

private:
    void TakeAnimator();
    void RecordLayers();
    void ReplayLayers();
};
