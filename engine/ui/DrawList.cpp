#include "engine/ui/DrawList.h"

#include <algorithm>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tile.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// Alpha at or below this counts as fully transparent.
constexpr float kInvisibleAlpha = 0.001f;

// Whether a rotation is none at all.
bool Unturned(const Quaternion& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

// What every widget of a panel shares, worked out once per panel and collect.
struct PanelInfo {
    const Panel* panel = nullptr;
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;
    // The order groups of the panel's widget depths met so far (depth, group).
    std::vector<std::pair<int, uint32_t>> groups;
};

enum class WidgetKind : uint8_t { None, Other, Sprite, Label, Texture, Tile };

// A component as a widget, and which kind: dynamic casts remembered per concrete type (one table
// probe once a type has been seen; see ComponentCast).
struct AsWidget {
    Widget* widget = nullptr;
    WidgetKind kind = WidgetKind::None;
};

AsWidget WidgetOf(Component* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        WidgetKind kind = WidgetKind::None;
    };
    constexpr size_t kSlots = 64;
    thread_local Entry cache[kSlots];
    const std::type_info* type = &typeid(*c);
    Entry& entry = cache[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
    if (entry.type != type) {
        auto* w = dynamic_cast<Widget*>(c);
        entry.type = type;
        entry.offset = w ? reinterpret_cast<char*>(w) - reinterpret_cast<char*>(c) : 0;
        entry.kind = !w                          ? WidgetKind::None
                     : dynamic_cast<Sprite*>(w)  ? WidgetKind::Sprite
                     : dynamic_cast<Label*>(w)   ? WidgetKind::Label
                     : dynamic_cast<Texture*>(w) ? WidgetKind::Texture
                     : dynamic_cast<Tile*>(w)    ? WidgetKind::Tile
                                                 : WidgetKind::Other;
    }
    if (entry.kind == WidgetKind::None) return {};
    return {reinterpret_cast<Widget*>(reinterpret_cast<char*>(c) + entry.offset), entry.kind};
}

// A widget found on the walk, before the list is put in draw order.
struct Found {
    Widget* widget = nullptr;
    GameObject* object = nullptr;
    WidgetKind kind = WidgetKind::Other;
    uint32_t panel = 0;
    uint32_t group = 0;
    int64_t index = 0;
    float alpha = 1.0f;
    std::array<Vector3, 4> corners;
    Rect worldRect;
};

// Widgets that share the first four draw keys (sorting layer, sorting order, panel depth,
// widget depth) form an order group; within one, the walk's order is the draw order.
struct OrderGroup {
    int sortingLayer = 0;
    int sortingOrder = 0;
    int panelDepth = 0;
    int widgetDepth = 0;
    uint32_t rank = 0;
};

// The collector's working lists, kept from one collect to the next so that a collect allocates
// nothing once they have grown.
struct CollectBuffers {
    std::vector<PanelInfo> panels;
    std::unordered_map<const Panel*, uint32_t> panelIndex;
    std::vector<Found> found;
    std::vector<OrderGroup> groups;
    std::vector<uint32_t> groupOrder;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> order;
    bool busy = false;
};

class Collector {
public:
    Collector(CollectBuffers& b, const DrawList::Visitor* alsoVisit) : b_(b), alsoVisit_(alsoVisit) {
        b_.panels.clear();
        b_.panelIndex.clear();
        b_.found.clear();
        b_.groups.clear();
    }

    void operator()(GameObject* object, Panel* panel, int64_t index, const NodeTransform& transform) {
        if (alsoVisit_) (*alsoVisit_)(object, panel, index);
        const bool turned = !Unturned(transform.rotation);
        for (const auto& c : object->components()) {
            const AsWidget as = WidgetOf(c.get());
            Widget* w = as.widget;
            if (!w || !w->enabled() || !w->drawable()) continue;
            const uint32_t infoIndex = Info(panel);
            const PanelInfo& info = b_.panels[infoIndex];
            const float alpha = w->alpha() * info.alpha;
            if (alpha <= kInvisibleAlpha) continue;
            Found& f = b_.found.emplace_back();
            f.corners = w->localCorners();
            if (turned) {
                for (auto& corner : f.corners)
                    corner = transform.TransformPoint(corner);
            } else {
                // Unturned: the same values as through the rotation, with fewer steps.
                for (auto& corner : f.corners)
                    corner = transform.position + Vector3::Scale(transform.scale, corner);
            }
            f.worldRect = Rect{f.corners[0].x, f.corners[0].y, f.corners[0].x, f.corners[0].y};
            for (const auto& p : f.corners)
                f.worldRect.Encapsulate(p.xy());
            if (info.clipped && !f.worldRect.Overlaps(info.clip)) {
                b_.found.pop_back();
                continue;
            }
            f.widget = w;
            f.object = object;
            f.kind = as.kind;
            f.panel = infoIndex;
            f.group = Group(infoIndex, w->depth);
            f.index = index;
            f.alpha = alpha;
        }
    }

private:
    uint32_t Info(const Panel* panel) {
        if (hasLast_ && panel == lastPanel_) return last_;
        auto [it, added] = b_.panelIndex.emplace(panel, static_cast<uint32_t>(b_.panels.size()));
        if (added) {
            PanelInfo& info = b_.panels.emplace_back();
            info.panel = panel;
            if (panel) {
                info.alpha = panel->finalAlpha();
                for (const Panel* p = panel; p; p = p->parentPanel())
                    if (p->hasClipping()) {
                        info.clipped = true;
                        info.clip = panel->worldClipRect();
                        break;
                    }
                const DrawKey key = DrawList::KeyFor(panel, 0, 0);
                info.sortingLayer = key.sortingLayer;
                info.sortingOrder = key.sortingOrder;
                info.depth = key.panelDepth;
            }
        }
        lastPanel_ = panel;
        hasLast_ = true;
        last_ = it->second;
        return last_;
    }

    uint32_t Group(uint32_t infoIndex, int widgetDepth) {
        PanelInfo& info = b_.panels[infoIndex];
        for (const auto& [depth, group] : info.groups)
            if (depth == widgetDepth) return group;
        const auto group = static_cast<uint32_t>(b_.groups.size());
        b_.groups.push_back({info.sortingLayer, info.sortingOrder, info.depth, widgetDepth, 0});
        info.groups.emplace_back(widgetDepth, group);
        return group;
    }

    CollectBuffers& b_;
    const DrawList::Visitor* alsoVisit_;
    const Panel* lastPanel_ = nullptr;
    bool hasLast_ = false;
    uint32_t last_ = 0;
};

// The collect's rule for a child's transform: an unturned child of an unturned parent (the rule
// in a UI) is placed with a few plain steps, the same values as through the rotations but for the
// sign of a zero.
struct PlaceUnturned {
    NodeTransform operator()(const NodeTransform& parent, const GameObject* child) const {
        if (!Unturned(parent.rotation) || !Unturned(child->localRotation())) return parent.Child(child);
        return {parent.position + Vector3::Scale(parent.scale, child->localPosition()),
                Quaternion::Identity(), Vector3::Scale(parent.scale, child->localScale())};
    }
};

// Puts the found widgets in draw order (b.order: indexes into b.found): the groups are sorted
// by their keys, equal keys sharing a rank, and each widget is placed after the ones of lower
// ranks in the walk's order (a counting sort, stable like the rule's hierarchy order).
void PlaceInDrawOrder(CollectBuffers& b) {
    auto& groups = b.groups;
    b.groupOrder.resize(groups.size());
    for (uint32_t i = 0; i < groups.size(); ++i)
        b.groupOrder[i] = i;
    auto tuple = [&](uint32_t g) {
        const OrderGroup& o = groups[g];
        return std::tie(o.sortingLayer, o.sortingOrder, o.panelDepth, o.widgetDepth);
    };
    std::sort(b.groupOrder.begin(), b.groupOrder.end(),
              [&](uint32_t x, uint32_t y) { return tuple(x) < tuple(y); });
    // Counts per rank, then each rank's first place.
    std::vector<uint32_t>& starts = b.starts;
    starts.assign(groups.size() + 1, 0);
    uint32_t rank = 0;
    for (size_t i = 0; i < b.groupOrder.size(); ++i) {
        if (i > 0 && tuple(b.groupOrder[i]) != tuple(b.groupOrder[i - 1])) ++rank;
        groups[b.groupOrder[i]].rank = rank;
    }
    for (const Found& f : b.found)
        ++starts[groups[f.group].rank + 1];
    for (size_t r = 1; r < starts.size(); ++r)
        starts[r] += starts[r - 1];
    // starts[rank] is now the next place of that rank (groups of equal keys share it).
    b.order.assign(b.found.size(), 0);
    for (uint32_t i = 0; i < b.found.size(); ++i)
        b.order[starts[groups[b.found[i].group].rank]++] = i;
}

// Writes one found widget over a list item (every field, so a kept item carries nothing over).
void FillItem(DrawItem& item, const Found& f, const PanelInfo& info, bool withPaths) {
    Widget* w = f.widget;
    if (item.widget.get() != w) item.widget = w;
    if (withPaths)
        item.path = f.object->Path();
    else
        item.path.clear();
    item.kind = w->kind();
    item.key = {info.sortingLayer, info.sortingOrder, info.depth, w->depth, f.index};
    item.corners = f.corners;
    item.worldRect = f.worldRect;
    item.color = w->color();
    item.color.a = f.alpha;
    item.clipped = info.clipped;
    item.clipRect = info.clip;
    item.fillAmount = 1.0f;
    item.radial = false;
    item.invert = false;
    item.fontSize = 0;
    item.outline = false;
    item.outlineColor = Color{};
    switch (f.kind) {
        case WidgetKind::Sprite: {
            auto* s = static_cast<Sprite*>(w);
            item.atlas = s->atlas;
            item.sprite = s->spriteName;
            item.fillAmount = s->type == Sprite::Type::Filled ? s->fillAmount() : 1.0f;
            item.radial =
                s->type == Sprite::Type::Filled && s->fillDirection == Sprite::FillDirection::Radial360;
            item.invert = s->invert;
            item.texture.clear();
            item.text.clear();
            item.font.clear();
            break;
        }
        case WidgetKind::Label: {
            auto* l = static_cast<Label*>(w);
            item.atlas.clear();
            item.sprite.clear();
            item.texture.clear();
            item.text = l->processedText();
            item.font = l->font;
            item.fontSize = l->finalFontSize();
            item.outline = l->outline;
            item.outlineColor = l->outlineColor;
            item.outlineColor.a *= f.alpha;
            break;
        }
        case WidgetKind::Texture:
            item.atlas.clear();
            item.sprite.clear();
            item.texture = static_cast<Texture*>(w)->textureName;
            item.text.clear();
            item.font.clear();
            break;
        case WidgetKind::Tile: {
            auto* tile = static_cast<Tile*>(w);
            item.atlas.clear();
            item.sprite = tile->artName;
            item.texture.clear();
            item.text = tile->mark;
            item.font.clear();
            break;
        }
        case WidgetKind::None:
        case WidgetKind::Other:
            item.atlas.clear();
            item.sprite.clear();
            item.texture.clear();
            item.text.clear();
            item.font.clear();
            break;
    }
}

// The working lists of this thread's collects; a collect started from inside another (a
// widget's drawable() collecting, say) takes lists of its own.
CollectBuffers& ThreadBuffers() {
    thread_local CollectBuffers buffers;
    return buffers;
}

template <class WalkAll>
void CollectInto(std::vector<DrawItem>& out, bool withPaths, const DrawList::Visitor* alsoVisit,
                 WalkAll&& walkAll) {
    CollectBuffers& shared = ThreadBuffers();
    CollectBuffers own;
    CollectBuffers& b = shared.busy ? own : shared;
    b.busy = true;
    Collector visit(b, alsoVisit);
    walkAll(visit);
    PlaceInDrawOrder(b);
    out.resize(b.found.size());
    for (size_t i = 0; i < b.order.size(); ++i) {
        const Found& f = b.found[b.order[i]];
        FillItem(out[i], f, b.panels[f.panel], withPaths);
    }
    b.busy = false;
}

}  // namespace

