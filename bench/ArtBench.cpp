// The game's generated art: the build's art step (every recipe of data/art, patterns expanded over
// the game's names, drawn at full and half size) on 8 threads and on 1 (bound: 60 s on 8 cores);
// the client's CPU from start to its first stage in the window with the art and with placeholders
// (bound: no more than 10 % more with art; textures are loaded when first drawn and kept); and the window
// frame of a stage in its worst cascade (every cell bursting over a full board of specials, the HUD above) on
// SDL's software renderer with the art beside the same frame drawing placeholders (bound: 8 ms). The
// machine's floor runs beside.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/MachineFloor.h"
#include "devtools/ArtNames.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderList.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tile.h"
#include "engine/ui/UIRoot.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/arttool/ArtTool.h"
#include "tools/arttool/Recipes.h"

namespace {

namespace fs = std::filesystem;

const fs::path kArtSource = ART_SOURCE_DIR;
const fs::path kAssets = GAME_ASSETS_DIR;

fs::path Scratch(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("art_bench_" + name);
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

void BM_ArtStep(benchmark::State& state) {
    std::vector<arttool::GameName> names;
    for (const ArtNames::Name& name : ArtNames::All())
        names.push_back({name.name, name.atlas, name.origin, name.of});
    const fs::path out = Scratch("draw");
    size_t pictures = 0;
    for (auto _ : state) {
        arttool::Table table;
        std::string error;
        if (!arttool::LoadTable(kArtSource, table, error) || !arttool::ExpandPatterns(table, names, error) ||
            !arttool::DrawAll(table, out / "hd", out / "sd", static_cast<int>(state.range(0)), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        pictures = table.recipes.size();
    }
    uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file()) bytes += entry.file_size();
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    std::error_code ec;
    fs::remove_all(out, ec);
}
BENCHMARK(BM_ArtStep)->Arg(8)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The packaged assets without the art folder (made once).
fs::path AssetsWithoutArt() {
    static const fs::path folder = [] {
        const fs::path copy = Scratch("assets");
        for (const auto& entry : fs::directory_iterator(kAssets))
            if (entry.path().filename() != "art")
                fs::copy(entry.path(), copy / entry.path().filename(), fs::copy_options::recursive);
        return copy;
    }();
    return folder;
}

// CPU seconds of the children reaped so far (user and system).
double ChildrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The game in its window (the default 0.6 of the screen) on a virtual display, from its start until
// its first stage has started, past its goal notice, with the board idle (every picture of the stage
// loaded and drawn), and the run ends at its picture. The display is one for the whole benchmark, so its own
// work is not counted.
void BM_StartToFirstStageCpu(benchmark::State& state) {
    static testsupport::VirtualDisplay display;
    if (display.display().empty()) {
        state.SkipWithError(display.problem().c_str());
        return;
    }
    const bool art = state.range(0) == 1;
    const fs::path scratch = Scratch(art ? "start_art" : "start_plain");
    const fs::path assets = art ? kAssets : AssetsWithoutArt();
    const std::string command = "DISPLAY=" + display.display() + " SDL_AUDIODRIVER=dummy '" + GAME_PATH +
                                "' --window --unpaced --seed 0 --assets '" + assets.string() +
                                "' --test-stage 309 --screenshot '" + (scratch / "shot.png").string() +
                                "' --data-dir '" + (scratch / "data").string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const double before = ChildrenCpu();
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game run failed");
            return;
        }
        state.SetIterationTime(ChildrenCpu() - before);
    }
    state.SetLabel(art ? "with art" : "placeholders");
}
BENCHMARK(BM_StartToFirstStageCpu)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A stage in its worst cascade: a full 9 x 9 board of pieces and specials as the game draws them
// (tiles with art names), an effect bursting over every cell, the board's frame and backdrop, and
// the HUD (score bar, stars, goal, limits, boosters) with its labels.
struct CascadeScene {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

