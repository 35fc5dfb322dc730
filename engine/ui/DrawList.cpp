#include "engine/ui/DrawList.h"

#include <algorithm>
#include <tuple>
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

// What every widget of a panel shares, worked out once per panel and collect.
struct PanelInfo {
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip;
};

class Collector {
public:
    Collector(bool withPaths, std::vector<DrawItem>& out) : withPaths_(withPaths), out_(out) {}

    void operator()(GameObject* object, Panel* panel, int64_t index, const NodeTransform& transform) {
        for (const auto& c : object->components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w || !w->enabled() || !w->drawable()) continue;
            const PanelInfo& info = Info(panel);
            const float alpha = w->alpha() * info.alpha;
            if (alpha <= kInvisibleAlpha) continue;
            DrawItem item;
            item.corners = w->localCorners();
            for (auto& corner : item.corners)
                corner = transform.TransformPoint(corner);
            item.worldRect = Rect{item.corners[0].x, item.corners[0].y, item.corners[0].x, item.corners[0].y};
            for (const auto& p : item.corners)
                item.worldRect.Encapsulate(p.xy());
            if (info.clipped && !item.worldRect.Overlaps(info.clip)) continue;
            item.widget = w;
            if (withPaths_) item.path = object->Path();
            item.kind = w->kind();
            item.key = DrawList::KeyFor(panel, w->depth, index);
            item.color = w->color();
            item.color.a = alpha;
            item.clipped = info.clipped;
            item.clipRect = info.clip;
            if (auto* s = dynamic_cast<Sprite*>(w)) {
                item.atlas = s->atlas;
                item.sprite = s->spriteName;
                item.fillAmount = s->type == Sprite::Type::Filled ? s->fillAmount() : 1.0f;
                item.radial =
                    s->type == Sprite::Type::Filled && s->fillDirection == Sprite::FillDirection::Radial360;
                item.invert = s->invert;
            } else if (auto* l = dynamic_cast<Label*>(w)) {
                item.text = l->processedText();
                item.font = l->font;
                item.fontSize = l->finalFontSize();
                item.outline = l->outline;
                item.outlineColor = l->outlineColor;
                item.outlineColor.a *= alpha;
            } else if (auto* t = dynamic_cast<Texture*>(w)) {
                item.texture = t->textureName;
            } else if (auto* tile = dynamic_cast<Tile*>(w)) {
                item.text = tile->mark;
                item.sprite = tile->artName;
            }
            out_.push_back(std::move(item));
        }
    }

private:
    const PanelInfo& Info(const Panel* panel) {
        if (panel == lastPanel_ && hasLast_) return last_;
        auto it = infos_.find(panel);
        if (it == infos_.end()) {
            PanelInfo info;
            if (panel) {
                info.alpha = panel->finalAlpha();
                for (const Panel* p = panel; p; p = p->parentPanel())
                    if (p->hasClipping()) {
                        info.clipped = true;
                        info.clip = panel->worldClipRect();
                        break;
                    }
            }
            it = infos_.emplace(panel, info).first;
        }
        lastPanel_ = panel;
        hasLast_ = true;
        last_ = it->second;
        return last_;
    }

    bool withPaths_;
    std::vector<DrawItem>& out_;
    std::unordered_map<const Panel*, PanelInfo> infos_;
    const Panel* lastPanel_ = nullptr;
    bool hasLast_ = false;
    PanelInfo last_;
};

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

std::vector<DrawItem> DrawList::Collect(World& world, bool withPaths) {
    std::vector<DrawItem> out;
    Collector visit(withPaths, out);
    int64_t index = 0;
    for (Scene* scene : {&world.persistentScene(), &world.activeScene()})
        for (const auto& root : scene->roots())
            WalkUiTree(root.get(), nullptr, NodeTransform::Of(root.get()), index, visit);
    Sort(out);
    return out;
}

std::vector<DrawItem> DrawList::Collect(const GameObject* root, bool withPaths) {
    std::vector<DrawItem> out;
    if (!root) return out;
    Collector visit(withPaths, out);
    int64_t index = 0;
    auto* start = const_cast<GameObject*>(root);
    WalkUiTree(start, root->parent() ? Panel::Find(root->parent()) : nullptr, NodeTransform::Of(start), index,
               visit);
    Sort(out);
    return out;
}

}  // namespace engine::ui
