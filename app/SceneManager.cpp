/*
 * Drives a switch from one scene to another as a chain of steps: loading screen, a pause of at
 * least one frame, resource removal, bundle opening, scene load and end. LoadScene starts the
 * chain and ChangeLoadingStep runs the work of the step it enters, which often enters the next one
 * itself; screen callbacks, Update, coroutines and IngameLoadingEnd carry it over the waits. A
 * switch counter lets a newer switch overrule the callbacks of an older one. The loading screen
 * outlives the End step, since it is destroyed when it reports that its closing animation is over.
 */
#include "app/SceneManager.h"

#include <array>
#include <cmath>

#include "app/AppManager.h"
#include "app/AppTemplates.h"
#include "app/LoadingPlaySpine.h"
#include "app/LoadingSceneFading.h"
#include "core/LocalData.h"
#include "deco/DecorationMap.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/SoundManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/ViewTemplates.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;

namespace {

using SceneName = SceneManager::SceneName;
using SceneChangeEffect = SceneManager::SceneChangeEffect;
using LoadingStep = SceneManager::LoadingStep;

// This table and the two below are indexed by the numeric value of their enum, so their order must
// follow the enumerators. The names here are for text and traces; kEngineScenes holds the
// differently spelled names passed to the world, for example "InGame" against "IngameScene".
constexpr std::array<std::string_view, 3> kSceneNames{"Connect", "Lobby", "InGame"};
constexpr std::array<const char*, 3> kEngineScenes{"ConnectScene", "LobbyScene", "IngameScene"};
constexpr std::array<std::string_view, 5> kEffectNames{"None", "Normal", "FadeInOutItem",
                                                       "FadeInOutCharacter", "LoadingWithSpine"};

// The restart popup's text when a scene's bundles do not open.
constexpr const char* kBundleFailedText = "341";

// StartLoadingScreen and EndStep both branch on this test, so an effect added here gets the fading
// curtain at the start and its fade-out at the end.
bool IsCurtain(SceneChangeEffect effect) {
    return effect == SceneChangeEffect::Normal || effect == SceneChangeEffect::FadeInOutItem ||
           effect == SceneChangeEffect::FadeInOutCharacter;
}

LoadingType CurtainLayout(SceneChangeEffect effect) {
    switch (effect) {
        case SceneChangeEffect::FadeInOutCharacter:
            return LoadingType::Character;
        case SceneChangeEffect::FadeInOutItem:
            return LoadingType::Item;
        default:
            return LoadingType::Normal;
    }
}

}  // namespace

// ---- Names ----

std::string_view SceneManager::SceneNameText(SceneName scene) {
    // A value outside the table gives an empty text instead of reading past the array.
    const auto i = static_cast<size_t>(scene);
    return i < kSceneNames.size() ? kSceneNames[i] : std::string_view{};
}

// The match is exact and case-sensitive: "Lobby" is found at index 1 and becomes that enumerator,
// while "lobby" gives nullopt.
std::optional<SceneManager::SceneName> SceneManager::SceneNameFromText(std::string_view text) {
    for (size_t i = 0; i < kSceneNames.size(); ++i)
        if (kSceneNames[i] == text) return static_cast<SceneName>(i);
    return std::nullopt;
}

std::string_view SceneManager::EffectText(SceneChangeEffect effect) {
    const auto i = static_cast<size_t>(effect);
    return i < kEffectNames.size() ? kEffectNames[i] : std::string_view{};
}

const char* SceneManager::EngineSceneName(SceneName scene) {
    const auto i = static_cast<size_t>(scene);
    return i < kEngineScenes.size() ? kEngineScenes[i] : "";
}

// One set of hooks shared by all callers and built on first use. An unset hook has a fallback:
// loadObject falls back to the view templates, and the two bundle steps go on without doing
// anything.
SceneManager::Resources& SceneManager::resources() {
    static Resources hooks;
    return hooks;
}

