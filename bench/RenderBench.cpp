// One frame of a board scene with 300 widgets: the render list build alone, and the whole draw
// into an off-screen target (SDL's software renderer on a surface, no window); and the render
// list of 5,000 widgets under 50 panels into a kept list (goal: 1 ms, one walk of the tree)
// beside the floor of one pass over 5,000 plain structs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PlainStructFloor.h"
#include "engine/render/KeptRenderList.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderList.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"

using namespace engine;
using namespace engine::ui;

namespace {

constexpr int kBoardSide = 9;
constexpr int kWidgets = 300;

// A 9 x 9 board of tiles, each a sprite with a label, under a board panel, and a HUD panel
// above it with score, moves and goal widgets, 300 widgets in all.
struct BoardScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    int widgets = 0;

    BoardScene() {
        Screen::SetSize(720, 1280);
        auto* root = GameObject::Create("UI Root");
        root->AddComponent<UIRoot>();
        root->AddComponent<Panel>();
        auto* board = GameObject::Create("Board", root);
        board->AddComponent<Panel>()->depth = 1;
        const char* colours[] = {"candy_red", "candy_blue", "candy_green", "candy_yellow", "candy_purple"};
        for (int y = 0; y < kBoardSide; ++y)
            for (int x = 0; x < kBoardSide; ++x) {
                auto* cell = GameObject::Create("cell" + std::to_string(y * kBoardSide + x), board);
                cell->SetLocalPosition(
                    {(static_cast<float>(x) - 4.0f) * 70.0f, (static_cast<float>(y) - 4.0f) * 70.0f, 0.0f});
                auto* tile = cell->AddComponent<Sprite>();
                tile->SetSpriteName(colours[(x + y * 3) % 5]);
                tile->SetDimensions(64, 64);
                tile->SetColor({0.4f + 0.1f * static_cast<float>(x % 5), 0.5f,
                                0.9f - 0.08f * static_cast<float>(y), 1.0f});
                auto* label = GameObject::Create("lbl", cell)->AddComponent<Label>();
                label->SetText(std::to_string(x) + "," + std::to_string(y));
                label->SetFontSize(18);
                label->SetDimensions(60, 24);
                label->depth = 1;
                widgets += 2;
            }
        auto* hud = GameObject::Create("Hud", root);
        hud->AddComponent<Panel>()->depth = 2;
        for (int i = 0; widgets < kWidgets; ++i) {
            auto* item = GameObject::Create("hud" + std::to_string(i), hud);
            item->SetLocalPosition({-320.0f + static_cast<float>(i % 10) * 70.0f,
                                    420.0f + static_cast<float>(i / 10) * 30.0f, 0.0f});
            if (i % 2 == 0) {
                auto* s = item->AddComponent<Sprite>();
                s->SetSpriteName("hud_icon");
                s->SetDimensions(60, 26);
            } else {
                auto* l = item->AddComponent<Label>();
                l->SetText("Score " + std::to_string(i * 10));
                l->SetFontSize(16);
                l->SetDimensions(66, 24);
            }
            ++widgets;
        }
        world->Step();
    }
};

void BM_RenderListBuild(benchmark::State& state) {
    BoardScene scene;
    size_t commands = 0;
    for (auto _ : state) {
        auto list = render::RenderList::Build(*scene.world);
        commands = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["widgets"] = scene.widgets;
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_RenderListBuild)->Unit(benchmark::kMicrosecond);

// The frame time of the board scene drawn at a window scale (1.0 = 720 x 1280 pixels).
void BM_RenderFrameOffscreen(benchmark::State& state) {
    BoardScene scene;
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    render::SdlCanvas::Options options;
    options.scale = scale;
    render::OffscreenTarget target(static_cast<int>(720 * scale), static_cast<int>(1280 * scale), options);
    if (!target.valid()) {
        state.SkipWithError("no off-screen target");
        return;
    }
    for (auto _ : state)
        target.Draw(render::RenderList::Build(*scene.world));
    state.counters["widgets"] = scene.widgets;
    state.counters["glyphTextures"] = static_cast<double>(target.canvas()->glyphCacheSize());
}
BENCHMARK(BM_RenderFrameOffscreen)->Arg(60)->Arg(100)->Unit(benchmark::kMillisecond);

// 50 panels of 100 widgets each, every fourth a label and the rest sprites, 5,000 in all.
struct WideScene {
    static constexpr int kPanels = 50;
    static constexpr int kPerPanel = 100;
    std::unique_ptr<World> world = std::make_unique<World>();
    int widgets = 0;

    WideScene() {
        Screen::SetSize(720, 1280);
        auto* root = GameObject::Create("UI Root");
        root->AddComponent<UIRoot>();
        root->AddComponent<Panel>();
        for (int p = 0; p < kPanels; ++p) {
            auto* panelObject = GameObject::Create("panel" + std::to_string(p), root);
            auto* panel = panelObject->AddComponent<Panel>();
            panel->depth = p;
            panel->sortingOrder = p / 5;
            for (int i = 0; i < kPerPanel; ++i) {
                auto* item = GameObject::Create("item" + std::to_string(i), panelObject);
                item->SetLocalPosition({-300.0f + static_cast<float>(i % 10) * 60.0f,
                                        500.0f - static_cast<float>(i / 10) * 60.0f, 0.0f});
                if (i % 4 == 0) {
                    auto* l = item->AddComponent<Label>();
                    l->SetText("x" + std::to_string(i));
                    l->SetFontSize(16);
                    l->SetDimensions(50, 20);
                    l->depth = 1;
                } else {
                    auto* s = item->AddComponent<Sprite>();
                    s->SetSpriteName("icon");
                    s->SetDimensions(56, 56);
                    s->depth = i % 7;
                }
                ++widgets;
            }
        }
        world->Step();
    }
};

void BM_RenderListBuild5000(benchmark::State& state) {
    WideScene scene;
    std::vector<render::DrawCommand> commands;
    for (auto _ : state) {
        render::RenderList::Build(*scene.world, commands);
        benchmark::DoNotOptimize(commands.data());
    }
    state.counters["widgets"] = scene.widgets;
    state.counters["commands"] = static_cast<double>(commands.size());
}
BENCHMARK(BM_RenderListBuild5000)->Unit(benchmark::kMicrosecond);

// The window's frame where nothing changed: the kept render list of the same 5,000 widgets
// (its kept draw list's pass, then the commands that read the scene beyond their items, the
// labels here, compared).
void BM_KeptRenderListUnchanged5000(benchmark::State& state) {
    WideScene scene;
    render::KeptRenderList kept;
    kept.Update(*scene.world);
    int unchanged = 0;
    for (auto _ : state) {
        kept.Update(*scene.world);
        unchanged += kept.widgets() == ui::KeptDrawList::Outcome::Unchanged;
        benchmark::DoNotOptimize(kept.commands().data());
    }
    state.counters["widgets"] = scene.widgets;
    state.counters["commands"] = static_cast<double>(kept.commands().size());
    state.counters["unchanged_share"] = unchanged / static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeptRenderListUnchanged5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
