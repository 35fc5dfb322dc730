/*
 * Follows one played effect until it ends and then returns it to its pool or destroys it. Awake
 * caches the effect's parts through Init, Play sets how the effect is to end, and LateUpdate
 * judges the cached parts once a frame. SetDelayDestory arms a timer that LateUpdate counts down
 * before stopping the particles through SetDestory. The finish callback runs only for a pooled
 * effect that removes itself. SetColor works apart from this, on its own list of colour materials.
 */
#include "fx/EffectControl.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fx/ColorEffectMaterial.h"
#include "fx/EffectManager.h"

using engine::Ref;
using engine::anim::Animator;
using engine::anim::ParticleSystem;
using engine::anim::Renderer;

namespace {

template <class T>
std::vector<Ref<T>> Gather(const engine::GameObject* object) {
    std::vector<Ref<T>> out;
    if (!object) return out;
    for (T* t : object->GetComponentsInChildren<T>(false))
        out.emplace_back(t);
    return out;
}

// A looping state's time runs past 1, so 2.3 clamps to 1 and counts as ended after the first pass.
float ClampedNormalizedTime(const Animator& animator) {
    return std::clamp(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1.0f);
}

}  // namespace

void EffectControl::GatherParticles() {
    _effect = Gather<ParticleSystem>(gameObject());
}

void EffectControl::Init() {
    GatherParticles();
    _renderer = Gather<Renderer>(gameObject());
    _animator = Gather<Animator>(gameObject());
    _isAllFinished = false;
    _finishedCount = 0;
}

void EffectControl::Play(const std::string& key, bool isAutoDelete, bool isPoolManaged) {
    _keyName = key;
    // Only an empty particle list is gathered again; renderers and animators stay as Init found
    // them.
    if (_effect.empty()) GatherParticles();
    _isAutoDelete = isAutoDelete;
    _isPoolManaged = isPoolManaged;
    _isAllFinished = false;
    // What the previous caller of a pooled object asked for is not this caller's.
    _finishFunc = nullptr;
    _delayTimeDestory = kNoTimer;
    ++playSerial_;
    gameObject()->SetActive(true);
}

bool EffectControl::IsAlive() const {
    for (const auto& p : _effect)
        if (const ParticleSystem* ps = p.get(); ps && ps->IsAlive(true)) return true;
    for (const auto& a : _animator)
        if (const Animator* animator = a.get(); animator && ClampedNormalizedTime(*animator) < 1.0f)
            return true;
    return false;
}

void EffectControl::SetSortLayer(int sortingOrder) {
    if (sortingOrder == -1) return;
    for (const auto& r : _renderer)
        if (Renderer* renderer = r.get()) renderer->sortingOrder = sortingOrder;
}

void EffectControl::SetLayerName(const std::string& layerName) {
    for (const auto& r : _renderer)
        if (Renderer* renderer = r.get()) renderer->sortingLayerName = layerName;
}

void EffectControl::SetDestory() {
    for (const auto& p : _effect)
        if (ParticleSystem* ps = p.get()) ps->Stop(true);
}

void EffectControl::SetDelayDestory(float delayTime) {
    _delayTimeDestory = delayTime;
    _isAutoDelete = true;
}

void EffectControl::OnFinished() {
    ++_finishedCount;
    if (_finishedCount == static_cast<int>(_animator.size())) _isAllFinishedAnimator = true;
}

void EffectControl::SetColor(ColorType colorType) {
    // The list is built on first use, so colour materials added later need a call to
    // FineColorMaterial.
    if (_lstColorLinkEffect.empty()) FineColorMaterial();
    for (const auto& c : _lstColorLinkEffect)
        if (ColorEffectMaterial* material = c.get()) material->SetColor(colorType);
}

void EffectControl::FineColorMaterial() {
    _lstColorLinkEffect.clear();
    if (!gameObject()) return;
    for (ColorEffectMaterial* material : gameObject()->GetComponentsInChildren<ColorEffectMaterial>(false)) {
        // Fetched first because SetColor does nothing on a material component without its
        // renderer.
        material->FindParticle();
        _lstColorLinkEffect.emplace_back(material);
    }
}

void EffectControl::Awake() {
    Init();
}

void EffectControl::LateUpdate() {
    // Starts as ended and is cleared by a part still playing, so an effect with no particle
    // systems or animators ends on its first check.
    _isAllFinished = true;
    for (const auto& p : _effect)
        if (const ParticleSystem* ps = p.get(); ps && ps->IsAlive(true)) {
            _isAllFinished = false;
            break;
        }
    const bool timerRunning = _delayTimeDestory != kNoTimer;
    for (const auto& a : _animator) {
        const Animator* animator = a.get();
        if (!animator) continue;
        // The look ends at the first animator whose object is not active.
        if (!animator->gameObject()->activeInHierarchy()) break;
        if (ClampedNormalizedTime(*animator) < 1.0f && (!timerRunning || _delayTimeDestory > 0.0f))
            _isAllFinished = false;
    }

    if (_isAllFinished && _isAutoDelete) {
        if (_isPoolManaged) {
            // The callback may play or return things; keep what is needed before it runs.
            const std::string key = _keyName;
            // A moved-from std::function has an unspecified value, so the member is cleared before
            // the call; a finish function set inside the callback then survives.
            if (auto finish = std::move(_finishFunc)) {
                _finishFunc = nullptr;
                finish();
            }
            if (EffectManager* manager = EffectManager::GetInstance())
                manager->ReturnObject(key, gameObject());
        } else {
            engine::Destroy(gameObject());
        }
        return;
    }

    if (_delayTimeDestory != kNoTimer) {
        // With 0.05 s left and frames of 0.02 s the timer goes 0.03, 0.01, -0.01 and stops
        // emission on the third frame; removal waits for a later check that finds nothing playing.
        _delayTimeDestory -= engine::Time::deltaTime();
        if (_delayTimeDestory <= 0.0f) {
            SetDestory();
            _delayTimeDestory = kNoTimer;
        }
    }
}