GameObject* SceneManager::LoadObject(const std::string& name) {
    if (const auto& load = resources().loadObject) return load(name);
    return ViewTemplates::Build(name, nullptr);
}

// ---- Life ----

void SceneManager::Awake() {
    cSingletonObject<SceneManager>::Awake();
    // A second instance stops here, so it neither registers the templates again nor touches the
    // restart hook.
    if (instance.get() != this) return;
    RegisterAppTemplates();
    // The restart popup outside the Connect scene switches back to it, with no curtain (unless a
    // test has put its own hook in).
    if (auto& hook = PopupManager::restartHooks().loadConnectScene; !hook)
        hook = [] { SceneManager::GetInstance()->LoadScene(SceneName::Connect, SceneChangeEffect::None); };
}

void SceneManager::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    // The timeout runs on real time and applies only while the screen has not reported. Setting
    // the flag below also makes a late report from that screen do nothing in
    // OnCompleteLoadingStart.
    if (_loadingStep == LoadingStep::LoadingAnimation && !_loadingStartAnimation &&
        now - _stepOneRealTime >= kLoadingScreenTimeout) {
        // The screen never said it was up: go on as without one.
        engine::Log::Warning("the loading screen of the switch to ", SceneNameText(_loadingScene),
                             " did not report that it was up within ", kLoadingScreenTimeout,
                             " s; the switch goes on without it");
        engine::Trace::Event("scene.screenTimeout", {{"target", SceneNameText(_loadingScene)}});
        _loadingStartAnimation = true;
        ChangeLoadingStep(LoadingStep::EndStartAnim);
    }
    // The step must have been entered in an earlier frame: entered in frame 120, it moves on in
    // frame 121 at the earliest, even when the timeout above entered it during this same Update.
    if (_loadingStep == LoadingStep::EndStartAnim && engine::Time::frameCount() > _endStartAnimFrame) {
        // The action is taken out of the member before it runs, so it runs once, and an action
        // that it sets itself for a later switch is not wiped.
        if (std::function<void()> action = std::exchange(_changeSpineCallFunc, nullptr)) action();
        // The action may have started another switch.
        if (_loadingStep == LoadingStep::EndStartAnim) ChangeLoadingStep(LoadingStep::RemoveResources);
    }
}

// ---- Operations ----

void SceneManager::LoadScene(SceneName target, SceneChangeEffect effect) {
    // _currentScene keeps the old scene until EndStep. Calling this during a switch is allowed:
    // StartLoadingScreen then makes the running one obsolete.
    _loadingScene = target;
    _sceneChangeEffect = effect;
    ChangeLoadingStep(LoadingStep::LoadingAnimation);
}

// Holds a single action, run by Update when the EndStartAnim step is over; a second call before
// that replaces the first.
void SceneManager::SetChangeSpineCallFunc(std::function<void()> action) {
    _changeSpineCallFunc = std::move(action);
}

// Completes a switch to InGame, whose LoadScene step waits for this call. When no such switch is
// waiting, the target is set first so that EndStep records InGame as the current scene.
void SceneManager::IngameLoadingEnd() {
    if (_loadingScene != SceneName::InGame || _loadingStep != LoadingStep::LoadScene) {
        engine::Log::Debug("the in-game scene is up without a switch to it");
        _loadingScene = SceneName::InGame;
    }
    ChangeLoadingStep(LoadingStep::End);
}

bool SceneManager::IsIdle() const {
    // After a finished switch the step rests at End, so End counts as not switching. The screens
    // are tested too because they are still closing after End.
    const bool switching = _loadingStep != LoadingStep::None && _loadingStep != LoadingStep::End;
    return !switching && !_loadingFading && !_loadingSpine;
}

void SceneManager::SetCurrentScene(SceneName scene) {
    // Sets target and current scene together without running a step, so nothing is loaded and no
    // screen appears.
    _loadingScene = scene;
    _currentScene = scene;
}

