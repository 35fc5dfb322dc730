// The lobby frame: the sample world-map layout with three chapters of nodes under the lobby HUD,
// stepped while a 0.7 s move glides across the wheel. The goal is at most 5 % of the 20 ms frame
// (1 ms of CPU); "percent_of_frame" reports the measured share. Run beside build/bench/ui_bench,
// whose draw-list collect and layout pass bound what any screen of this size can cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "engine/io/Settings.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "fx/SoundManager.h"
#include "tests/fuzz/SampleStageFile.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"
#include "ui/UI_VIEW.h"
#include "ui/ViewTemplates.h"
#include "worldmap/LobbyStandInPopup.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"

namespace {

constexpr int kChapters = 5;
constexpr float kMoveSeconds = 0.7f;
constexpr double kFrameSeconds = 0.02;

// A lobby: the view manager with the HUD view (10), the sample layout and the wheel resting on
// the head stage of chapter 2, so that three chapter roots of nodes are loaded.
struct Lobby {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    WorldMapScroll* map = nullptr;

    bool Build() {
        engine::Screen::SetSize(720, 1280);
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        stagedata_sample::SampleOptions options;
        options.chapters = kChapters;
        options.fileVersion = 6;
        const std::optional<std::string> bytes = stagedata_sample::MakeFile(
            settings.GetString("stageKey"), settings.GetString("stageIv"), options);
        LocalData::Init();
        if (!bytes || !StageDataManager::GetInstance()->LoadStageData(StageArrData(*bytes))) return false;
        LocalData::playerData->headStage(208);
        UISetting::SetUISettingData({{"LobbyScene", UI_VIEW::LobbyScene}});
        LobbyStandInPopup::EnsureTemplates();
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<engine::ui::UIRoot>();
        engine::GameObject* camera = engine::GameObject::Create("Camera", root);
        engine::GameObject* lobby = ViewTemplates::Build("LobbyScene", camera);
        lobby->GetComponent<UIPnlView>()->viewType = UI_VIEW::LobbyScene;
        UIManager::GetInstance();
        SoundManager::GetInstance();
        world->RunFrames(1);
        WorldMapSetting* setting = WorldMapSetting::LoadGlobal();
        if (!setting) return false;
        setting->SetCurrentChapterList(kChapters, false);
        map = WorldMapScroll::BuildTemplate(nullptr)->GetComponent<WorldMapScroll>();
        map->SetWorldMapSetting(setting);
        for (int frame = 0; frame < 400 && !(map->initialized() && !map->isTweening() && !map->moving);
             ++frame)
            world->RunFrames(1);
        return map->initialized();
    }
};

void BM_LobbyFrameDuringMove(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.Build()) {
        state.SkipWithError("the lobby could not be built");
        return;
    }
    StageDataManager* stages = StageDataManager::GetInstance();
    const int from = stages->GetStageIndexBySequenceNum(208);
    const int to = stages->GetStageIndexBySequenceNum(302);
    bool forward = true;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!lobby.map->isTweening()) {
            lobby.map->MoveToStage(forward ? to : from, true, kMoveSeconds, false);
            forward = !forward;
        }
        state.ResumeTiming();
        lobby.world->RunFrames(1);
        // The frame's picture: the draw list the window would draw.
        benchmark::DoNotOptimize(engine::render::RenderList::Build(*lobby.world));
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    // Time per frame over the 20 ms frame, in per cent (the goal: at most 5).
    state.counters["percent_of_frame"] =
        benchmark::Counter(static_cast<double>(frames) * kFrameSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LobbyFrameDuringMove)->Unit(benchmark::kMicrosecond);

// One map picture as the chapter clear takes it (the return sequence's area of the 720 x 1280
// screen, chapter roots and bus hidden for the drawing), as a share of the 20 ms frame.
void BM_MapCapture(benchmark::State& state) {
    Lobby lobby;
    if (!lobby.Build()) {
        state.SkipWithError("the lobby could not be built");
        return;
    }
    const WorldMapScroll::CaptureRect area = WorldMapScroll::ReturnCaptureArea();
    int64_t pictures = 0;
    for (auto _ : state) {
        WorldMapScroll::Picture picture = lobby.map->GetCaptureTest(area);
        if (!picture) {
            state.SkipWithError("no picture");
            return;
        }
        benchmark::DoNotOptimize(picture->rgba.data());
        ++pictures;
    }
    state.counters["percent_of_frame"] =
        benchmark::Counter(static_cast<double>(pictures) * kFrameSeconds / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapCapture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
