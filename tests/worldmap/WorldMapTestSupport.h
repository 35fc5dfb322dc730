/*
 * Provides the fixture on which the wheel tests run: a generated stage file, a lobby view and a
 * small WorldMapSetting, all set up anew for each test. SetUp prepares global state first, then
 * the view tree, then the setting that MakeWheel hands to the wheel. RunUntilRest moves time
 * forward until the wheel stands still, and Events reads what was traced meanwhile. TearDown
 * clears the input, view settings, player data and trace capture again, since these are shared by
 * the whole process.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "engine/io/Settings.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRoot.h"
#include "fx/SoundManager.h"
#include "tests/fuzz/SampleStageFile.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"
#include "ui/UI_VIEW.h"
#include "ui/ViewTemplates.h"
#include "worldmap/LobbyStandInPopup.h"
#include "worldmap/Stage.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"

namespace worldmap_test {

// A wheel over a made-up stage file of `chapters` chapters, with a layout of radius 2000, one
// 15-position layout of width 1920 and three chapter layouts; the lobby view on the view stack.
class WheelTest : public ::testing::Test {
protected:
    static constexpr int kChapters = 12;

    void SetUp() override {
        engine::Trace::CaptureForTests(true);
        engine::ui::Input::Reset();
        // ScreenPixels is virtual and is called from SetUp, not from a constructor, so a derived
        // fixture's size takes effect. It is set before the UI root is built.
        engine::Screen::SetSize(ScreenPixels().first, ScreenPixels().second);
        engine::io::Settings& settings = engine::io::Settings::Global();
        if (!settings.Loaded()) settings.LoadPackaged();
        stagedata_sample::SampleOptions options;
        options.chapters = kChapters;
        options.fileVersion = 6;
        // The sample is made with the key and vector from the packaged settings, which is why
        // those must be loaded by now.
        const std::optional<std::string> bytes = stagedata_sample::MakeFile(
            settings.GetString("stageKey"), settings.GetString("stageIv"), options);
        ASSERT_TRUE(bytes);
        LocalData::Init();
        ASSERT_TRUE(StageDataManager::GetInstance()->LoadStageData(StageArrData(*bytes)));
        // Stage 105 is the fifth stage of chapter 1, and the wheel opens centred on it. Init has
        // to run first, as playerData is used here.
        LocalData::playerData->headStage(105);
        LocalData::successStageEvent = false;
        LocalData::SetLastStageScoreData(0, 0, 0);

        UISetting::SetUISettingData({{"LobbyScene", UI_VIEW::LobbyScene}});
        LobbyStandInPopup::EnsureTemplates();
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<engine::ui::UIRoot>();
        engine::GameObject* camera = engine::GameObject::Create("Camera", root);
        engine::GameObject* lobby = ViewTemplates::Build("LobbyScene", camera);
        lobby->GetComponent<UIPnlView>()->viewType = UI_VIEW::LobbyScene;
        UIManager::GetInstance();
        SoundManager::GetInstance();  // the sounds have their sources from the first frame
        world.RunFrames(1);

        engine::GameObject* settingObject = engine::GameObject::Create("WorldMapSetting");
        setting = settingObject->AddComponent<WorldMapSetting>();
        setting->radius = 2000.0f;
        StagesData layout;
        // Fifteen places 128 apart fill the 1920 of a chapter (15 x 128). They run from -1536 to
        // -1536 + 14 x 128 = 256.
        for (int k = 0; k < 15; ++k)
            layout.stagePositions.push_back({-1536.0f + 128.0f * static_cast<float>(k), 0.0f});
        setting->_stagesDataList = {layout};
        setting->_mainBgDataList.resize(1);
        for (int i = 0; i < 3; ++i) {
            auto chapter = std::make_shared<ChapterData>();
            chapter->stageIconId = i + 1;
            chapter->stageNumberId = i + 1;
            setting->_chapterDataList.push_back(chapter);
        }
        // Three layouts are repeated to cover the twelve chapters of the stage file.
        setting->SetCurrentChapterList(kChapters, false);
    }

    // The screen the lobby and the wheel are laid out for.
    virtual std::pair<int, int> ScreenPixels() const { return {720, 1280}; }

    void TearDown() override {
        engine::ui::Input::Reset();
        UISetting::Clear();
        LocalData::Reset();
        engine::Trace::CaptureForTests(false);
    }

    // Makes the wheel and runs until its first move has come to rest.
    WorldMapScroll* MakeWheel(int chapterCount = kChapters) {
        // Replaces the count chosen in SetUp, so a test can ask for a shorter wheel, such as 2
        // chapters. The setting is then handed over before the first frame runs.
        setting->SetCurrentChapterList(chapterCount, false);
        engine::GameObject* object = WorldMapScroll::BuildTemplate(nullptr);
        WorldMapScroll* map = object->GetComponent<WorldMapScroll>();
        map->SetWorldMapSetting(setting);
        RunUntilRest(map);
        return map;
    }

    // Frames run until the wheel rests (no tween, nothing moving); -1 past the limit.
    int RunUntilRest(WorldMapScroll* map, int limit = 200) {
        // A frame is run before each check, so the result is at least 1 and a release made just
        // before the call gets its frame before rest is judged.
        for (int frame = 1; frame <= limit; ++frame) {
            world.RunFrames(1);
            if (map->initialized() && !map->isTweening() && !map->moving) return frame;
        }
        return -1;
    }

    // Takes everything captured so far and returns just the lines whose "ev" equals the name. The
    // others are lost, so two event names from the same stretch can't be read with two calls.
    // Calling it with "" and ignoring the result empties the capture.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : engine::Trace::TakeCaptured())
            if (line.value("ev", "") == name) out.push_back(line);
        return out;
    }

    engine::World world;
    WorldMapSetting* setting = nullptr;
};

}  // namespace worldmap_test
