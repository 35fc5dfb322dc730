#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Tintable.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

// How a panel limits what its widgets show.
enum class Clipping : int { None = 0, SoftClip = 1 };

// A group of widgets drawn together. Every widget belongs to its nearest Panel ancestor (self
// included). Panels order their widgets on screen (sorting layer, sorting order, depth; see
// DrawList) and can clip them to a rectangle. A panel's alpha multiplies those of the panels
// above it.
class Panel final : public CloneableComponent<Panel>, public Tintable {
public:
    // The sorting layer that views and the effects shown inside them use.
    static constexpr std::string_view kUiLayer = "UiLayer";

    int depth = 0;
    int sortingOrder = 0;
    std::string sortingLayerName{kUiLayer};

    // Clipping: the region is given in the panel's local space by its centre and size (the
    // clip offset moves it, so a scroll view that moves the panel keeps the window in place).
    Clipping clipping = Clipping::None;
    Vector2 clipCenter;
    Vector2 clipSize;
    Vector2 clipSoftness;
    Vector2 clipOffset;

    float alpha() const override { return alpha_; }
    void SetAlpha(float alpha) override;
    Color color() const override { return {1.0f, 1.0f, 1.0f, alpha_}; }
    void SetColor(Color color) override { SetAlpha(color.a); }

    // Own alpha times that of every panel above.
    float finalAlpha() const;
    // The nearest panel above this one (not self), or null.
    Panel* parentPanel() const;
    // The nearest panel on the object or its ancestors.
    static Panel* Find(const GameObject* object);

    bool hasClipping() const { return clipping != Clipping::None; }
    void SetClipRegion(Vector2 center, Vector2 size) {
        clipCenter = center;
        clipSize = size;
    }
    // The clip region in the panel's local space (clip offset applied).
    Rect localClipRect() const;
    // The visible area in UI world units: the clip region when clipping, intersected with the
    // regions of clipping panels above; the whole screen otherwise.
    Rect worldClipRect() const;
    // The centre of the visible area in world units.
    Vector2 worldCenter() const { return worldClipRect().center(); }

    // Order of sorting layers, lowest first. Unknown names sort with the first entry.
    static void SetSortingLayers(std::vector<std::string> names);
    static int SortingLayerIndex(std::string_view name);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine::ui
