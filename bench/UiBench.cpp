// Touch hit testing and a full layout pass over a large widget tree, beside the floor of one pass
// over as many plain structs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PlainStructFloor.h"
#include "engine/scene/World.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/KeptDrawList.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "engine/ui/UIRoot.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kWidgets = 5000;

// 50 panels in 10 nested groups of 5; each panel holds a grid or a table of 100 items, each item
// a sprite with a collider (and a label on every fourth); eight anchors on the root.
struct UiTree {
    std::unique_ptr<World> world = std::make_unique<World>();
    GameObject* root = nullptr;
    std::vector<Grid*> grids;
    std::vector<Table*> tables;
    std::vector<Anchor*> anchors;
    int widgets = 0;

    UiTree() {
        root = GameObject::Create("UIRoot");
        root->AddComponent<UIRoot>();
        root->AddComponent<Panel>();
        for (int side = 0; side < 8; ++side) {
            auto* a = GameObject::Create("anchor" + std::to_string(side), root)->AddComponent<Anchor>();
            a->side = static_cast<Anchor::Side>(side);
            anchors.push_back(a);
        }
        int panelIndex = 0;
        for (int group = 0; group < 10; ++group) {
            GameObject* parent = root;
            for (int level = 0; level < 5; ++level, ++panelIndex) {
                auto* go = GameObject::Create("panel" + std::to_string(panelIndex), parent);
                auto* panel = go->AddComponent<Panel>();
                panel->depth = panelIndex;
                panel->sortingOrder = group;
                auto* list = GameObject::Create("list", go);
                list->SetLocalPosition({-300.0f, 500.0f, 0.0f});
                const bool grid = panelIndex % 2 == 0;
                if (grid) {
                    auto* g = list->AddComponent<Grid>();
                    g->cellWidth = 60;
                    g->cellHeight = 60;
                    g->maxPerLine = 10;
                    grids.push_back(g);
                } else {
                    auto* t = list->AddComponent<Table>();
                    t->columns = 10;
                    t->padding = {2, 2};
                    tables.push_back(t);
                }
                for (int i = 0; i < kWidgets / 50; ++i) {
                    auto* item = GameObject::Create("item" + std::to_string(i), list);
                    auto* s = item->AddComponent<Sprite>();
                    s->SetDimensions(56, 56);
                    s->depth = i % 7;
                    s->spriteName = "icon";
                    item->AddComponent<BoxCollider>();
                    ++widgets;
                    if (i % 4 == 0) {
                        auto* l = GameObject::Create("label", item)->AddComponent<Label>();
                        l->SetText("x" + std::to_string(i));
                        l->SetDimensions(50, 20);
                    }
                }
                parent = go;
            }
        }
        world->Step();  // Start: first layout
    }
};

void BM_HitTest(benchmark::State& state) {
    UiTree tree;
    const Vector2 point = UIRoot::UiToScreen({-30.0f, 470.0f});
    for (auto _ : state)
        benchmark::DoNotOptimize(Input::Raycast(point));
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// The layout pass: every grid and table placed again, the anchors, and the draw list collected
// into a list kept from frame to frame. Goal: 1 ms for 5,000 widgets.
void BM_LayoutPass(benchmark::State& state) {
    UiTree tree;
    std::vector<DrawItem> items;
    for (auto _ : state) {
        for (Grid* g : tree.grids)
            g->Reposition();
        for (Table* t : tree.tables)
            t->Reposition();
        for (Anchor* a : tree.anchors)
            a->UpdateAnchor();
        DrawList::Collect(*tree.world, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["widgets"] = tree.widgets;
    state.counters["drawn"] = static_cast<double>(items.size());
}
BENCHMARK(BM_LayoutPass)->Unit(benchmark::kMicrosecond);

// The draw-list part of the layout pass alone, into a kept list.
void BM_DrawListCollect(benchmark::State& state) {
    UiTree tree;
    std::vector<DrawItem> items;
    for (auto _ : state) {
        DrawList::Collect(*tree.world, items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_DrawListCollect)->Unit(benchmark::kMicrosecond);

// The same collect into a fresh list each time (what DrawList::Collect returning a list costs).
void BM_DrawListCollectFresh(benchmark::State& state) {
    UiTree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawList::Collect(*tree.world).size());
    state.counters["widgets"] = tree.widgets;
}
BENCHMARK(BM_DrawListCollectFresh)->Unit(benchmark::kMicrosecond);

// A frame where nothing changed: the kept list's update finds no edit the engine was told of and
// every widget's and panel's copied fields equal to their own. Goal: 0.1 ms for 5,000 widgets.
void BM_UnchangedFrame(benchmark::State& state) {
    UiTree tree;
    KeptDrawList kept;
    kept.Update(*tree.world);
    int unchanged = 0;
    for (auto _ : state) {
        unchanged += kept.Update(*tree.world) == KeptDrawList::Outcome::Unchanged;
        benchmark::DoNotOptimize(kept.items().data());
    }
    state.counters["widgets"] = tree.widgets;
    state.counters["drawn"] = static_cast<double>(kept.items().size());
    state.counters["unchanged_share"] = unchanged / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// A frame where one panel's alpha changed (its widgets and those of the four panels inside it,
// 625 items, are worked out again and written over in place) and one widget's sprite name.
void BM_OnePanelChangedFrame(benchmark::State& state) {
    UiTree tree;
    KeptDrawList kept;
    kept.Update(*tree.world);
    auto* panel = tree.root->Find("panel0")->GetComponent<Panel>();
    auto* sprite = tree.root->Find("panel0/list/item3")->GetComponent<Sprite>();
    size_t rewritten = 0;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        panel->SetAlpha(flip ? 0.5f : 1.0f);
        sprite->spriteName = flip ? "icon2" : "icon";
        kept.Update(*tree.world);
        rewritten = kept.rewritten().size();
        benchmark::DoNotOptimize(kept.items().data());
    }
    state.counters["widgets"] = tree.widgets;
    state.counters["rewritten"] = static_cast<double>(rewritten);
}
BENCHMARK(BM_OnePanelChangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
