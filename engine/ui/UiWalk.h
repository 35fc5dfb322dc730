#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRect.h"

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

// How a walk gives a child its world transform: NodeTransform::Child, unless a walk brings a
// cheaper rule of its own with the same values.
struct ChildOfTransform {
    NodeTransform operator()(const NodeTransform& parent, const GameObject* child) const {
        return parent.Child(child);
    }
};

// Walks active objects depth first, giving each its nearest panel, hierarchy index and world
// transform: visit(GameObject*, Panel*, int64_t index, const NodeTransform&).
template <class Visit, class Place = ChildOfTransform>
void WalkUiTree(GameObject* object, Panel* panel, const NodeTransform& transform, int64_t& index,
                Visit& visit, const Place& place = {}) {
    if (!object->activeInHierarchy() || object->isDestroying()) return;
    for (const auto& c : object->components())
        if (auto* own = ComponentCast<Panel>(c.get())) {
            panel = own;
            break;
        }
    visit(object, panel, index++, transform);
    for (const auto& child : object->children())
        WalkUiTree(child.get(), panel, place(transform, child.get()), index, visit, place);
}

// Adds to r the corners of the enabled widgets on object and its subtree, mapped by transform
// into the walk's root space; `any` tells whether r holds a point yet. An object counts while
// it is active in the hierarchy, or with selfActive while its own flag is on (a layout measures
// its cells so before they show).
void AddWidgetBounds(const GameObject* object, const NodeTransform& transform, Rect& r, bool& any,
                     bool selfActive = false);

// The children a layout places, in order (by name when byName): all but those being destroyed
// and, with hideInactive, those switched off.
std::vector<GameObject*> LayoutCells(const GameObject* parent, bool hideInactive, bool byName);

}  // namespace engine::ui