void SceneManager::ChangeLoadingStep(LoadingStep step) {
    // The step is stored and traced before its work starts, because that work may call this method
    // again. RemoveResources, for example, enters LoadResources from inside this call, and the
    // trace still lists them in order.
    _loadingStep = step;
    if (step != LoadingStep::None) TraceStep();
    switch (step) {
        case LoadingStep::LoadingAnimation:
            return StartLoadingScreen();
        case LoadingStep::EndStartAnim:
            // Only the frame is noted here; Update does the rest in a later frame.
            _endStartAnimFrame = engine::Time::frameCount();
            return;
        case LoadingStep::RemoveResources:
            return RemoveResourcesStep();
        case LoadingStep::LoadResources:
            return LoadResourcesStep();
        case LoadingStep::LoadScene:
            return LoadSceneStep();
        case LoadingStep::End:
            return EndStep();
        case LoadingStep::None:
            return;
    }
}

void SceneManager::TraceStep() const {
    engine::Trace::Event("scene.step", {{"target", SceneNameText(_loadingScene)},
                                        {"effect", EffectText(_sceneChangeEffect)},
                                        {"step", static_cast<int>(_loadingStep)}});
}

// ---- Step 1: the loading screen ----

void SceneManager::StartLoadingScreen() {
    ++_switchId;
    // A coroutine left from an earlier switch would otherwise go on and push this switch through
    // its steps.
    if (_switchRoutine.state().lock()) StopCoroutine(_switchRoutine);
    _switchRoutine = {};
    _stepOneRealTime = engine::Time::realtimeSinceStartup();
    _loadingStartAnimation = false;
    const engine::Ref<SceneManager> self(this);
    const uint64_t id = _switchId;
    // Wraps a member function so that it runs only for the switch that registered it. A callback
    // made under id 4 does nothing once another LoadScene has raised _switchId to 5, or once the
    // manager is gone.
    auto ifCurrent = [self, id](void (SceneManager::*member)()) {
        return [self, id, member] {
            SceneManager* manager = self.get();
            if (manager && manager->_switchId == id) (manager->*member)();
        };
    };

    if (IsCurtain(_sceneChangeEffect)) {
        DestroyLoadingScreens();
        GameObject* object = LoadObject(kFadingTemplate);
        LoadingSceneFading* curtain = object ? object->GetComponent<LoadingSceneFading>() : nullptr;
        if (curtain) {
            _loadingFading = engine::Ref<LoadingSceneFading>(curtain);
            curtain->SetLoadingType(CurtainLayout(_sceneChangeEffect), false);
            curtain->BeginFade(1);
            curtain->OnCompleteLoadingStep1.Clear();
            curtain->OnCompleteLoadingStep2.Clear();
            curtain->OnCompleteLoadingStep1.Add(ifCurrent(&SceneManager::OnCompleteLoadingStart));
            curtain->OnCompleteLoadingStep2.Add(ifCurrent(&SceneManager::OnCompleteLoadingEnd));
            return;
        }
        // An object without the expected component is of no use as a screen; it is removed and the
        // switch falls through to the path without one.
        if (object) engine::Destroy(object);
        engine::Log::Warning("the loading curtain \"", kFadingTemplate, "\" cannot be made; the switch to ",
                             SceneNameText(_loadingScene), " goes on without it");
    } else if (_sceneChangeEffect == SceneChangeEffect::LoadingWithSpine) {
        DestroyLoadingScreens();
        GameObject* object = LoadObject(kSpineResource);
        LoadingPlaySpine* screen = object ? object->GetComponent<LoadingPlaySpine>() : nullptr;
        if (screen) {
            object->SetActive(true);
            _loadingSpine = engine::Ref<LoadingPlaySpine>(screen);
            screen->OnCompleteLoadingStart.Clear();
            screen->OnCompleteLoadingEnd.Clear();
            screen->OnCompleteLoadingStart.Add(ifCurrent(&SceneManager::OnCompleteLoadingStart));
            screen->OnCompleteLoadingEnd.Add(ifCurrent(&SceneManager::OnCompleteLoadingEnd));
            // Started after the handlers are attached, so a report made during this call is not
            // lost.
            screen->LoadingStart(LocalData::lastPlayFinishStageStar());
            // The screen has to survive the scene load that it covers.
            engine::DontDestroyOnLoad(object);
            return;
        }
        if (object) engine::Destroy(object);
        engine::Log::Warning("the transition screen \"", kSpineResource, "\" cannot be made; the switch to ",
                             SceneNameText(_loadingScene), " goes on without it");
    }
    // With no screen to wait for, the flag is set at once; WaitResourceLoad would otherwise keep
    // looping on it.
    _loadingStartAnimation = true;
    ChangeLoadingStep(LoadingStep::EndStartAnim);
}

