#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "pieces/ColorType.h"

class ColorEffectMaterial;

// The component on every played effect, and the handle every play operation returns. Once a
// frame, while its object is active, it looks whether anything of the effect still plays (a
// particle system alive, an animator short of the end of its state); when nothing does and the
// play asked for self-removal, a pooled effect goes back to its pool (after its finish
// callback) and any other effect is destroyed. The handle is only that: once the effect has
// gone back to its pool, the same object may already serve the next caller.
class EffectControl : public engine::Component {
public:
    // The delay timer's "not running" value.
    static constexpr float kNoTimer = std::numeric_limits<float>::lowest();

    // Gathers the particle systems, renderers and animators of the object and its active
    // children; clears this frame's verdict and the finish count.
    void Init();
    // Starts a play: the pool key, self-removal, pool membership; activates the object. A new
    // play forgets the previous play's finish callback and delay timer.
    void Play(const std::string& key, bool isAutoDelete, bool isPoolManaged);
    // A particle system alive, else any animator (active or not) short of the end of its state.
    bool IsAlive() const;
    // -1 keeps every renderer's own order; any other value becomes every renderer's order.
    void SetSortLayer(int sortingOrder);
    // Every renderer's sorting layer (the empty name included).
    void SetLayerName(const std::string& layerName);
    // Stops every particle system with its children: emission ends, live particles run out.
    void SetDestory();
    // Emission stops after delayTime seconds, and the effect removes itself when it ends.
    void SetDelayDestory(float delayTime);
    // Run when a pooled, self-removing effect ends (before it goes back to its pool).
    void SetFinishFunc(std::function<void()> func) { _finishFunc = std::move(func); }
    // One animator finish (animation events call it).
    void OnFinished();
    // Switches the colour materials of the effect.
    void SetColor(ColorType colorType);
    const std::vector<engine::Ref<ColorEffectMaterial>>& GetLinkMaterial() const {
        return _lstColorLinkEffect;
    }
    // Rebuilds the list of colour materials from the object and its active children.
    void FineColorMaterial();

    const std::string& keyName() const { return _keyName; }
    bool isAutoDelete() const { return _isAutoDelete; }
    bool isPoolManaged() const { return _isPoolManaged; }
    bool isAllFinished() const { return _isAllFinished; }
    bool isAllFinishedAnimator() const { return _isAllFinishedAnimator; }
    int finishedCount() const { return _finishedCount; }
    float delayTimeDestory() const { return _delayTimeDestory; }
    // Goes up by one at every Play, so a late step of an earlier play can tell it is stale.
    uint64_t playSerial() const { return playSerial_; }
    const std::vector<engine::Ref<engine::anim::Renderer>>& renderers() const { return _renderer; }
    const std::vector<engine::Ref<engine::anim::ParticleSystem>>& particleSystems() const { return _effect; }
    const std::vector<engine::Ref<engine::anim::Animator>>& animators() const { return _animator; }

    void Awake() override;
    // The end check runs after the animation step, so an effect ends in the frame its last
    // part stops.
    void LateUpdate() override;

private:
    void GatherParticles();

    std::vector<engine::Ref<engine::anim::Animator>> _animator;
    int _finishedCount = 0;
    std::vector<engine::Ref<engine::anim::ParticleSystem>> _effect;
    std::vector<engine::Ref<engine::anim::Renderer>> _renderer;
    bool _isAllFinished = false;
    bool _isAllFinishedAnimator = false;
    std::string _keyName;
    bool _isAutoDelete = false;
    bool _isPoolManaged = false;
    float _delayTimeDestory = kNoTimer;
    std::function<void()> _finishFunc;
    std::vector<engine::Ref<ColorEffectMaterial>> _lstColorLinkEffect;
    uint64_t playSerial_ = 0;
};
