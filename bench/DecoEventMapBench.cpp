// The event map's half of the decoration benchmark: the CPU of one frame of the event map while
// its step plays (the clear of 100001 taking the run from node 1 to node 2: the stars, the 1.5 s
// glide of the layers, the marker, the node's opening), under the event lobby's HUD. The goal is
// at most 10 % of the 20 ms frame (2 ms of CPU); "percent_of_frame" reports the measured share.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "events/EventLobbyScene.h"
#include "events/EventStageData.h"
#include "events/EventWorldMap.h"
#include "fx/SoundManager.h"
#include "net/Payloads.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"
#include "ui/UI_VIEW.h"
#include "worldmap/LobbyStandInPopup.h"

namespace {

constexpr double kFrameSeconds = 0.02;
constexpr double kGoalShare = 0.10;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string Stamp(int64_t seconds) {
    const UtcDateTime t = UtcDateTime::FromUnixSeconds(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// The event lobby over its map, just back from clearing the run's first stage with 3 stars.
struct EventMapStep {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

    bool Build() {
        engine::Screen::SetSize(720, 1280);
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        LocalData::Init();
        const std::optional<std::string> bytes =
            engine::io::ReadFile(std::string(DECO_BENCH_BUILD_DIR) + "/assets/MapFile/stage.kwp");
        if (!bytes || !StageDataManager::GetInstance()->LoadStageData(StageArrData(*bytes))) return false;
        LocalData::playerData->headStage(110);
        UISetting::SetUISettingData({{"LobbyScene", UI_VIEW::LobbyScene},
                                     {EventLobbyScene::kTemplateName, UI_VIEW::EventLobbyScene}});
        LobbyStandInPopup::EnsureTemplates();
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<engine::ui::UIRoot>();
        engine::GameObject::Create("Camera", root);
        UIManager::GetInstance();
        SoundManager::GetInstance();
        world->RunFrames(1);

        P_EventInfo run;
        run.event_code = "EVENT_STAGE";
        const int64_t now = Util::GetCurrentUTCTime();
        run.add_info = {{"PREIOD", Stamp(now - 60) + "~" + Stamp(now + 7 * 86400)},
                        {"STAGE1", "100001"},
                        {"STAGE2", "100002"},
                        {"STAGE3", "100003"},
                        {"STAGE4", "100004"},
                        {"STAGE5", "100005"},
                        {"REWARD", "RUBY:30,B_01_HAMMER:2,B_05_SHUFFLE:1"}};
        EventStageData* data = LocalData::eventStageData.get();
        data->LoadData(run);
        data->firstDownEvent = false;
        LocalData::SetLastStageScoreData(100001, 3000, 3);
        data->RecordStageProcess(true);
        EventLobbyScene::OpenFromLobby(true);
        return EventWorldMap::instance() != nullptr && LocalData::successStageEvent;
    }
    // The step runs until the flag goes, with the next node's stage popup.
    bool Stepping() const { return LocalData::successStageEvent; }
    ~EventMapStep() {
        world.reset();
        LocalData::Reset();
        UISetting::Clear();
    }
};

void BM_EventMapStepFrame(benchmark::State& state) {
    std::unique_ptr<EventMapStep> step;
    double cpu = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!step || !step->Stepping()) {
            step.reset();
            step = std::make_unique<EventMapStep>();
            if (!step->Build()) {
                state.SkipWithError("the event map did not start its step");
                return;
            }
        }
        state.ResumeTiming();
        const double before = ThreadCpuSeconds();
        step->world->RunFrames(1);
        // The frame's picture: the draw list the window would draw.
        benchmark::DoNotOptimize(engine::render::RenderList::Build(*step->world));
        cpu += ThreadCpuSeconds() - before;
        ++frames;
    }
    const double perFrame = frames > 0 ? cpu / static_cast<double>(frames) : 0.0;
    state.counters["frame_cpu_us"] = perFrame * 1e6;
    state.counters["percent_of_frame"] = 100.0 * perFrame / kFrameSeconds;
    state.counters["goal_percent"] = 100.0 * kGoalShare;
    if (perFrame > kGoalShare * kFrameSeconds)
        state.SkipWithError("a frame of the event map's step costs more than 10 % of the 20 ms frame");
}
BENCHMARK(BM_EventMapStepFrame)->Unit(benchmark::kMicrosecond)->Iterations(1500);

}  // namespace