bool DrawOrderLess(const DrawKey& a, const DrawKey& b) {
    return std::tie(a.sortingLayer, a.sortingOrder, a.panelDepth, a.widgetDepth, a.hierarchyIndex) <
           std::tie(b.sortingLayer, b.sortingOrder, b.panelDepth, b.widgetDepth, b.hierarchyIndex);
}

DrawKey DrawList::KeyFor(const Panel* panel, int widgetDepth, int64_t hierarchyIndex) {
    DrawKey key;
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
    int64_t index = 0;
    for (Scene* scene : {&world.persistentScene(), &world.activeScene()})
        for (const auto& root : scene->roots())
            WalkUiTree(root.get(), nullptr, NodeTransform::Of(root.get()), index, adapter);
}

void DrawList::Walk(const GameObject* root, const Visitor& visit) {
    if (!root) return;
    auto adapter = [&visit](GameObject* o, Panel* p, int64_t i, const NodeTransform&) { visit(o, p, i); };
    int64_t index = 0;
    Panel* panel = root->parent() ? Panel::Find(root->parent()) : nullptr;
    auto* start = const_cast<GameObject*>(root);
    WalkUiTree(start, panel, NodeTransform::Of(start), index, adapter);
}

void DrawList::Sort(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return DrawOrderLess(a.key, b.key); });
}

