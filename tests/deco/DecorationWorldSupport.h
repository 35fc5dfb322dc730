/*
 * Builds the decoration map with its plate in a headless world and gives tests short ways to read
 * what it shows. SetUp goes from the process-wide parts (trace, input, screen, settings, stage
 * data, asset tables) to the UI root and view manager, then loads the player's decoration reply,
 * and last builds the map and opens its view. Much of this state lives in singletons and outlasts
 * a test, so TearDown has to put it back. A test changes the starting state through the screen
 * size and decoReply, which count only if they are set before SetUp runs.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "deco/DecoNotiData.h"
#include "deco/DecorationData.h"
#include "deco/DecorationMap.h"
#include "deco/DecorationMapScene.h"
#include "deco/DecorationPlate.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/UIRoot.h"
#include "fx/SoundManager.h"
#include "net/Packets.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"

namespace deco_world {

using nlohmann::json;

// A headless world with the packaged stage data file (its decoration table), asset tables and
// view table, the view manager, and the decoration map shown with its plate for a player whose
// decoration reply is `equip` and `hold`; view 67 is open over it.
class DecorationWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Trace::CaptureForTests(true);
        engine::ui::Input::Reset();
        engine::Screen::SetSize(screenWidth, screenHeight);
        engine::io::Settings& settings = engine::io::Settings::Global();
        // Settings are shared by the whole process, so the first test loads them and later ones
        // find them loaded. The asset tables below are handled the same way.
        if (!settings.Loaded()) settings.LoadPackaged();
        LocalData::Init();
        bool loaded = false;
        // The callback writes to a local and the check follows at once, so the load has to call
        // back before it returns. If it doesn't, loaded stays false and the set-up stops here.
        StageDataManager* stages = StageDataManager::GetInstance();
        stages->LoadStageDataFromLocal(
            [&](const StageArrData& bytes) { loaded = stages->LoadStageData(bytes); });
        ASSERT_TRUE(loaded) << "the packaged stage data file";
        if (!ResourceLoaderManager::GetInstance()->tablesBuilt())
            ResourceLoaderManager::LoadPackagedSetting();
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<engine::ui::UIRoot>();
        engine::GameObject::Create("Camera", root);
        views = UIManager::GetInstance();
        SoundManager::GetInstance();
        // The height comes from the view manager, so this can't move above the line that fetches
        // it.
        Util::MakeScreenSize(static_cast<float>(views->GetFullHeight()), {1.0f, 1.0f, 1.0f});
        world.RunFrames(1);
        // The reply is parsed from text like a record from the server, so a wrong decoReply fails
        // here and not later in the map. It is loaded before the map is built and given its data.
        ToC_GET_DECO reply;
        ASSERT_TRUE(engine::codec::ParseRecord(decoReply.dump(), reply));
        LocalData::decorationData->LoadDecoData(&reply);
        LocalData::decorationData->IsTutorial(true);
        engine::GameObject* object = DecorationMap::BuildTemplate(nullptr);
        map = object->GetComponent<DecorationMap>();
        UIPnlView::VIEW_OPTIONS options;
        options.isBackDimmedArea = false;
        views->ShowPanel(UI_VIEW::DecorationMapScene, options);
        scene = views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene);
        ASSERT_TRUE(scene);
        map->SetVisible(true);
        map->SetDataSetting();
        plate = map->CurrentPlate();
        ASSERT_TRUE(plate);
        // Thirty frames at the 0.02 s step are 0.6 s for the map and view to settle. The events
        // captured so far are then thrown away, so a test sees just what it causes itself.
        world.RunFrames(30);
        engine::Trace::TakeCaptured();
    }

    // Runs even when an assertion stopped SetUp halfway, so it relies on none of the pointers
    // below. The world is a member and is destroyed after this, with the fixture.
    void TearDown() override {
        engine::ui::Input::Reset();
        UISetting::Clear();
        ResourceLoaderManager::UnplugHooks();
        LocalData::Reset();
        Util::ResetForTests();
        engine::Screen::SetSize(720, 1280);
        engine::Trace::CaptureForTests(false);
    }

    // An unknown id fails the test but still returns, with a default row, because a function with
    // a result can't use the ASSERT macros.
    static DecorationTableData Row(const std::string& id) {
        const DecorationTableData* row = VariableManager::GetInstance()->GetDecoTableDataByLayer(id);
        EXPECT_TRUE(row) << id;
        return row ? *row : DecorationTableData{};
    }

    // -1 stands for a missing object, a missing renderer and a property that was not set, so it
    // can't tell these apart.
    static float PlusColor(engine::GameObject* object) {
        auto* renderer = object ? object->GetComponent<engine::anim::MeshRenderer>() : nullptr;
        if (!renderer) return -1.0f;
        engine::anim::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        return block.GetFloat(DecorationPlate::kPlusColor, -1.0f);
    }

    // The animation on track 0, or an empty string if there is no object, no skeleton or nothing
    // playing on that track.
    static std::string Animation(engine::GameObject* object) {
        auto* skeleton = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        const auto entry = skeleton ? skeleton->state().GetCurrent(0) : nullptr;
        return entry ? entry->animationName() : std::string();
    }

    // Takes the captured lines, including those that don't match. To check two kinds of event from
    // the same frames, don't call it twice: the second call would miss what the first one took.
    std::vector<json> Events(const std::string& name, const std::string& what = "") {
        std::vector<json> out;
        for (const json& line : engine::Trace::TakeCaptured())
            if (line.value("ev", "") == name && (what.empty() || line.value("what", "") == what))
                out.push_back(line);
        return out;
    }

    // Frames of `seconds` at the fixed 0.02 s step.
    void RunSeconds(float seconds) { world.RunFrames(static_cast<int>(seconds / 0.02f + 0.5f)); }

    int screenWidth = 720;
    int screenHeight = 1280;
    // The one group has nine places, of which the first two name the two decorations the player
    // holds.
    json decoReply = {{"hold", {"deco_bus_01", "deco_bench_01"}},
                      {"equip", {{"g0", {"deco_bus_01", "deco_bench_01", "", "", "", "", "", "", ""}}}}};
    engine::World world;
    // Filled by SetUp and null before it. The fixture does not delete what they point to.
    UIManager* views = nullptr;
    DecorationMap* map = nullptr;
    DecorationMapScene* scene = nullptr;
    DecorationPlate* plate = nullptr;
};

}  // namespace deco_world
