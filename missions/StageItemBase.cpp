/*
 * Holds what the boosters share: building one skeletal figure, switching it between "idle" and
 * "attack", and reporting the end of use. For looks loaded with LoadAttackLook, the completed
 * "attack" animation is what triggers Finish.
 */
#include "missions/StageItemBase.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Tile.h"

void StageItemBase::Finish() {
    // The callback is taken out before it runs, so a second Finish does nothing and a callback
    // stored during the call is not wiped afterwards.
    FinishCallback callback = std::move(_onFinishAction);
    _onFinishAction = nullptr;
    if (callback) callback();
}

engine::anim::SkeletonAnimation* StageItemBase::LoadSkeleton(const char* asset) {
    // Once a figure exists it is returned whatever asset is asked for.
    if (auto* existing = _curAni.get()) return existing;
    engine::GameObject* object = gameObject();
    if (!object) return nullptr;
    engine::GameObject* look = engine::GameObject::Create(asset, object);
    auto* tile = look->AddComponent<engine::ui::Tile>();
    tile->SetDimensions(70, 70);
    tile->mark = asset;
    tile->depth = 91;
    auto* skeleton = look->AddComponent<engine::anim::SkeletonAnimation>(asset);
    skeleton->Initialize(true);
    _objItem = look;
    _curAni = skeleton;
    return skeleton;
}

void StageItemBase::LoadAttackLook(const char* asset) {
    engine::anim::SkeletonAnimation* skeleton = LoadSkeleton(asset);
    if (!skeleton) return;
    skeleton->gameObject()->SetActive(true);
    skeleton->state().SetAnimation(0, "idle", true);
    // The skeleton is reused between loads, so without clearing, each load would add another
    // handler.
    skeleton->state().Complete.Clear();
    skeleton->state().Complete.Add(
        [handle = engine::Ref<StageItemBase>(this)](engine::anim::TrackEntry& entry) {
            StageItemBase* item = handle.get();
            if (item && entry.animationName() == "attack" && item->_row >= 0 && item->_column >= 0)
                item->Finish();
        });
}

void StageItemBase::PlayIdleLook() {
    if (auto* skeleton = _curAni.get()) skeleton->state().SetAnimation(0, "idle", true);
}

void StageItemBase::PlayAttackLook() {
    if (auto* skeleton = _curAni.get()) skeleton->state().SetAnimation(0, "attack", false);
}