    CascadeScene() {
        using namespace engine;
        Screen::SetSize(720, 1280);
        auto* root = GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>();
        root->AddComponent<ui::Panel>();
        auto* back = GameObject::Create("Back", root);
        back->AddComponent<ui::Panel>()->depth = 0;
        const char* backs[] = {"Ingame_bg_01_0", "Ingame_bg_01_1", "Ingame_bg_01_3"};
        for (int i = 0; i < 3; ++i) {
            auto* part = GameObject::Create(backs[i], back);
            part->SetLocalPosition({0.0f, 420.0f - 450.0f * static_cast<float>(i), 0.0f});
            auto* s = part->AddComponent<ui::Sprite>();
            s->SetSpriteName(backs[i]);
            s->SetDimensions(640, i == 1 ? 540 : 300);
        }
        auto* frame = GameObject::Create("tile_back", back);
        auto* fs = frame->AddComponent<ui::Sprite>();
        fs->SetSpriteName("tile_back");
        fs->SetDimensions(640, 640);
        auto* board = GameObject::Create("Board", root);
        board->AddComponent<ui::Panel>()->depth = 1;
        const char* pieces[] = {"mix_512_0",  "mix_512_5",  "mix_512_10", "mix_512_15",
                                "mix_512_20", "mix_512_25", "candy_50",   "candy_54",
                                "candy_55",   "candy_62",   "balloon_3",  "mix_512_22"};
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                auto* cell = GameObject::Create("cell" + std::to_string(y * 9 + x), board);
                cell->SetLocalPosition(
                    {(static_cast<float>(x) - 4.0f) * 70.0f, (static_cast<float>(y) - 4.0f) * 70.0f, 0.0f});
                auto* tile = cell->AddComponent<ui::Tile>();
                tile->artName = pieces[(x * 7 + y * 3) % 12];
                tile->SetDimensions(60, 64);
                auto* burst = GameObject::Create("block_v2_remove_red", cell);
                auto* particles = burst->AddComponent<anim::ParticleSystem>();
                particles->startLifetime = 0.6f;
                burst->AddComponent<anim::ParticleSystemRenderer>();
                particles->Play();
            }
        auto* hud = GameObject::Create("Hud", root);
        hud->AddComponent<ui::Panel>()->depth = 2;
        const char* sprites[] = {"sc_gauge_bg", "sc_gauge_bar", "sc_star_01_enable", "sc_star_02_disable",
                                 "btn_pause",   "item_hammer",  "item_brush",        "item_shuffle",
                                 "item_fork_w", "item_fork_h",  "mission_block_3",   "popup_bg"};
        for (int i = 0; i < 12; ++i) {
            auto* item = GameObject::Create(sprites[i], hud);
            item->SetLocalPosition({-300.0f + 55.0f * static_cast<float>(i), i < 5 ? 480.0f : -470.0f, 0.0f});
            auto* s = item->AddComponent<ui::Sprite>();
            s->SetAtlas("ingame_ui");
            s->SetSpriteName(sprites[i]);
            s->SetDimensions(96, 96);
            auto* label = GameObject::Create("lbl", item)->AddComponent<ui::Label>();
            label->SetText(std::to_string(1000 * i));
            label->SetFontSize(24);
            label->SetDimensions(90, 30);
            label->depth = 1;
        }
        world->Step();
        world->Step();
    }
};

void BM_WorstCascadeFrame(benchmark::State& state) {
    const bool art = state.range(0) == 1;
    CascadeScene scene;
    engine::render::SdlCanvas::Options options;
    options.scale = 0.6f;
    if (art) options.artFolder = kAssets / "art";
    engine::render::OffscreenTarget target(432, 768, options);
    if (!target.valid()) {
        state.SkipWithError("no off-screen target");
        return;
    }
    size_t commands = 0;
    for (auto _ : state) {
        const auto list = engine::render::RenderList::Build(*scene.world);
        commands = list.size();
        target.Draw(list);
    }
    state.counters["commands"] = static_cast<double>(commands);
    state.SetLabel(art ? "with art" : "placeholders");
}
BENCHMARK(BM_WorstCascadeFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
