#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {
class World;
}

namespace engine::ui {

class Widget;
class Panel;

// The keys that order widgets on screen, lowest drawn first.
struct DrawKey {
    int sortingLayer = 0;
    int sortingOrder = 0;
    int panelDepth = 0;
    int widgetDepth = 0;
    int64_t hierarchyIndex = 0;  // depth-first position in the tree
};
// The one ordering rule for drawing and for touches: sorting layer, sorting order, panel depth,
// widget depth, hierarchy order.
bool DrawOrderLess(const DrawKey& a, const DrawKey& b);

// One visible widget, as the window backend draws it.
struct DrawItem {
    Ref<Widget> widget;
    std::string path;  // filled when collected with paths
    std::string kind;  // "Sprite", "Label", "Texture"
    DrawKey key;
    std::array<Vector3, 4> corners;  // world: bottom-left, top-left, top-right, bottom-right
    Rect worldRect;
    Color color;  // final colour, alpha including the panels'
    bool clipped = false;
    Rect clipRect;  // world clip region when clipped
    std::string atlas;
    std::string sprite;
    float fillAmount = 1.0f;
    // A filled sprite that fills around its centre (a ring): from the top, clockwise unless
    // inverted.
    bool radial = false;
    bool invert = false;
    std::string texture;
    std::string text;  // the label's shown text
    std::string font;
    int fontSize = 0;
    bool outline = false;
    Color outlineColor;
};

// Collects what is on screen: active, enabled, drawable widgets with a final alpha above 0 that
// are not wholly outside their clip region, in draw order.
class DrawList {
public:
    // Over the persistent and the active scene of a world.
    static std::vector<DrawItem> Collect(World& world, bool withPaths = false);
    // Under one object (included).
    static std::vector<DrawItem> Collect(const GameObject* root, bool withPaths = false);
    // The same into a list kept by the caller: its items are written over in place, so a list
    // kept from frame to frame allocates nothing once its strings have grown.
    static void Collect(World& world, std::vector<DrawItem>& out, bool withPaths = false);
    static void Collect(const GameObject* root, std::vector<DrawItem>& out, bool withPaths = false);
    static void Sort(std::vector<DrawItem>& items);

    // Walks the active objects depth first (the hierarchy order of DrawKey), persistent scene
    // first, giving each object its nearest panel (or null) and its hierarchy index.
    using Visitor = std::function<void(GameObject* object, Panel* panel, int64_t hierarchyIndex)>;
    static void Walk(World& world, const Visitor& visit);
    static void Walk(const GameObject* root, const Visitor& visit);
    // A collect into a kept list that also gives every object of its walk to `alsoVisit` (as
    // Walk does), so that a caller needing both walks the tree once.
    static void Collect(World& world, std::vector<DrawItem>& out, bool withPaths, const Visitor& alsoVisit);
    static void Collect(const GameObject* root, std::vector<DrawItem>& out, bool withPaths,
                        const Visitor& alsoVisit);
    // The ordering key of a depth under a panel (null: layer, order and depth 0).
    static DrawKey KeyFor(const Panel* panel, int widgetDepth, int64_t hierarchyIndex);
};

}  // namespace engine::ui