void SceneManager::OnCompleteLoadingStart() {
    // Late word from a screen the guard has already passed over changes nothing.
    if (_loadingStep != LoadingStep::LoadingAnimation || _loadingStartAnimation) return;
    if (LoadingPlaySpine* screen = _loadingSpine.get(); screen && screen->bLoadingMark) {
        screen->OnLoadingMark();
        screen->SetSpriteAniEnable();
    }
    _loadingStartAnimation = true;
    ChangeLoadingStep(LoadingStep::EndStartAnim);
    // The music stops once the screen has reported, and just for a switch into a stage; EndStep
    // takes care of the lobby music.
    if (_loadingScene == SceneName::InGame) SoundManager::StopBGM();
}

void SceneManager::OnCompleteLoadingEnd() {
    // The effect is still that of the switch being closed, because a newer switch would have
    // blocked this callback by its id.
    if (_sceneChangeEffect == SceneChangeEffect::LoadingWithSpine)
        if (WorldMapScroll* map = WorldMapScroll::instance()) map->ResumeStageBusAnimation();
    DestroyLoadingScreens();
}

void SceneManager::DestroyLoadingScreens() {
    if (LoadingPlaySpine* screen = _loadingSpine.get()) engine::Destroy(screen->gameObject());
    if (LoadingSceneFading* curtain = _loadingFading.get()) engine::Destroy(curtain->gameObject());
    _loadingSpine = {};
    _loadingFading = {};
}

// ---- Steps 3 to 5 ----

void SceneManager::RemoveResourcesStep() {
    if (const auto& remove = resources().removeSceneBundles) remove();
    // Unused assets and garbage: nothing is held beyond the scene objects in this build.
    ChangeLoadingStep(LoadingStep::LoadResources);
}

void SceneManager::LoadResourcesStep() {
    const engine::Ref<SceneManager> self(this);
    const uint64_t id = _switchId;
    // May be called at once or much later by the hook. The result is dropped if the manager is
    // gone, another switch has begun or the step has moved on.
    auto done = [self, id](bool success) {
        SceneManager* manager = self.get();
        if (!manager || manager->_switchId != id || manager->_loadingStep != LoadingStep::LoadResources)
            return;
        manager->_switchRoutine = manager->StartCoroutine(manager->WaitResourceLoad(success));
    };
    const auto& open = resources().openSceneBundles;
    // Connect opens no bundles, so the return to it after a bundle failure does not depend on
    // them.
    if (_loadingScene == SceneName::Connect || !open)
        done(true);
    else
        open(_loadingScene, done);
}

engine::Routine SceneManager::WaitResourceLoad(bool success) {
    // The scene never loads while the loading screen is still appearing.
    do {
        // At least one end of frame passes even when the flag is already set, so the scene load
        // never happens inside the call that reported the bundles.
        co_await engine::WaitEndOfFrame{};
    } while (!_loadingStartAnimation);
    if (success) {
        ChangeLoadingStep(LoadingStep::LoadScene);
        co_return;
    }
    engine::Log::Error("the asset bundles of the scene ", SceneNameText(_loadingScene),
                       " did not open; the player is asked to restart");
    // No End step follows a failure, so the screen is removed here. The step stays at
    // LoadResources, and IsIdle remains false until another switch is run.
    DestroyLoadingScreens();
    PopupManager::OpenRestartPopup(LocalizedString::GetString(kBundleFailedText), "CONFIRM");
}

