#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/Panel.h"

namespace engine::ui {

// An object's world transform, carried down a tree walk so that each node costs one step
// instead of a walk to the root. Same arithmetic as GameObject's world accessors.
struct NodeTransform {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();

    static NodeTransform Of(const GameObject* object) {
        if (!object) return {};
        return {object->position(), object->rotation(), object->lossyScale()};
    }
    NodeTransform Child(const GameObject* child) const {
        return {TransformPoint(child->localPosition()), rotation * child->localRotation(),
                Vector3::Scale(scale, child->localScale())};
    }
    Vector3 TransformPoint(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        const Vector3 rel = rotation.Inverse() * (world - position);
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        return {div(rel.x, scale.x), div(rel.y, scale.y), div(rel.z, scale.z)};
    }
};

// A cast for final component types by exact type: far cheaper than dynamic_cast on a walk that
// looks at every component of every object.
template <class T>
T* ExactCast(Component* c) {
    static_assert(std::is_final_v<T>);
    return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
}

// Walks active objects depth first, giving each its nearest panel, hierarchy index and world
// transform: visit(GameObject*, Panel*, int64_t index, const NodeTransform&).
template <class Visit>
void WalkUiTree(GameObject* object, Panel* panel, const NodeTransform& transform, int64_t& index,
                Visit& visit) {
    if (!object->activeInHierarchy() || object->isDestroying()) return;
    for (const auto& c : object->components())
        if (auto* own = ExactCast<Panel>(c.get())) {
            panel = own;
            break;
        }
    visit(object, panel, index++, transform);
    for (const auto& child : object->children())
        WalkUiTree(child.get(), panel, transform.Child(child.get()), index, visit);
}

}  // namespace engine::ui
