#pragma once
// The draw-list collector's parts, shared by DrawList and KeptDrawList (not for other callers).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tile.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/Widget.h"

namespace engine::ui::collect {

// Alpha at or below this counts as fully transparent.
constexpr float kInvisibleAlpha = 0.001f;

// Whether a rotation is none at all.
inline bool Unturned(const Quaternion& q) {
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

inline AsWidget WidgetOf(Component* c) {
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
inline void PlaceInDrawOrder(CollectBuffers& b) {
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

// Whether two values hold the same bits (floats compared bit for bit), without a call.
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (sizeof(T) % 4 == 0) {
        uint32_t x[sizeof(T) / 4];
        uint32_t y[sizeof(T) / 4];
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        uint32_t d = 0;
        for (size_t i = 0; i < sizeof(T) / 4; ++i)
            d |= x[i] ^ y[i];
        return d == 0;
    } else {
        unsigned char x[sizeof(T)];
        unsigned char y[sizeof(T)];
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        unsigned d = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            d |= static_cast<unsigned>(x[i] ^ y[i]);
        return d == 0;
    }
}

// Whether two runs of characters are equal; short ones without a call.
inline bool SameChars(const char* a, const char* b, size_t n) {
    if (n > 24) return std::memcmp(a, b, n) == 0;
    unsigned d = 0;
    for (size_t i = 0; i < n; ++i)
        d |= static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
    return d == 0;
}

// How the fields of an item are put: written (a collect) or compared with what is there (a kept
// list's check, which must see exactly what a collect would write).
struct WriteField {
    template <class T, class V>
    void operator()(T& field, const V& value) const {
        if constexpr (std::is_same_v<V, std::string_view>) {
            if (value.empty())
                field.clear();
            else
                field.assign(value.data(), value.size());
        } else {
            field = value;
        }
    }
};
struct CompareField {
    bool differs = false;
    template <class T, class V>
    void operator()(const T& field, const V& value) {
        if constexpr (std::is_same_v<T, V> && std::is_trivially_copyable_v<T>)
            differs |= !SameBits(field, value);
        else
            differs |= !(field == value);
    }
};

inline DrawKey KeyOf(const Found& f, const PanelInfo& info) {
    return {info.sortingLayer, info.sortingOrder, info.depth, f.widget->depth, f.index};
}

// Puts every field of a list item from one found widget but its widget handle (so a written item
// carries nothing over from what it held). Every value comes from here, for both ways of putting.
template <class Put>
void PutItem(DrawItem& item, const Found& f, const PanelInfo& info, bool withPaths, Put& put) {
    Widget* w = f.widget;
    constexpr std::string_view none;
    if (withPaths)
        put(item.path, f.object->Path());
    else
        put(item.path, none);
    put(item.kind, std::string_view(w->kind()));
    put(item.key, KeyOf(f, info));
    put(item.corners, f.corners);
    put(item.worldRect, f.worldRect);
    Color color = w->color();
    color.a = f.alpha;
    put(item.color, color);
    put(item.clipped, info.clipped);
    put(item.clipRect, info.clip);
    float fillAmount = 1.0f;
    bool radial = false;
    bool invert = false;
    int fontSize = 0;
    bool outline = false;
    Color outlineColor{};
    switch (f.kind) {
        case WidgetKind::Sprite: {
            auto* s = static_cast<Sprite*>(w);
            put(item.atlas, s->atlas);
            put(item.sprite, s->spriteName);
            fillAmount = s->type == Sprite::Type::Filled ? s->fillAmount() : 1.0f;
            radial = s->type == Sprite::Type::Filled && s->fillDirection == Sprite::FillDirection::Radial360;
            invert = s->invert;
            put(item.texture, none);
            put(item.text, none);
            put(item.font, none);
            break;
        }
        case WidgetKind::Label: {
            auto* l = static_cast<Label*>(w);
            put(item.atlas, none);
            put(item.sprite, none);
            put(item.texture, none);
            put(item.text, l->processedText());
            put(item.font, l->font);
            fontSize = l->finalFontSize();
            outline = l->outline;
            outlineColor = l->outlineColor;
            outlineColor.a *= f.alpha;
            break;
        }
        case WidgetKind::Texture:
            put(item.atlas, none);
            put(item.sprite, none);
            put(item.texture, static_cast<Texture*>(w)->textureName);
            put(item.text, none);
            put(item.font, none);
            break;
        case WidgetKind::Tile: {
            auto* tile = static_cast<Tile*>(w);
            put(item.atlas, none);
            put(item.sprite, tile->artName);
            put(item.texture, none);
            put(item.text, tile->mark);
            put(item.font, none);
            break;
        }
        case WidgetKind::None:
        case WidgetKind::Other:
            put(item.atlas, none);
            put(item.sprite, none);
            put(item.texture, none);
            put(item.text, none);
            put(item.font, none);
            break;
    }
    put(item.fillAmount, fillAmount);
    put(item.radial, radial);
    put(item.invert, invert);
    put(item.fontSize, fontSize);
    put(item.outline, outline);
    put(item.outlineColor, outlineColor);
}

// Writes one found widget over a list item (every field, so a kept item carries nothing over).
inline void FillItem(DrawItem& item, const Found& f, const PanelInfo& info, bool withPaths) {
    if (item.widget.get() != f.widget) item.widget = f.widget;
    WriteField write;
    PutItem(item, f, info, withPaths, write);
}

// Whether a list item is what FillItem would write for this widget.
inline bool ItemMatches(DrawItem& item, const Found& f, const PanelInfo& info) {
    if (item.widget.get() != f.widget) return false;
    CompareField compare;
    PutItem(item, f, info, false, compare);
    return !compare.differs;
}

// The working lists of this thread's collects; a collect started from inside another (a
// widget's drawable() collecting, say) takes lists of its own.
inline CollectBuffers& ThreadBuffers() {
    thread_local CollectBuffers buffers;
    return buffers;
}

// Puts the found widgets in draw order and writes them over `out`; `placeOf`, when given, learns
// each found widget's place in the list.
inline void FillInDrawOrder(CollectBuffers& b, std::vector<DrawItem>& out, bool withPaths,
                            std::vector<uint32_t>* placeOf) {
    PlaceInDrawOrder(b);
    out.resize(b.found.size());
    if (placeOf) placeOf->resize(b.found.size());
    for (size_t i = 0; i < b.order.size(); ++i) {
        const Found& f = b.found[b.order[i]];
        FillItem(out[i], f, b.panels[f.panel], withPaths);
        if (placeOf) (*placeOf)[b.order[i]] = static_cast<uint32_t>(i);
    }
}

// Takes this thread's working lists, or lists of its own when a collect is already using them.
class BuffersInUse {
public:
    BuffersInUse() : b_(ThreadBuffers().busy ? own_ : ThreadBuffers()) { b_.busy = true; }
    ~BuffersInUse() { b_.busy = false; }
    BuffersInUse(const BuffersInUse&) = delete;
    BuffersInUse& operator=(const BuffersInUse&) = delete;
    CollectBuffers& operator*() { return b_; }

private:
    CollectBuffers own_;
    CollectBuffers& b_;
};

// The two walks of a collect: over a world's scenes, and under one object.
inline auto WalkWorld(World& world) {
    return [&world](auto& visit) {
        int64_t index = 0;
        for (Scene* scene : {&world.persistentScene(), &world.activeScene()})
            for (const auto& root : scene->roots())
                WalkUiTree(root.get(), nullptr, NodeTransform::Of(root.get()), index, visit, PlaceUnturned{});
    };
}

inline auto WalkUnder(const GameObject* root) {
    return [root](auto& visit) {
        int64_t index = 0;
        auto* start = const_cast<GameObject*>(root);
        WalkUiTree(start, root->parent() ? Panel::Find(root->parent()) : nullptr, NodeTransform::Of(start),
                   index, visit, PlaceUnturned{});
    };
}

}  // namespace engine::ui::collect
