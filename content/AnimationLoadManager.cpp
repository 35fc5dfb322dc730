/*
 * Swaps a clip loaded at run time into an animator's override table while the layers keep their
 * place. Loading and unloading follow the same sequence: record each layer's state and time,
 * change the slot, replay the record. When loading, the change waits a frame in a routine, and
 * layerInfo carries the record across that wait. prevLoadAnim later tells which slot to empty.
 */
#include "content/AnimationLoadManager.h"

#include "content/BuiltinResources.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"

void AnimationLoadManager::Start() {
    TakeAnimator();
}

void AnimationLoadManager::TakeAnimator() {
    auto* found = gameObject()->GetComponent<engine::anim::Animator>();
    // An object without an animator is given one. LoadAnimation comes through here again, so a
    // controller exchanged since Start is picked up.
    if (!found) found = gameObject()->AddComponent<engine::anim::Animator>();
    animator = engine::Ref<engine::anim::Animator>(found);
    overrideController = found->overrideController();
}

std::shared_ptr<engine::anim::AnimationClip> AnimationLoadManager::LoadClip(const std::string& clipName) {
    const ContentAssetPtr asset = BuiltinResources::LoadFile(ClipPath(clipName), ContentAsset::Kind::Data);
    if (!asset || !asset->json.is_object()) return nullptr;
    const nlohmann::json& data = asset->json;
    // The length is required and may be zero but not negative; loop is optional and defaults to
    // false.
    if (!data.contains("length") || !data["length"].is_number() || data["length"].get<float>() < 0.0f) {
        engine::Log::Warning("animations: \"", ClipPath(clipName), "\" has no length; no clip");
        return nullptr;
    }
    auto clip = std::make_shared<engine::anim::AnimationClip>();
    clip->name = clipName;
    clip->length = data["length"].get<float>();
    clip->loop = data.value("loop", false);
    return clip;
}

void AnimationLoadManager::RecordLayers() {
    const engine::anim::Animator* current = animator.get();
    if (!current) return;
    layerInfo.resize(static_cast<size_t>(current->layerCount()));
    for (int layer = 0; layer < current->layerCount(); ++layer) {
        const engine::anim::AnimatorStateInfo info = current->GetCurrentAnimatorStateInfo(layer);
        layerInfo[static_cast<size_t>(layer)] = {info.name, info.normalizedTime};
    }
}

void AnimationLoadManager::ReplayLayers() {
    engine::anim::Animator* current = animator.get();
    if (!current) return;
    // Stops at the smaller count, as the number of layers may differ from the recording: with 3
    // recorded and 2 present, the third record is dropped.
    for (size_t layer = 0; layer < layerInfo.size() && static_cast<int>(layer) < current->layerCount();
         ++layer)
        if (!layerInfo[layer].state.empty())
            current->Play(layerInfo[layer].state, static_cast<int>(layer), layerInfo[layer].normalizedTime);
    current->Advance(0.0f);
}

void AnimationLoadManager::LoadAnimation(const std::string& clipName, const std::string& flagName) {
    TakeAnimator();
    layerInfo.clear();
    RecordLayers();
    StartCoroutine(LoadAnimClip(clipName, flagName));
    prevLoadAnim = clipName;
}

// Takes its strings by value because the routine runs on after LoadAnimation has returned, when a
// reference parameter could dangle.
engine::Routine AnimationLoadManager::LoadAnimClip(std::string clipName, std::string /*flagName*/) {
    // The packaged load completes on the next frame.
    co_await engine::WaitFrame{};
    const std::shared_ptr<engine::anim::AnimationClip> clip = LoadClip(clipName);
    if (overrideController) overrideController->SetClip(SlotName(clipName), clip);
    ReplayLayers();
}

void AnimationLoadManager::UnloadPreviousLoadAnimation() {
    RecordLayers();
    if (overrideController) overrideController->SetClip(SlotName(prevLoadAnim), nullptr);
    // Nothing else holds the clip: emptying the slot frees it.
    ReplayLayers();
}