namespace {

void CollectWorld(World& world, std::vector<DrawItem>& out, bool withPaths,
                  const DrawList::Visitor* alsoVisit) {
    CollectInto(out, withPaths, alsoVisit, [&world](Collector& visit) {
        int64_t index = 0;
        for (Scene* scene : {&world.persistentScene(), &world.activeScene()})
            for (const auto& root : scene->roots())
                WalkUiTree(root.get(), nullptr, NodeTransform::Of(root.get()), index, visit, PlaceUnturned{});
    });
}

void CollectUnder(const GameObject* root, std::vector<DrawItem>& out, bool withPaths,
                  const DrawList::Visitor* alsoVisit) {
    if (!root) {
        out.clear();
        return;
    }
    CollectInto(out, withPaths, alsoVisit, [root](Collector& visit) {
        int64_t index = 0;
        auto* start = const_cast<GameObject*>(root);
        WalkUiTree(start, root->parent() ? Panel::Find(root->parent()) : nullptr, NodeTransform::Of(start),
                   index, visit, PlaceUnturned{});
    });
}

}  // namespace

void DrawList::Collect(World& world, std::vector<DrawItem>& out, bool withPaths) {
    CollectWorld(world, out, withPaths, nullptr);
}

void DrawList::Collect(const GameObject* root, std::vector<DrawItem>& out, bool withPaths) {
    CollectUnder(root, out, withPaths, nullptr);
}

void DrawList::Collect(World& world, std::vector<DrawItem>& out, bool withPaths, const Visitor& alsoVisit) {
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
