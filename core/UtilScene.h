#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace engine::anim {
class Material;
}
namespace engine::ui {
class Label;
}

// The shared helpers on scene objects, renderers and widgets (kept apart from Util, which every
// file includes).
class UtilScene {
public:
    // Every renderer on the object and its descendants that are active in the hierarchy (an
    // inactive object and what is under it are skipped) takes the sorting layer when one is named
    // (else it keeps its own), then the order.
    static void SetSortingOrder(engine::GameObject* object, int order, std::string_view layerName = {});
    // The material's "_Color" takes the alpha; a material without that colour is left alone.
    static void SetAlpha(engine::anim::Material* material, float alpha);
    // Replaces the whole handler list (a button's onClick, say) with one call of target's method
    // with those values; the call does nothing once the target is gone.
    template <class T, class... Params, class... Values>
    static void SetEvent(T* target, void (T::*method)(Params...), std::vector<std::function<void()>>& list,
                         Values... values) {
        list.clear();
        if (!target || !method) return;
        list.push_back([held = engine::Ref<T>(target), method, values...] {
            if (T* alive = held.get()) (alive->*method)(values...);
        });
    }
    // The anchor box's place of a rectangle: ((max x - min x) x pivot x, (max y - min y) x pivot y,
    // world z). The engine's widgets have no anchor box of their own: the caller gives its numbers.
    static engine::Vector3 GetRectTransformPositi(engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                                  engine::Vector2 pivot, float worldZ);
    // A developer's label: "DebugLable" under parent at that local place, scale 1, in the built-in
    // font "Arial.ttf" at depth 500 with a black outline.
    static engine::ui::Label* AddDebugLable(const std::string& text, engine::GameObject* parent,
                                            engine::Vector3 localPosition, engine::Color color);
};
