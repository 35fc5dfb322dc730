/*
 * Drives scene switches in a headless world, one fixed frame at a time, and checks them through
 * the manager's state and the captured trace. The base fixture builds the world and starts in the
 * Connect scene; a test then calls LoadScene, steps frames until a condition holds and reads the
 * trace events of that stretch. Two derived fixtures add helpers for the fading curtain, which is
 * also tested on its own, and for the spine transition screen. Hooks, templates, the animation
 * table, input and the last music are global state, so set-up and tear-down must both put them
 * back, or one test would change the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppTemplates.h"
#include "app/LoadingPlaySpine.h"
#include "app/LoadingScene.h"
#include "app/LoadingSceneFading.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "deco/DecorationMap.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "fx/BGMState.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/UIManager.h"
#include "ui/ViewTemplates.h"
#include "worldmap/WorldMapScroll.h"

namespace {

using engine::GameObject;
using SceneName = SceneManager::SceneName;
using Effect = SceneManager::SceneChangeEffect;
using Step = SceneManager::LoadingStep;

// A headless world with the three scenes (the lobby and Connect scenes set up by the view
// manager, a bare in-game scene), the app templates and a known animation table.
class SceneSwitchTest : public ::testing::Test {
protected:
    // Clears the global state before the world exists, then registers the scenes before the first
    // LoadScene needs them. The scene manager is fetched last, once the Connect scene is up.
    void SetUp() override {
        engine::Trace::CaptureForTests(true);
        engine::ui::Input::Reset();
        PopupManager::restartHooks() = {};
        LocalData::Reset();
        SoundManager::lastPlayedBgm = BGMState::None;
        engine::anim::AnimationTable::LoadJson(
            {{"default", 1.0},
             {"transition_00",
              {{"start", 1.0}, {"idle", 1.2}, {"end", 0.8}, {"bones", {{"fx", {0, 568}}}}}}});
        engine::WorldOptions options;
        // Every frame has the same length, so tests can state exact frame counts. A frame is 0.02
        // s: a fade of half a second takes 25 frames.
        options.fixedStep = true;
        options.seed = 3;
        world = std::make_unique<engine::World>(options);
        // Creating the view manager is all these two builders do; the views and map objects
        // checked later come from there or from the switch itself.
        for (const SceneName scene : {SceneName::Connect, SceneName::Lobby})
            world->RegisterScene(SceneManager::EngineSceneName(scene),
                                 [](engine::Scene&) { UIManager::GetInstance(); });
        // This scene holds one bare object and nothing that reports a finished board, so an
        // in-game switch stays at step 5 until the test calls IngameLoadingEnd itself.
        world->RegisterScene(SceneManager::EngineSceneName(SceneName::InGame),
                             [](engine::Scene&) { GameObject::Create("IngameScene"); });
        // LoadScene only requests the scene; the Step after it carries the load out. Without that
        // Step the active scene would not be Connect yet.
        world->LoadScene(SceneManager::EngineSceneName(SceneName::Connect));
        world->Step();
        scenes = SceneManager::GetInstance();
        // Throws away what the set-up traced, so that event counts and step lists in a test start
        // with its own switch.
        engine::Trace::TakeCaptured();
    }
    // Destroys the world first, while the templates and the animation table are still the ones its
    // objects were made with, and restores the globals after that.
    void TearDown() override {
        world.reset();
        // Tests install lambdas here that capture their local variables by reference, so the hooks
        // must not reach the next test.
        SceneManager::resources() = {};
        // Only these two names are taken back, so a test that replaces another template has to add
        // its name to this list. Unregistering comes first, then RegisterAppTemplates puts the
        // app's own builders in place.
        for (const char* name : {"LoadingSceneFading", "Loading/LoadingPlaySpine"})
            if (replaced.count(name)) ViewTemplates::Unregister(name);
        RegisterAppTemplates();
        engine::anim::AnimationTable::Reset();
        LocalData::Reset();
        SoundManager::lastPlayedBgm = BGMState::None;
        engine::ui::Input::Reset();
        engine::Trace::CaptureForTests(false);
    }

    // Steps until the condition holds; the frames it took, -1 past the limit.
    int StepUntil(const std::function<bool()>& condition, int limit = 2000) {
        // The frame is stepped before the condition is looked at, so the smallest result is 1,
        // even if the condition held at the call. The condition runs once after each frame, which
        // lets callers also use it to sample state along the way. The default limit of 2000 frames
        // is 40 s of game time.
        for (int frame = 1; frame <= limit; ++frame) {
            world->Step();
            if (condition()) return frame;
        }
        // Callers assert a result greater than 0, which turns a condition that never came true
        // into a failure.
        return -1;
    }
    // Replaces a loading-screen template for one test.
    void ReplaceTemplate(const std::string& name, ViewTemplates::Builder builder) {
        // Remembers the name so that TearDown knows to unregister the replacement.
        replaced.insert(name);
        ViewTemplates::Register(name, std::move(builder));
    }
    // The trace events of one name since the last call.
    static std::vector<nlohmann::json> Events(const std::vector<nlohmann::json>& lines,
                                              const std::string& name) {
        // Filters the lines it is given and keeps their order. Tests take the trace once and
        // filter that copy several times, because taking it also empties the capture. A line
        // without "ev" reads as an empty name and is passed over.
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : lines)
            if (line.value("ev", "") == name) out.push_back(line);
        return out;
    }
    // The step numbers in the order they were traced, so comparing with kAllSteps catches a
    // missing, repeated or swapped step alike.
    static std::vector<int> Steps(const std::vector<nlohmann::json>& lines) {
        std::vector<int> steps;
        for (const nlohmann::json& line : Events(lines, "scene.step"))
            steps.push_back(line["step"].get<int>());
        return steps;
    }

    std::unique_ptr<engine::World> world;
    // Not owned: the pointer is fetched anew for each test and must not be used after TearDown has
    // destroyed the world.
    SceneManager* scenes = nullptr;
    std::set<std::string> replaced;
};

const std::vector<int> kAllSteps{1, 2, 3, 4, 5, 6};

TEST_F(SceneSwitchTest, ToTheLobbyBehindTheCurtainRunsTheSixStepsAndTheLobbyRoutine) {
    scenes->LoadScene(SceneName::Lobby, Effect::Normal);
    // The curtain is made inside the LoadScene call, so it can be checked before any frame has
    // run.
    ASSERT_NE(scenes->loadingFading(), nullptr);
    EXPECT_EQ(scenes->loadingFading()->m_loading_type, LoadingType::Normal);
    bool lobbyEarly = false;
    const int frames = StepUntil([&] {
        // Latches a wrong state seen in any frame. Checking only at the end would miss it, since
        // by then the lobby is rightly current.
        lobbyEarly = lobbyEarly ||
                     (scenes->currentScene() == SceneName::Lobby && scenes->GetLoadingStep() != Step::End);
        return scenes->IsIdle();
    });
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(lobbyEarly) << "the lobby is current only from step 6";
    EXPECT_EQ(scenes->currentScene(), SceneName::Lobby);
    EXPECT_EQ(world->activeScene().name(), "LobbyScene");

    const std::vector<nlohmann::json> lines = engine::Trace::TakeCaptured();
    EXPECT_EQ(Steps(lines), kAllSteps);
    for (const nlohmann::json& step : Events(lines, "scene.step")) {
        EXPECT_EQ(step["target"], "Lobby");
        EXPECT_EQ(step["effect"], "Normal");
    }
    std::vector<float> waits;
    for (const nlohmann::json& wait : Events(lines, "scene.wait"))
        waits.push_back(wait["seconds"].get<float>());
    // The order counts as well as the values. The numbers are read back as float so that they
    // compare equal to the float literals.
    EXPECT_EQ(waits, (std::vector<float>{0.03f, 0.08f, 0.05f}));
    // An assertion rather than an expectation, because the next line indexes the first event.
    ASSERT_EQ(Events(lines, "loading.open").size(), 1u);
    EXPECT_EQ(Events(lines, "loading.open")[0]["layout"], "Normal");
    EXPECT_EQ(Events(lines, "loading.closed").size(), 1u);

    // The lobby view, the two map objects (the decoration map hidden), the main music.
    EXPECT_TRUE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::LobbyScene));
    ASSERT_NE(WorldMapScroll::instance(), nullptr);
    EXPECT_EQ(WorldMapScroll::instance()->gameObject()->name(), "WorldMapScroll");
    ASSERT_NE(DecorationMap::instance(), nullptr);
    EXPECT_FALSE(DecorationMap::instance()->visible());
    EXPECT_EQ(SoundManager::lastPlayedBgm, BGMState::bgm_main);
    EXPECT_FALSE(LocalData::sceneLoading);
}

TEST_F(SceneSwitchTest, WithoutAnEffectConnectLoadsAtOnceWithNoLoadingScreen) {
    scenes->LoadScene(SceneName::Connect, Effect::None);
    // With no screen to wait for, step 1 is over within the call itself.
    EXPECT_EQ(scenes->GetLoadingStep(), Step::EndStartAnim) << "step 2 waits for the next frame";
    bool screen = false;
    int sceneLoads = 0;
    // Counts the engine's own scene loads, which are separate from the manager's idea of the
    // current scene.
    world->sceneLoaded.Add([&](engine::Scene&) { ++sceneLoads; });
    ASSERT_GT(StepUntil([&] {
                  // Sampled in every frame, so even a screen that came and went within the switch
                  // would be noticed.
                  screen = screen || scenes->loadingFading() || scenes->loadingSpine();
                  return scenes->GetLoadingStep() == Step::End;
              }),
              0);
    // Step 5 ends the switch in the same call: Connect is current before its scene even loads.
    EXPECT_EQ(scenes->currentScene(), SceneName::Connect);
    EXPECT_EQ(sceneLoads, 0);
    // The requested engine scene is loaded in this frame, which takes the count from 0 to 1.
    world->Step();
    EXPECT_EQ(sceneLoads, 1);
    EXPECT_FALSE(screen);
    const std::vector<nlohmann::json> lines = engine::Trace::TakeCaptured();
    EXPECT_EQ(Steps(lines), kAllSteps);
    EXPECT_TRUE(Events(lines, "loading.open").empty());
}

TEST_F(SceneSwitchTest, TheInGameSwitchWaitsAtStepFiveForTheBoard) {
    scenes->LoadScene(SceneName::InGame, Effect::FadeInOutItem);
    ASSERT_GT(StepUntil([&] { return scenes->GetLoadingStep() == Step::LoadScene; }), 0);
    // Two seconds of game time, to show that the step is really held and not merely slow.
    world->RunFrames(100);
    EXPECT_EQ(scenes->GetLoadingStep(), Step::LoadScene);
    // During the wait the two views differ: the engine already runs the in-game scene while the
    // manager still reports Connect.
    EXPECT_EQ(scenes->currentScene(), SceneName::Connect);
    EXPECT_EQ(world->activeScene().name(), "IngameScene");
    // Ends the wait within the call: the step and the current scene change before another frame
    // runs. The switch becomes idle only in a later frame.
    scenes->IngameLoadingEnd();
    EXPECT_EQ(scenes->GetLoadingStep(), Step::End);
    EXPECT_EQ(scenes->currentScene(), SceneName::InGame);
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
    EXPECT_EQ(SoundManager::lastPlayedBgm, BGMState::None) << "the lobby's music is not started in a stage";
}

// The stored action runs once, after the screen is up and before the bundles are released; a
// later switch without one runs none.
TEST_F(SceneSwitchTest, TheStoredActionRunsOnceBetweenScreenUpAndRelease) {
    std::vector<std::string> order;
    // Both callbacks append to one list, so the comparison below proves their order and not just
    // that each ran.
    SceneManager::resources().removeSceneBundles = [&] { order.push_back("release"); };
    int runs = 0;
    bool screenUp = false;
    scenes->SetChangeSpineCallFunc([&] {
        ++runs;
        // Read inside the action, because the flag's value after the switch would say nothing
        // about that moment.
        screenUp = scenes->loadingStartAnimation();
        order.push_back("action");
    });
    scenes->LoadScene(SceneName::Lobby, Effect::FadeInOutCharacter);
    world->RunFrames(5);
    EXPECT_EQ(runs, 0) << "not before the curtain is up";
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(screenUp);
    // Compared before the second switch starts, as that one may release bundles and add to the
    // list.
    EXPECT_EQ(order, (std::vector<std::string>{"action", "release"}));

    scenes->LoadScene(SceneName::Connect, Effect::None);
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
    EXPECT_EQ(runs, 1);
}

// The hook answers false within its own call. The switch then takes the curtain away, stays at
// LoadResources and leaves Connect active, with a restart popup queued. The 100 extra frames show
// that it does not move on later.
TEST_F(SceneSwitchTest, AFailedBundleOpenAsksForARestartAndLoadsNothing) {
    SceneManager::resources().openSceneBundles = [](SceneName, std::function<void(bool)> done) {
        done(false);
    };
    scenes->LoadScene(SceneName::Lobby, Effect::FadeInOutItem);
    ASSERT_GT(StepUntil([&] { return !scenes->loadingFading(); }), 0);
    world->RunFrames(100);
    EXPECT_EQ(scenes->GetLoadingStep(), Step::LoadResources);
    EXPECT_EQ(world->activeScene().name(), "ConnectScene");
    EXPECT_EQ(scenes->currentScene(), SceneName::Connect);
    // A copy of the queue, so the references from front() stay valid through the checks.
    const std::vector<PopupData> queue = PopupManager::GetInstance()->GetQueue();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.front().actionType, PopupActionType::RESTART);
    EXPECT_EQ(queue.front().message, LocalizedString::GetString("341"));
    EXPECT_EQ(queue.front().buttonType, "CONFIRM");
}

TEST_F(SceneSwitchTest, TheMainMusicAlreadyPlayingIsNotRestarted) {
    // Set before the switch so that the lobby finds its music already playing; the proof is that
    // no "bgm" event is traced at all.
    SoundManager::lastPlayedBgm = BGMState::bgm_main;
    scenes->LoadScene(SceneName::Lobby, Effect::None);
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
    EXPECT_TRUE(Events(engine::Trace::TakeCaptured(), "bgm").empty());
}

// The restart popup's confirmation outside the Connect scene switches back without a screen.
TEST_F(SceneSwitchTest, ARestartOutsideConnectSwitchesBackWithoutAScreen) {
    scenes->LoadScene(SceneName::Lobby, Effect::None);
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
    // Drops the first switch's events, otherwise the last check would see twelve steps instead of
    // six.
    engine::Trace::TakeCaptured();
    PopupManager::GetInstance()->OnRestart();
    EXPECT_EQ(scenes->loadingScene(), SceneName::Connect);
    EXPECT_EQ(scenes->sceneChangeEffect(), Effect::None);
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
    // Without a screen the manager can be idle one frame before the engine has loaded the Connect
    // scene, so one more frame is needed here.
    world->Step();
    EXPECT_EQ(world->activeScene().name(), "ConnectScene");
    EXPECT_EQ(Steps(engine::Trace::TakeCaptured()), kAllSteps);
}

// A loading screen that cannot be made, or that never says it is up, does not hold the switch.
TEST_F(SceneSwitchTest, ALoadingScreenThatFailsDoesNotHoldTheSwitch) {
    ReplaceTemplate("LoadingSceneFading", [](GameObject*) -> GameObject* { return nullptr; });
    scenes->LoadScene(SceneName::Lobby, Effect::Normal);
    EXPECT_EQ(scenes->GetLoadingStep(), Step::EndStartAnim);
    // The limit of 50 frames is one second, far below the screen timeout, so a switch that waited
    // for the missing curtain would fail here.
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }, 50), 0);
    EXPECT_EQ(scenes->currentScene(), SceneName::Lobby);

    // A curtain that never fades in: the switch goes on 10 s after step 1.
    ReplaceTemplate("LoadingSceneFading", [](GameObject* parent) {
        GameObject* root = GameObject::Create("LoadingSceneFading", parent);
        // At speed 0 the curtain's alpha never rises, so it cannot report that it is up. The
        // builder must still add the component, since that is what makes it a curtain and not a
        // failed one.
        root->AddComponent<LoadingSceneFading>()->fadeSpeed = 0.0f;
        return root;
    });
    scenes->LoadScene(SceneName::Connect, Effect::FadeInOutItem);
    const float start = engine::Time::realtimeSinceStartup();
    ASSERT_GT(StepUntil([&] { return scenes->GetLoadingStep() == Step::EndStartAnim; }), 0);
    // The tolerance of 0.03 s is one and a half frames, as the timeout can only be noticed at a
    // frame's end.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, SceneManager::kLoadingScreenTimeout, 0.03f);
    // The trace was not emptied since the first switch, so the single event also shows that the
    // curtain that could not be made caused no timeout.
    EXPECT_EQ(Events(engine::Trace::TakeCaptured(), "scene.screenTimeout").size(), 1u);
    ASSERT_GT(StepUntil([&] { return scenes->GetLoadingStep() == Step::End; }), 0);
    EXPECT_EQ(scenes->currentScene(), SceneName::Connect);
}

// ---- The fading curtain ----

class CurtainTest : public SceneSwitchTest {
protected:
    // Seeds the world's random numbers before the object is made, because the tip and the
    // character are drawn at creation. The same seed therefore gives the same picture. Returns
    // null if the object or its component is missing.
    LoadingSceneFading* MakeCurtain(uint64_t seed) {
        world->random().Seed(seed);
        GameObject* object = SceneManager::LoadObject(LoadingSceneFading::kTemplateName);
        return object ? object->GetComponent<LoadingSceneFading>() : nullptr;
    }
    // Reads the object's own flag and ignores its parents. A path that does not exist also gives
    // false, so an expected false does not prove that the object is there.
    static bool Active(LoadingSceneFading* curtain, const char* path) {
        GameObject* object = curtain->gameObject()->Find(path);
        return object && object->activeSelf();
    }
};

// At speed 2 alpha needs 1 / 2 = 0.5 s, or 25 frames, to become full. The report follows 75 frames
// (1.5 s) later and comes once. Fading out reports in the frame where alpha reaches 0, again after
// 25 frames, with no extra wait.
TEST_F(CurtainTest, AtFadeSpeedTwoItIsFullAfterHalfASecondAndReportsOneAndAHalfSecondsLater) {
    LoadingSceneFading* curtain = MakeCurtain(1);
    ASSERT_NE(curtain, nullptr);
    curtain->fadeSpeed = 2.0f;
    curtain->SetLoadingType(LoadingType::Item, false);
    int step1 = 0;
    curtain->OnCompleteLoadingStep1.Add([&] { ++step1; });
    curtain->BeginFade(1);
    EXPECT_EQ(curtain->alpha(), 0.0f);
    EXPECT_EQ(StepUntil([&] { return curtain->alpha() >= 1.0f; }), 25);
    EXPECT_EQ(StepUntil([&] { return step1 > 0; }), 75);
    world->RunFrames(100);
    EXPECT_EQ(step1, 1);

    int step2 = 0;
    curtain->OnCompleteLoadingStep2.Add([&] { ++step2; });
    curtain->BeginFade(-1);
    EXPECT_EQ(StepUntil([&] { return step2 > 0; }), 25);
    EXPECT_EQ(curtain->alpha(), 0.0f);
    // Without subscribers a full curtain raises nothing.
    LoadingSceneFading* quiet = MakeCurtain(2);
    quiet->fadeSpeed = 2.0f;
    quiet->BeginFade(1);
    // Well past the 100 frames after which a curtain with subscribers reports.
    world->RunFrames(200);
    EXPECT_EQ(quiet->alpha(), 1.0f);
}

TEST_F(CurtainTest, EachItemTipShowsItsOwnBackgroundAndLight) {
    std::set<int> seen;
    // Tries seeds until all nine tips have come up; 200 is only a bound that keeps the loop from
    // running on.
    for (uint64_t seed = 0; seed < 200 && seen.size() < 9; ++seed) {
        LoadingSceneFading* curtain = MakeCurtain(seed);
        ASSERT_NE(curtain, nullptr);
        const int tip = curtain->random_index;
        ASSERT_GE(tip, 0);
        ASSERT_LT(tip, LoadingSceneFading::MAX_LOADING);
        seen.insert(tip);
        SCOPED_TRACE("tip " + std::to_string(tip));
        for (int i = 0; i < LoadingSceneFading::MAX_LOADING; ++i)
            EXPECT_EQ(Active(curtain, ("Item_Loading/Item_" + std::to_string(i)).c_str()), i == tip);
        // Tip 8 has a background of its own. The others share Bg and differ in the light: tips 0
        // to 5 use the plain light and spray, tip 6 the 12fork spray and tip 7 the 4fork one.
        EXPECT_EQ(Active(curtain, "Item_Loading/Bg_etc"), tip == 8);
        EXPECT_EQ(Active(curtain, "Item_Loading/Bg"), tip != 8);
        EXPECT_EQ(Active(curtain, "Item_Loading/Bg/bg_light_fork"), tip == 6 || tip == 7);
        EXPECT_EQ(Active(curtain, "Item_Loading/Bg/obj_spray_4fork"), tip == 7);
        EXPECT_EQ(Active(curtain, "Item_Loading/Bg/obj_spray_12fork"), tip == 6);
        EXPECT_EQ(Active(curtain, "Item_Loading/Bg/bg_light"), tip < 6);
        EXPECT_EQ(Active(curtain, "Item_Loading/Bg/obj_spray"), tip < 6);
        EXPECT_FALSE(Active(curtain, "Common_Loading"));
        // Removes the curtain at once, so that they do not pile up in the scene over the seeds.
        engine::DestroyImmediate(curtain->gameObject());
    }
    // Guards the loop itself: had the seeds missed a tip, its checks would never have run.
    EXPECT_EQ(seen.size(), 9u);
}

TEST_F(CurtainTest, EachCharacterHasItsPictureAndNamePlate) {
    // The plate's height for each character index; 1 and 3 share the same one.
    const float plateY[] = {368.0f, 417.0f, 363.0f, 417.0f, 360.0f};
    std::set<int> seen;
    for (uint64_t seed = 0; seed < 100 && seen.size() < 5; ++seed) {
        LoadingSceneFading* curtain = MakeCurtain(seed);
        ASSERT_NE(curtain, nullptr);
        const int character = curtain->character_random_index;
        seen.insert(character);
        curtain->SetLoadingType(LoadingType::Character, false);
        EXPECT_TRUE(Active(curtain, "CharacterLoading"));
        EXPECT_FALSE(Active(curtain, "Item_Loading"));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Active(curtain, ("CharacterLoading/Texture_character" + std::to_string(i)).c_str()),
                      i == character);
        engine::ui::Sprite* plate = curtain->m_sprite_name.get();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->gameObject()->localPosition().y, plateY[character]);
        EXPECT_EQ(plate->gameObject()->localPosition().x, 0.0f);
        // Looking for the prefix at position 0 only makes this a "starts with" check.
        EXPECT_EQ(plate->spriteName.rfind("txt_", 0), 0u);
        engine::DestroyImmediate(curtain->gameObject());
    }
    EXPECT_EQ(seen.size(), 5u);
}

// The picture's name is blanked after every frame, so any name found was written in that frame,
// even if it equals the last one. Over 70 frames a new picture comes every 14th, and the fifth
// returns to the first of the four. The Normal layout must write none.
TEST_F(CurtainTest, TheTipPictureCyclesEveryQuarterSecondOnlyInItemAndCharacter) {
    for (const LoadingType layout : {LoadingType::Item, LoadingType::Character, LoadingType::Normal}) {
        SCOPED_TRACE(std::string(LoadingTypeName(layout)));
        LoadingSceneFading* curtain = MakeCurtain(4);
        curtain->SetLoadingType(layout, false);
        // Each layout animates its own sprite; Normal has none here, so the item sprite is watched
        // to show that it stays untouched.
        engine::ui::Sprite* picture = layout == LoadingType::Character
                                          ? curtain->m_img_loading_character.get()
                                          : curtain->m_item_sprite_Loading.get();
        ASSERT_NE(picture, nullptr);
        picture->SetSpriteName("");
        std::vector<std::pair<int, std::string>> changes;
        for (int frame = 1; frame <= 14 * 5; ++frame) {
            world->Step();
            if (!picture->spriteName.empty()) changes.emplace_back(frame, picture->spriteName);
            picture->SetSpriteName("");
        }
        using Change = std::pair<int, std::string>;
        const std::vector<Change> expected = layout == LoadingType::Normal
                                                 ? std::vector<Change>{}
                                                 : std::vector<Change>{{14, "loading_tip_gif01"},
                                                                       {28, "loading_tip_gif02"},
                                                                       {42, "loading_tip_gif03"},
                                                                       {56, "loading_tip_gif04"},
                                                                       {70, "loading_tip_gif01"}};
        EXPECT_EQ(changes, expected);
        engine::DestroyImmediate(curtain->gameObject());
    }
}

// ---- The transition screen ----

class TransitionTest : public SceneSwitchTest {
protected:
    // Stores the stage result first, as the screen's look depends on its stars. The returned
    // screen belongs to the switch and is gone once that is idle, so tests read it before then.
    LoadingPlaySpine* Switch(int stars) {
        LocalData::SetLastStageScoreData(101, 0, stars);
        scenes->LoadScene(SceneName::Lobby, Effect::LoadingWithSpine);
        return scenes->loadingSpine();
    }
};

TEST_F(TransitionTest, WithoutStarsThereIsNoMark) {
    LoadingPlaySpine* screen = Switch(0);
    ASSERT_NE(screen, nullptr);
    world->RunFrames(2);
    EXPECT_TRUE(screen->_effectLoading1 && screen->_effectLoading2) << "the plain variant's two effects";
    bool markShown = false;
    ASSERT_GT(StepUntil([&] {
                  // Collected over all frames up to step 6, since a mark shown briefly would be
                  // hidden again by the end.
                  markShown = markShown || screen->pnlFront->gameObject()->activeSelf();
                  return scenes->GetLoadingStep() == Step::End;
              }),
              0);
    // These reads come after step 6 but before the switch is idle, while the screen still exists.
    EXPECT_FALSE(screen->bLoadingMark);
    EXPECT_FALSE(markShown);
    EXPECT_FALSE(screen->_effectLoading1 || screen->_effectLoading2) << "gone with the start animation";
    EXPECT_FALSE(screen->render_ani);
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
    const std::vector<nlohmann::json> lines = engine::Trace::TakeCaptured();
    ASSERT_EQ(Events(lines, "loading.open").size(), 1u);
    EXPECT_EQ(Events(lines, "loading.open")[0]["stars"], 0);
    EXPECT_EQ(Events(lines, "loading.closed").size(), 1u);
}

TEST_F(TransitionTest, WithStarsTheMarkAndItsCharacterShow) {
    // The second round switches from the lobby to the lobby again, so both rounds must give the
    // same result, including one resume on the current map and not two.
    for (const int stars : {1, 3}) {
        SCOPED_TRACE(stars);
        LoadingPlaySpine* screen = Switch(stars);
        ASSERT_NE(screen, nullptr);
        ASSERT_GT(StepUntil([&] { return scenes->GetLoadingStep() == Step::EndStartAnim; }), 0);
        EXPECT_TRUE(screen->bLoadingMark);
        EXPECT_TRUE(screen->pnlFront->gameObject()->activeSelf());
        EXPECT_TRUE(screen->render_ani);
        EXPECT_TRUE(screen->_effect) << "the bone effect follows \"fx\"";
        ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
        EXPECT_EQ(WorldMapScroll::instance()->stageBusResumes(), 1);
    }
}

TEST_F(TransitionTest, ATouchSpeedsTheRestUpUntilTheScreenGoes) {
    LoadingPlaySpine* screen = Switch(2);
    ASSERT_NE(screen, nullptr);
    // Lets the screen run a few frames first, to show that time is at normal speed before the
    // touch.
    world->RunFrames(3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    engine::ui::Input::Press({10.0f, 10.0f});
    // Press and release are kept frames apart so that the input is seen as held and then lifted;
    // the faster time must outlast the release.
    world->RunFrames(2);
    engine::ui::Input::Release({10.0f, 10.0f});
    world->RunFrames(2);
    EXPECT_EQ(engine::Time::timeScale(), LoadingPlaySpine::kTouchTimeScale);
    ASSERT_GT(StepUntil([&] { return scenes->IsIdle(); }), 0);
    world->Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// A transition animation that cannot be made ends the screen's part at once.
TEST_F(TransitionTest, AMissingAnimationDoesNotHoldTheSwitch) {
    FxPool::SetSpineMaker([](const std::string&, GameObject*) -> GameObject* { return nullptr; });
    Switch(1);
    const int frames = StepUntil([&] { return scenes->IsIdle(); });
    // Put back before the first assertion: a failed ASSERT leaves the test at once and would keep
    // the failing maker for later tests.
    FxPool::SetSpineMaker(nullptr);
    ASSERT_GT(frames, 0);
    // Under 0.6 s in all, so the switch did not sit out an animation or a timeout.
    EXPECT_LT(frames, 30);
    EXPECT_EQ(scenes->currentScene(), SceneName::Lobby);
}

// The loading scene object only schedules and cancels its own lobby call.
TEST_F(SceneSwitchTest, TheLoadingSceneObjectDoesNothingLasting) {
    auto* loading = GameObject::Create("LoadingScene")->AddComponent<LoadingScene>();
    world->Step();
    EXPECT_TRUE(loading->scheduled());
    // Three seconds, enough for the scheduled call to be cancelled. The manager's step stays None,
    // so no switch was ever begun.
    world->RunFrames(150);
    EXPECT_FALSE(loading->scheduled());
    EXPECT_EQ(world->activeScene().name(), "ConnectScene");
    EXPECT_EQ(scenes->GetLoadingStep(), Step::None);
}

}  // namespace
