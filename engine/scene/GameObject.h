#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;
class World;

// A scene object: a named node of the hierarchy with a transform, an active flag, a layer and
// components. It owns its children and components. Create with GameObject::Create; destroy
// with engine::Destroy (deferred to the end of the frame).
class GameObject : public Object {
public:
    // Creates an active object under parent, or as a root of the scene being built (the active
    // scene) when parent is null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves under newParent (null: a root of this object's scene). With worldPositionStays the
    // world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    GameObject* root();

    // Relative lookup by "a/b/c" path among descendants, inactive ones included; null if absent.
    GameObject* Find(std::string_view path) const;
    // The first descendant (depth first, self excluded) with this name, inactive ones included.
    GameObject* FindDeep(std::string_view name) const;
    // The path from the scene root, "Root/Child/Leaf".
    std::string Path() const;

    // Active state.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroying() const { return destroyed_; }

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Transform (local values relative to the parent).
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkWorldStale();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        MarkWorldStale();
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        SetLocalRotation(Quaternion::Euler(degrees.x, degrees.y, degrees.z));
    }
    float localEulerZ() const { return localEulerAngles().z; }
    void SetLocalEulerZ(float degrees) { SetLocalRotation(Quaternion::AngleZ(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkWorldStale();
    }
    // World values (worked out when first read after a change of this object's or an
    // ancestor's transform, then kept).
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // A type that does not override a per-frame callback names Component's own.
        component->frameCallbacks_ =
            (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : Component::kUpdate) |
            (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : Component::kLateUpdate) |
            (std::is_same_v<decltype(&T::OnEndOfFrame), void (Component::*)()> ? 0 : Component::kEndOfFrame);
        return static_cast<T*>(Attach(std::move(component)));
    }
    Component* Attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Self and descendants, depth first in child order, components in order on each object.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Whether pred holds for a T on self or a descendant (visited as GetComponentsInChildren
    // lists them), stopping at the first that does; nothing is collected.
    template <class T, class Pred>
    bool AnyInChildren(Pred&& pred, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return false;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get()); t && pred(*t)) return true;
        for (const auto& child : children_)
            if (child->AnyInChildren<T>(pred, includeInactive)) return true;
        return false;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class World;
    friend class Scene;
    friend class Component;
    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (const auto& child : children_)
            child->CollectInChildren<T>(out, includeInactive);
    }

    // Where the object stands in the scene: the world position of its origin, its world
    // rotation and its lossy scale. TransformPoint(l) = position + rotation * (scale . l).
    struct WorldFrame {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
    };
    // The world frame, composed from the parent's (the same products, in the same order, as
    // composing from the root down, so the figures do not depend on what was cached).
    const WorldFrame& Frame() const;
    // A stale object's descendants are stale too, so marking stops at the first stale one.
    void MarkWorldStale() {
        if (!worldStale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();

    void UpdateActiveInHierarchy(bool parentActive);
    std::unique_ptr<GameObject> DetachFromParent();
    void SetSceneRecursive(Scene* scene);

    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    int layer_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    mutable WorldFrame world_;
    mutable bool worldStale_ = true;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// Maps objects of a cloned template to their copies, for RemapReferences.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    // The copy of the object the handle points at, or the same handle when it lies outside
    // the cloned tree.
    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        auto it = map_.find(ref.get());
        if (it == map_.end()) return ref;
        return Ref<T>(dynamic_cast<T*>(it->second));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// Marks an object (with its children) or a component for destruction at the end of the frame.
void Destroy(Object* object);
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once. Not for use on an object from inside its own callbacks.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Copies a template tree (names, active flags, transforms, layers, cloneable components) under
// parent (null: a root of the active scene). The copy's root is named "<name>(Clone)".
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
// Keeps a root object (or the root of the given object) across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
