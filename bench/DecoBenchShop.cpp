// The decoration shop half of deco_bench: a frame of the decoration map and scene (view 67) while
// the shop list of a layer with 30 entries is dragged and re-centred on row after row, each
// centring previewing its decoration on the plate. The bound is 10 % of the 20 ms frame
// (share_of_frame at most 0.10). Browsing the 30 entries a second time loads nothing: the map and
// the list take their previews from their pools (loaded_second_pass 0).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/ListDragBench.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "deco/DecorationData.h"
#include "deco/DecorationMap.h"
#include "deco/DecorationMapScene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIRoot.h"
#include "fx/SoundManager.h"
#include "net/Packets.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"

// The machine's floor beside this program's bounds.
#include "bench/MachineFloor.h"

namespace {

constexpr int kEntries = 30;
constexpr int kLayer = 2;
// Frames of one drag stroke before the list comes to rest on the next row.
constexpr int kFramesPerRow = 6;

// The decoration map and view 67 over the packaged stage data file, with a catalogue whose layer 2
// holds 30 entries (the sample decorations' pictures over and over), its shop open.
struct DecorationShop {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    DecorationMap* map = nullptr;
    DecorationMapScene* scene = nullptr;
    engine::ui::ScrollView* scroll = nullptr;

    DecorationShop() {
        engine::Log::SetLevel(engine::LogLevel::Off);
        engine::Screen::SetSize(720, 1280);
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        LocalData::Init();
        StageDataManager* stages = StageDataManager::GetInstance();
        bool loaded = false;
        stages->LoadStageDataFromLocal(
            [&](const StageArrData& bytes) { loaded = stages->LoadStageData(bytes); });
        if (!loaded) return;
        if (!ResourceLoaderManager::GetInstance()->tablesBuilt())
            ResourceLoaderManager::LoadPackagedSetting();
        WidenTheLayer();
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<engine::ui::UIRoot>();
        engine::GameObject::Create("Camera", root);
        UIManager* views = UIManager::GetInstance();
        SoundManager::GetInstance();
        Util::MakeScreenSize(static_cast<float>(views->GetFullHeight()), {1.0f, 1.0f, 1.0f});
        world->RunFrames(1);
        ToC_GET_DECO reply;
        reply.equip["g0"] = {"deco_bus_01", "deco_bench_01", "", "", "", "", "", "", ""};
        reply.hold = {"deco_bus_01", "deco_bench_01"};
        LocalData::decorationData->LoadDecoData(&reply);
        LocalData::decorationData->IsTutorial(true);
        map = DecorationMap::BuildTemplate(nullptr)->GetComponent<DecorationMap>();
        UIPnlView::VIEW_OPTIONS options;
        options.isBackDimmedArea = false;
        views->ShowPanel(UI_VIEW::DecorationMapScene, options);
        scene = views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene);
        if (!scene) return;
        map->SetVisible(true);
        map->SetDataSetting();
        world->RunFrames(30);
        scene->SetShopData(kLayer, true, true);
        world->RunFrames(30);
        if (!scene->shopItems().empty())
            if (engine::GameObject* row = scene->shopItems().front()->gameObject())
                scroll = row->GetComponentInParent<engine::ui::ScrollView>();
    }
    ~DecorationShop() {
        world.reset();
        UISetting::Clear();
        ResourceLoaderManager::UnplugHooks();
        LocalData::Reset();
        Util::ResetForTests();
    }

    // The catalogue's layer 2 gets 30 orange entries cycling through the sample's pictures.
    static void WidenTheLayer() {
        static const char* const kPictures[] = {"deco_bus_01",     "deco_bench_01", "deco_fence_white",
                                                "deco_tree_apple", "deco_pond_01",  "deco_bus_02"};
        VariableManager::VariableUpdate update;
        update.decorations.emplace();
        const VariableManager* variables = VariableManager::GetInstance();
        for (const auto& [layer, rows] : variables->GetDecorationShop()) {
            if (layer == kLayer) continue;
            for (const DecorationTableData& row : rows) {
                update.decorations->byLayer[layer].push_back(row);
                if (update.decorations->byId.try_emplace(row.decoId, row).second)
                    update.decorations->idOrder.push_back(row.decoId);
            }
        }
        for (int i = 0; i < kEntries; ++i) {
            DecorationTableData row;
            row.decoId = "bench_" + std::to_string(i);
            row.layer = kLayer;
            row.fileName = kPictures[i % 6];
            row.flipX = i % 2 == 1;
            row.purchaseType = 1;
            row.purchaseCount = 10 + i;
            row.depth = 3;
            row.uiScale = 1.0f;
            update.decorations->byLayer[kLayer].push_back(row);
            update.decorations->byId.emplace(row.decoId, row);
            update.decorations->idOrder.push_back(row.decoId);
        }
        VariableManager::GetInstance()->ApplyVariableData(std::move(update));
    }

    // Skeletal animations in the world now (decorations the map, the plate and the rows made).
    size_t Skeletons() const {
        size_t count = 0;
        for (engine::GameObject* root :
             {map ? map->gameObject() : nullptr, scene ? scene->gameObject() : nullptr})
            if (root) count += root->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true).size();
        return count;
    }

    // One frame of the browse: the list moves one step towards the next row and, every few frames,
    // comes to rest centred on it.
    void Frame(int64_t frame) {
        const int row = static_cast<int>((frame / kFramesPerRow) % kEntries);
        if (frame % kFramesPerRow == kFramesPerRow - 1)
            scene->SetCenteredRow(row);
        else if (scroll)
            scroll->MoveRelative(engine::Vector3(-scene->spacing() / kFramesPerRow, 0.0f, 0.0f));
        world->Step();
    }
};

void BM_DecorationShopRecentringFrame(benchmark::State& state) {
    DecorationShop shop;
    if (!shop.scene || static_cast<int>(shop.scene->entries().size()) != kEntries) {
        state.SkipWithError(("the decoration shop did not open its 30 entries (" +
                             std::to_string(shop.scene ? shop.scene->entries().size() : 0) + ")")
                                .c_str());
        return;
    }
    // Browsing twice: the second pass takes every preview from the pools.
    const size_t before = shop.Skeletons();
    for (int64_t frame = 0; frame < static_cast<int64_t>(kEntries) * kFramesPerRow; ++frame)
        shop.Frame(frame);
    const size_t afterFirst = shop.Skeletons();
    for (int64_t frame = 0; frame < static_cast<int64_t>(kEntries) * kFramesPerRow; ++frame)
        shop.Frame(frame);
    const size_t afterSecond = shop.Skeletons();

    int64_t frame = 0;
    const double start = list_drag_bench::ProcessCpuSeconds();
    for (auto _ : state)
        shop.Frame(frame++);
    const double perFrame =
        (list_drag_bench::ProcessCpuSeconds() - start) / static_cast<double>(std::max<int64_t>(1, frame));
    state.counters["rows"] = static_cast<double>(shop.scene->shopItems().size());
    state.counters["cpu_us_per_frame"] = perFrame * 1e6;
    state.counters["share_of_frame"] = perFrame / 0.02;
    state.counters["within_bound"] = perFrame <= 0.1 * 0.02 ? 1.0 : 0.0;
    state.counters["loaded_first_pass"] = static_cast<double>(afterFirst - std::min(afterFirst, before));
    state.counters["loaded_second_pass"] =
        static_cast<double>(afterSecond - std::min(afterSecond, afterFirst));
}
BENCHMARK(BM_DecorationShopRecentringFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
