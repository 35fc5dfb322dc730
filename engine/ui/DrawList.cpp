/*
 * Builds the ordered list of visible widgets and offers the bare tree walk behind it. The Collect
 * overloads all end in CollectInto, which gathers widgets in walk order into reusable buffers and
 * then writes them over the caller's list in draw order. Walk visits the same objects but hands
 * out no transforms and builds no list.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/scene/World.h"
#include "engine/ui/DrawListCollect.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiWalk.h"

namespace engine::ui {

namespace {

using namespace collect;

template <class WalkAll>
void CollectInto(std::vector<DrawItem>& out, bool withPaths, const DrawList::Visitor* alsoVisit,
                 WalkAll&& walkAll) {
    // Must outlive the visitor and the fill, which both work on these buffers. A collect started
    // from inside a widget call gets its own set, so it cannot clear the outer one.
    BuffersInUse use;
    CollectBuffers& b = *use;
    Collector visit(b, alsoVisit);
    walkAll(visit);
    FillInDrawOrder(b, out, withPaths, nullptr);
}

}  // namespace

bool DrawOrderLess(const DrawKey& a, const DrawKey& b) {
    // Compares field by field, a later one counting only when all before it are equal: in the same
    // layer and order, depth 50 in panel 1 draws before depth 0 in panel 2.
    return std::tie(a.sortingLayer, a.sortingOrder, a.panelDepth, a.widgetDepth, a.hierarchyIndex) <
           std::tie(b.sortingLayer, b.sortingOrder, b.panelDepth, b.widgetDepth, b.hierarchyIndex);
}

DrawKey DrawList::KeyFor(const Panel* panel, int widgetDepth, int64_t hierarchyIndex) {
    DrawKey key;
    // Without a panel the first three keys keep their zeros, so such widgets sort as if in a panel
    // of depth 0.
    if (panel) {
        key.sortingLayer = Panel::SortingLayerIndex(panel->sortingLayerName);
        key.sortingOrder = panel->sortingOrder;
        key.panelDepth = panel->depth;
    }
    key.widgetDepth = widgetDepth;
    key.hierarchyIndex = hierarchyIndex;
    return key;
}

void DrawList::Walk(World& world, const Visitor& visit) {
    auto adapter = [&visit](GameObject* o, Panel* p, int64_t i, const NodeTransform&) { visit(o, p, i); };
    // One counter serves both scenes, so on otherwise equal keys the persistent scene's widgets
    // draw first, beneath those of the active scene.
    int64_t index = 0;
    for (Scene* scene : {&world.persistentScene(), &world.activeScene()})
        for (const auto& root : scene->roots())
            WalkUiTree(root.get(), nullptr, NodeTransform::Of(root.get()), index, adapter);
}

void DrawList::Walk(const GameObject* root, const Visitor& visit) {
    if (!root) return;
    auto adapter = [&visit](GameObject* o, Panel* p, int64_t i, const NodeTransform&) { visit(o, p, i); };
    int64_t index = 0;
    // Starts with the panel above the root, so objects under it get the same panel as in a walk of
    // the whole world.
    Panel* panel = root->parent() ? Panel::Find(root->parent()) : nullptr;
    auto* start = const_cast<GameObject*>(root);
    WalkUiTree(start, panel, NodeTransform::Of(start), index, adapter);
}

// Stability matters for widgets on one object: they share a hierarchy index, so with equal depths
// their keys are equal and their present order decides.
void DrawList::Sort(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return DrawOrderLess(a.key, b.key); });
}

namespace {

// A null alsoVisit means no extra visitor.
void CollectWorld(World& world, std::vector<DrawItem>& out, bool withPaths,
                  const DrawList::Visitor* alsoVisit) {
    CollectInto(out, withPaths, alsoVisit, WalkWorld(world));
}

void CollectUnder(const GameObject* root, std::vector<DrawItem>& out, bool withPaths,
                  const DrawList::Visitor* alsoVisit) {
    if (!root) {
        // Emptied so that a list kept between frames does not go on showing the items of a root
        // that is gone.
        out.clear();
        return;
    }
    CollectInto(out, withPaths, alsoVisit, WalkUnder(root));
}

}  // namespace

void DrawList::Collect(World& world, std::vector<DrawItem>& out, bool withPaths) {
    CollectWorld(world, out, withPaths, nullptr);
}

void DrawList::Collect(const GameObject* root, std::vector<DrawItem>& out, bool withPaths) {
    CollectUnder(root, out, withPaths, nullptr);
}

void DrawList::Collect(World& world, std::vector<DrawItem>& out, bool withPaths, const Visitor& alsoVisit) {
    // Passing the address is enough, as the walk ends before this call returns.
    CollectWorld(world, out, withPaths, &alsoVisit);
}

void DrawList::Collect(const GameObject* root, std::vector<DrawItem>& out, bool withPaths,
                       const Visitor& alsoVisit) {
    CollectUnder(root, out, withPaths, &alsoVisit);
}

std::vector<DrawItem> DrawList::Collect(World& world, bool withPaths) {
    std::vector<DrawItem> out;
    Collect(world, out, withPaths);
    return out;
}

std::vector<DrawItem> DrawList::Collect(const GameObject* root, bool withPaths) {
    std::vector<DrawItem> out;
    Collect(root, out, withPaths);
    return out;
}

}  // namespace engine::ui
