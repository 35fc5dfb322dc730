/*
 * Draws a piece's ice and keeps the board informed when it changes. LoadIceImage creates the
 * skeleton on first need, and DrawIce compares the new count with _prevIceCount to tell a broken
 * layer from a plain redraw. A break plays a pooled effect watched by a coroutine, which hides the
 * ice at zero and marks the board as updated when the effect dies. DataReset clears the count and
 * the effect but keeps the skeleton for the next use.
 */
#include "pieces/IceSpineComponent.h"

#include <string>

#include "board/StageManager.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "pieces/Candy.h"
#include "pieces/CandyTileLook.h"

IceSpineComponent* IceSpineComponent::Create(engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(kObjectName, parent);
    return object->AddComponent<IceSpineComponent>();
}

void IceSpineComponent::SetParentCandy(Candy* candy) {
    _parentCandy = candy;
}

void IceSpineComponent::TellBoard() {
    if (StageManager* manager = StageManager::PeekInstance()) {
        manager->SetLastUpdated(true);
        manager->SetLastMoved(true);
    }
}

// The skeleton is made once; later calls reuse it. A count of 0 before the first load leaves
// everything unmade.
void IceSpineComponent::LoadIceImage(int iceCount) {
    if (iceCount > 0 && !_spineIce) {
        engine::GameObject* spine = engine::GameObject::Create(kSpineName, gameObject());
        auto* skeleton = spine->AddComponent<engine::anim::SkeletonAnimation>(kSpineName);
        skeleton->Initialize(true);
        CandyTileLook::FitOverlay(skeleton);
        spine->SetLocalPosition(engine::Vector3::Zero());
        const engine::Ref<IceSpineComponent> self(this);
        // The listener holds a checked reference, so an event arriving after this component has
        // gone is harmless.
        _completeListener = skeleton->state().Complete.Add([self](engine::anim::TrackEntry&) {
            if (IceSpineComponent* ice = self.get()) ice->OnEndedAnimation();
        });
        _spineIce = skeleton;
        // Sets the baseline for DrawIce: after loading 2, drawing 2 is a redraw and drawing 1 is a
        // break.
        _prevIceCount = iceCount;
    }
    engine::anim::SkeletonAnimation* skeleton = _spineIce.get();
    if (!skeleton) return;
    // Fetched again at each load because DataReset drops it; the sort order can therefore be
    // applied only after loading.
    _meshRender = skeleton->gameObject()->GetComponent<engine::anim::MeshRenderer>();
    skeleton->gameObject()->SetActive(true);
    skeleton->state().SetAnimation(0, "idle" + std::to_string(iceCount), false);
}

// A break needs an earlier count above 0, a different new count and a parent piece. Going from 2
// to 1 loops "idle1" with the step 2 effect; going from 1 to 0 hides the skeleton with the step 1
// effect. After a reset the earlier count is 0, so the first draw just shows the idle.
void IceSpineComponent::DrawIce(int iceCount) {
    engine::anim::SkeletonAnimation* skeleton = _spineIce.get();
    if (!skeleton) return;
    if (_prevIceCount > 0 && iceCount != _prevIceCount && _parentCandy) {
        if (iceCount > 0)
            skeleton->state().SetAnimation(0, "idle" + std::to_string(iceCount), true);
        else
            skeleton->gameObject()->SetActive(false);
        const EffectType effect = iceCount == 0   ? EffectType::fx_broken_ice_step_1
                                  : iceCount == 1 ? EffectType::fx_broken_ice_step_2
                                                  : EffectType::None;
        EffectManager* effects = effect != EffectType::None ? EffectManager::GetInstance() : nullptr;
        if (effects) {
            engine::Vector3 at = gameObject()->position();
            at.z -= 0.1f;
            if (EffectControl* played = effects->PlayPoolEffect(effect, effects->gameObject(), at, "",
                                                                kEffectSortingOrder, true, false)) {
                // DataReset returns the object to its pool under this name, so the name must match
                // the effect type.
                played->gameObject()->SetName(std::string(EffectTypeName(effect)));
                _effectControl = played;
            }
        }
        // Stops the earlier watcher first, so quick successive breaks leave one routine watching
        // the newest effect.
        StopCoroutine(_OnEffectUpdate);
        _OnEffectUpdate = StartCoroutine(OnEffectUpdate());
    } else if (iceCount == 1 || iceCount == 2) {
        skeleton->state().SetAnimation(0, "idle" + std::to_string(iceCount), true);
    }
    _prevIceCount = iceCount;
}

// Checks once a frame until the effect is active but no longer alive. An effect that is inactive
// keeps it waiting; one that has gone ends it without telling the board.
engine::Routine IceSpineComponent::OnEffectUpdate() {
    for (;;) {
        co_await engine::WaitEndOfFrame();
        EffectControl* effect = _effectControl.get();
        if (effect && effect->gameObject()->activeInHierarchy() && !effect->IsAlive()) {
            if (_prevIceCount == 0) SetVisible(false);
            TellBoard();
            effect->gameObject()->SetActive(false);
            co_return;
        }
        if (!effect) co_return;
        co_await engine::WaitFrame();
    }
}

// Reads the count at the time of the event, so ice that has reached 0 since the animation began is
// hidden too.
void IceSpineComponent::OnEndedAnimation() {
    if (_prevIceCount == 0) SetVisible(false);
    TellBoard();
}

void IceSpineComponent::SetVisible(bool visible) {
    if (engine::anim::SkeletonAnimation* skeleton = _spineIce.get())
        skeleton->gameObject()->SetActive(visible);
}

// A piece at order 10 gets its ice at 11. The overload below takes its order unchanged, so passing
// a layer order as a plain int would shift it by one.
void IceSpineComponent::SetSortLayer(int order) {
    CandyTileLook::SortOverlay(_meshRender.get(), order + 1);
}

void IceSpineComponent::SetSortLayer(IngameLayerOrder order) {
    CandyTileLook::SortOverlay(_meshRender.get(), static_cast<int>(order));
}

// Gives 0 when no renderer is held, which looks the same as a real order of 0.
int IceSpineComponent::GetSortingOrder() const {
    const engine::anim::MeshRenderer* renderer = _meshRender.get();
    return renderer ? renderer->sortingOrder : 0;
}

// Reads the skeleton object's own switch, not its parents', so it can be true under a hidden
// piece.
bool IceSpineComponent::IsShown() const {
    const engine::anim::SkeletonAnimation* skeleton = _spineIce.get();
    return skeleton && skeleton->gameObject()->activeSelf();
}

void IceSpineComponent::DataReset() {
    // With the count at 0, the next DrawIce on a reused overlay is not taken for a break and plays
    // no effect.
    _prevIceCount = 0;
    _meshRender.reset();
    if (EffectControl* effect = _effectControl.get()) {
        if (EffectManager* effects = EffectManager::PeekInstance())
            effects->ReturnObject(effect->gameObject()->name(), effect->gameObject());
    }
    _effectControl.reset();
}

void IceSpineComponent::OnDisable() {
    // Forgets the watcher, so a DrawIce after re-enabling does not try to stop a routine from
    // before.
    _OnEffectUpdate = {};
}
