/*
 * Draws the pretzel overlay on a child object of its own. Create makes just the holder;
 * LoadIceImage builds the skeleton at the first count above zero and replays "idle" on later
 * calls. When "idle" ends, OnEndedAnimation marks the board as updated and moved. The renderer is
 * known only after a load, so sorting has to follow it.
 */
#include "pieces/PrezelSpineComponent.h"

#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "pieces/Candy.h"
#include "pieces/CandyTileLook.h"

PrezelSpineComponent* PrezelSpineComponent::Create(engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(kObjectName, parent);
    return object->AddComponent<PrezelSpineComponent>();
}

void PrezelSpineComponent::LoadIceImage(int prezelCount) {
    if (prezelCount > 0 && !_spine) {
        engine::GameObject* spine = engine::GameObject::Create(kSpineName, gameObject());
        auto* skeleton = spine->AddComponent<engine::anim::SkeletonAnimation>(kSpineName);
        skeleton->Initialize(true);
        CandyTileLook::FitOverlay(skeleton);
        spine->SetLocalPosition(engine::Vector3::Zero());
        // The skeleton's callback holds a reference, not a bare pointer, so it does nothing once
        // this component is gone.
        const engine::Ref<PrezelSpineComponent> self(this);
        skeleton->state().Complete.Add([self](engine::anim::TrackEntry&) {
            if (PrezelSpineComponent* pretzel = self.get()) pretzel->OnEndedAnimation();
        });
        _spine = skeleton;
        _prevBrezelCount = prezelCount;
    }
    engine::anim::SkeletonAnimation* skeleton = _spine.get();
    // A count of 0 before any load ends here; after a load, it replays "idle" like any other
    // count.
    if (!skeleton) return;
    _meshRender = skeleton->gameObject()->GetComponent<engine::anim::MeshRenderer>();
    skeleton->gameObject()->SetActive(true);
    // Not looped, so Complete comes once for each play that runs to its end.
    skeleton->state().SetAnimation(0, "idle", false);
}

void PrezelSpineComponent::OnEndedAnimation() {
    if (_prevBrezelCount == 0) SetVisible(false);
    if (StageManager* manager = StageManager::PeekInstance()) {
        manager->SetLastUpdated(true);
        manager->SetLastMoved(true);
    }
}

void PrezelSpineComponent::SetVisible(bool visible) {
    if (engine::anim::SkeletonAnimation* skeleton = _spine.get()) skeleton->gameObject()->SetActive(visible);
}

void PrezelSpineComponent::SetSortLayer(int order) {
    gameObject()->SetLocalPosition({0.0f, 4.0f, IngameConstData::cCandyIceSpineZ});
    CandyTileLook::SortOverlay(_meshRender.get(), order + 2);
}

// Gives 0 until LoadIceImage has stored a renderer.
int PrezelSpineComponent::GetSortingOrder() const {
    const engine::anim::MeshRenderer* renderer = _meshRender.get();
    return renderer ? renderer->sortingOrder : 0;
}
