/*
 * Lends out pooled objects and takes them back, filling a pool on demand. Take asks GameObjectPool
 * for the key and, on null, registers a factory that goes through LoadSpineObject, then asks once
 * more. The factory looks up the maker each time it runs, so SetSpineMaker also affects pools
 * registered earlier. Return leaves an object inactive under the pool's own object, ready for the
 * next Take.
 */
#include "fx/FxPool.h"

#include "core/GameObjectPool.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Tweens.h"

using engine::GameObject;

namespace FxPool {

namespace {

SpineMaker& CurrentMaker() {
    static SpineMaker maker;
    return maker;
}

GameObject* DefaultSpineMaker(const std::string& asset, GameObject* parent) {
    GameObject* object = GameObject::Create(asset, parent);
    object->AddComponent<engine::anim::SkeletonAnimation>(asset);
    return object;
}

}  // namespace

void SetSpineMaker(SpineMaker maker) {
    CurrentMaker() = std::move(maker);
}

GameObject* LoadSpineObject(const std::string& asset, GameObject* parent) {
    const SpineMaker& maker = CurrentMaker();
    return maker ? maker(asset, parent) : DefaultSpineMaker(asset, parent);
}

GameObject* Take(const std::string& key, GameObject* parent) {
    GameObjectPool* pool = GameObjectPool::GetInstance();
    GameObject* object = pool->GetObject(key);
    if (!object) {
        // Waiting objects live under the pool's own object, inactive.
        const engine::Ref<GameObject> holder(pool->gameObject());
        pool->RegisterObject(
            key,
            [holder](const std::string& asset) -> GameObject* {
                GameObject* made = LoadSpineObject(asset, holder.get());
                // Gives a new object the same idle state that Return leaves, so Take treats new
                // and reused ones alike.
                if (made) made->SetActive(false);
                return made;
            },
            1);
        object = pool->GetObject(key);
    }
    if (!object) return nullptr;
    // Moved while still inactive, so it becomes active only in its new place.
    object->SetParent(parent, false);
    object->SetActive(true);
    return object;
}

bool Return(const std::string& key, GameObject* obj) {
    const engine::Ref<GameObject> ref(obj);
    if (ref) {
        // A tween left running would go on changing the object while it waits in the pool.
        engine::ui::Tweens::Kill(obj);
        obj->SetActive(false);
        obj->SetParent(GameObjectPool::GetInstance()->gameObject(), false);
    }
    // A null obj still reaches the pool, whose answer is the result.
    return GameObjectPool::GetInstance()->ReturnObject(key, ref.get());
}

}  // namespace FxPool
