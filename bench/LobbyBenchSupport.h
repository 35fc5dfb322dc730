#pragma once
// The lobby of the world-map benchmarks, for every benchmark program that steps it: the view
// manager with the lobby view, the sample world-map layout and the wheel resting on the head
// stage of chapter 2, and the glide between two stages of two chapters.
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

namespace lobby_bench {

inline constexpr int kChapters = 5;
inline constexpr float kMoveSeconds = 0.7f;
inline constexpr double kFrameSeconds = 0.02;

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

    // The wheel glides 208 -> 302 -> 208 ...: the next move starts whenever the last has ended.
    void NextMoveIfResting() {
        if (map->isTweening()) return;
        StageDataManager* stages = StageDataManager::GetInstance();
        map->MoveToStage(stages->GetStageIndexBySequenceNum(forward ? 302 : 208), true, kMoveSeconds, false);
        forward = !forward;
    }
    // One frame and its picture: the draw list the window would draw.
    void Frame() {
        world->RunFrames(1);
        benchmark::DoNotOptimize(engine::render::RenderList::Build(*world));
    }
    bool forward = true;
};

}  // namespace lobby_bench
