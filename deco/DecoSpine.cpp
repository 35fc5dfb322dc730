/*
 * Swaps the decoration shown under an anchor: the old object goes first, then the anchor is placed
 * and the new object loaded, turned, sorted and posed. The caller's reference links one call to
 * the next; it is emptied at the start and filled only after a successful load, so each early
 * return leaves it null.
 */
#include "deco/DecoSpine.h"

#include "content/ResourceLoaderManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"
#include "ui/RenderQueueModifier.h"

engine::GameObject* PlaceDecoInAnchor(engine::GameObject* anchor, const DecorationTableData& row,
                                      int sortingOrder, engine::Ref<engine::GameObject>& current) {
    if (engine::GameObject* old = current.get()) engine::DestroyImmediate(old);
    current = {};
    if (!anchor) return nullptr;
    anchor->SetLocalScale({row.uiScale, row.uiScale, 1.0f});
    anchor->SetLocalPosition({row.uiPosX, row.uiPosY, 0.0f});
    if (!engine::io::IsAssetKey(row.fileName)) return nullptr;
    engine::GameObject* object =
        ResourceLoaderManager::GetInstance()->LoadDecorationObject(row.fileName, anchor);
    if (!object) {
        engine::Log::Warning("decoration: no decoration animation \"", row.fileName, "\"");
        return nullptr;
    }
    current = engine::Ref<engine::GameObject>(object);
    object->SetLocalPosition(engine::Vector3::Zero());
    if (row.flipX) object->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    RenderQueueModifier::SetSortingOrder(object, sortingOrder);
    if (auto* animation = object->GetComponent<engine::anim::SkeletonAnimation>()) {
        if (row.layer == 0) {
            animation->state().SetAnimation(0, "on", false);
        } else if (const auto entry = animation->state().SetAnimation(0, "idle", false)) {
            // A time scale of 0 stops the track from advancing, which holds the pose; the entry is
            // tested first because it is dereferenced here.
            entry->timeScale = 0.0f;
        }
    }
    return object;
}
