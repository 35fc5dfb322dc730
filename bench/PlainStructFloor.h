#pragma once
// The floor beside the draw-list figures: one pass over 5,000 plain structs (a position, a size,
// a colour and a depth each, in one array) writing each one's four corners, bounds and key into
// a kept array, with no tree, no components and no strings. Included once per benchmark program,
// which registers it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiRect.h"

namespace {

struct FloorPlainWidget {
    engine::Vector3 position;
    engine::Vector2 size;
    engine::Color color;
    int depth = 0;
};

struct FloorPlainItem {
    std::array<engine::Vector3, 4> corners;
    engine::ui::Rect worldRect;
    engine::Color color;
    engine::ui::DrawKey key;
};

void BM_FloorPlainStructPass(benchmark::State& state) {
    constexpr int kCount = 5000;
    std::vector<FloorPlainWidget> widgets(kCount);
    for (int i = 0; i < kCount; ++i)
        widgets[static_cast<size_t>(i)] = {
            {static_cast<float>(i % 10) * 60.0f, static_cast<float>(i / 10) * -60.0f, 0.0f},
            {56.0f, 56.0f},
            engine::Color::White(),
            i % 7};
    std::vector<FloorPlainItem> items(kCount);
    for (auto _ : state) {
        for (size_t i = 0; i < widgets.size(); ++i) {
            const FloorPlainWidget& w = widgets[i];
            FloorPlainItem& item = items[i];
            const float hx = w.size.x * 0.5f;
            const float hy = w.size.y * 0.5f;
            const engine::Vector3 p = w.position;
            item.corners = {
                engine::Vector3{p.x - hx, p.y - hy, p.z}, engine::Vector3{p.x - hx, p.y + hy, p.z},
                engine::Vector3{p.x + hx, p.y + hy, p.z}, engine::Vector3{p.x + hx, p.y - hy, p.z}};
            item.worldRect = {item.corners[0].x, item.corners[0].y, item.corners[2].x, item.corners[2].y};
            item.color = w.color;
            item.key.widgetDepth = w.depth;
            item.key.hierarchyIndex = static_cast<int64_t>(i);
        }
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
    state.counters["widgets"] = kCount;
}
BENCHMARK(BM_FloorPlainStructPass)->Unit(benchmark::kMicrosecond);

}  // namespace