void SceneManager::LoadSceneStep() {
    engine::World& world = engine::World::Current();
    switch (_loadingScene) {
        case SceneName::Connect:
            world.LoadScene(EngineSceneName(SceneName::Connect));
            ChangeLoadingStep(LoadingStep::End);
            break;
        case SceneName::Lobby:
            // This runs inside WaitResourceLoad, which returns right afterwards. The handle then
            // stands for the lobby routine, so that a new switch can stop it.
            _switchRoutine = StartCoroutine(_step4LoadingLobbyScene());
            break;
        case SceneName::InGame:
            // The in-game scene calls IngameLoadingEnd once its board is built.
            world.LoadScene(EngineSceneName(SceneName::InGame));
            break;
    }
}

// As a double, 0.03f is slightly below 0.03; times 1000 it rounds to 30, so the trace shows 0.03.
// The wait itself uses the unrounded value.
engine::Routine SceneManager::LobbyWait(float seconds) {
    // Written in whole milliseconds, as the routine's table gives them.
    engine::Trace::Event("scene.wait",
                         {{"seconds", std::round(static_cast<double>(seconds) * 1000.0) / 1000.0}});
    co_await engine::WaitSeconds(seconds);
}

engine::Routine SceneManager::_step4LoadingLobbyScene() {
    engine::World::Current().LoadScene(EngineSceneName(SceneName::Lobby));
    co_await LobbyWait(0.03f);
    if (UIManager* views = UIManager::GetInstance()) views->GetpnlView(UI_VIEW::StartPopup);
    co_await LobbyWait(0.08f);
    co_await LobbyWait(0.05f);
    if (GameObject* map = LoadObject(kWorldMapTemplate))
        map->SetName(kWorldMapTemplate);
    else
        engine::Log::Warning("the world map \"", kWorldMapTemplate, "\" cannot be made");
    if (GameObject* deco = LoadObject(kDecorationMapTemplate)) {
        deco->SetName(kDecorationMapTemplate);
        // The decoration map is made along with the world map but starts hidden.
        if (DecorationMap* map = deco->GetComponent<DecorationMap>()) map->SetVisible(false);
    } else {
        engine::Log::Warning("the decoration map \"", kDecorationMapTemplate, "\" cannot be made");
    }
    if (const LoadingPlaySpine* screen = _loadingSpine.get(); screen && screen->bLoadingMark)
        co_await LobbyWait(0.1f);
    ChangeLoadingStep(LoadingStep::End);
}

// ---- Step 6 ----

void SceneManager::EndStep() {
    // Unused assets and garbage: nothing to unload in this build.
    if (IsCurtain(_sceneChangeEffect)) {
        // The end of this fade raises OnCompleteLoadingStep2, which leads to OnCompleteLoadingEnd
        // and the removal of the curtain.
        if (LoadingSceneFading* curtain = _loadingFading.get()) curtain->BeginFade(-1);
    } else if (_sceneChangeEffect == SceneChangeEffect::LoadingWithSpine) {
        if (LoadingPlaySpine* screen = _loadingSpine.get()) screen->LoadingEnd();
    }
    // The first switch into the lobby or a stage starts the achievements manager (once).
    if (_loadingScene == SceneName::Lobby || _loadingScene == SceneName::InGame)
        if (AppManager* app = AppManager::PeekInstance()) app->InitAchievementManager();
    // The track is not started again when it was the last one played.
    if (_loadingScene == SceneName::Lobby && SoundManager::lastPlayedBgm != BGMState::bgm_main)
        SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
    _currentScene = _loadingScene;
}
