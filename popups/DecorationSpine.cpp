/*
 * Swaps the decoration shown under an anchor and leaves `current` either empty or holding the
 * newly loaded object.
 */
#include "popups/DecorationSpine.h"

#include "content/ResourceLoaderManager.h"
#include "core/VariableManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Log.h"
#include "ui/RenderQueueModifier.h"

void PlaceDecorationSpine(engine::GameObject* anchor, const DecorationTableData& row, int sortingOrder,
                          engine::Ref<engine::GameObject>& current, const char* logName) {
    if (!anchor) return;
    anchor->SetLocalScale(engine::Vector3(row.uiScale, row.uiScale, 0.0f));
    anchor->SetLocalPosition(engine::Vector3(row.uiPosX, row.uiPosY, 0.0f));
    // The old decoration goes before the file name is tested, and the Ref is emptied with it, so
    // an early return below leaves neither the old object nor a reference to it.
    if (engine::GameObject* old = current.get()) engine::DestroyImmediate(old);
    current = {};
    if (!engine::io::IsAssetKey(row.fileName)) return;
    engine::GameObject* object =
        ResourceLoaderManager::GetInstance()->LoadDecorationObject(row.fileName, anchor);
    if (!object) {
        engine::Log::Warning(logName, ": no decoration animation \"", row.fileName, "\"");
        return;
    }
    current = engine::Ref<engine::GameObject>(object);
    object->SetLocalPosition(engine::Vector3(1.0f, 1.0f, 1.0f));
    object->SetLocalScale(engine::Vector3::One());
    // Half a turn about the vertical axis shows the flat drawing mirrored.
    if (row.flipX) object->SetLocalEulerAngles(engine::Vector3(0.0f, 180.0f, 0.0f));
    RenderQueueModifier::SetSortingOrder(object, sortingOrder);
    if (auto* animation = object->GetComponent<engine::anim::SkeletonAnimation>()) {
        if (row.layer == 0) {
            animation->state().SetAnimation(0, "on", false);
        } else if (const auto entry = animation->state().SetAnimation(0, "idle", false)) {
            // The entry is started and then given a time scale of 0, so it never advances past its
            // first frame.
            entry->timeScale = 0.0f;
        }
    }
}
