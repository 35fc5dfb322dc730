#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/cSingletonObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

class LoadingSceneFading;
class LoadingPlaySpine;

// The switch between the three scenes, behind a loading screen. A switch runs six steps:
//   1 LoadingAnimation  show the loading screen (effect 0: none, straight on to step 2)
//   2 EndStartAnim      the next frame: run the stored action once
//   3 RemoveResources   release the scene's asset bundles
//   4 LoadResources     open the target's bundles, wait for them and for the screen to be up
//   5 LoadScene         load the engine scene (the lobby through its routine; the in-game
//                       scene stays here until it calls IngameLoadingEnd)
//   6 End               close the loading screen, record the new current scene
// The loading screens are kept across scene loads and destroyed once they report that they
// have closed, at the next switch's step 1, or on a bundle failure.
//
// A loading screen that cannot be made, or that never reports that it has appeared, does not
// hold the switch: it goes on as without a screen, at once or 10 s of real time after step 1.
//
// Trace: "scene.step" {target, effect, step} on every step, "scene.wait" {seconds} for each
// wait of the lobby routine, "scene.screenTimeout" when the guard lets a switch go on.
class SceneManager : public cSingletonObject<SceneManager> {
public:
    enum class SceneName : int {
        Connect = 0,
        Lobby = 1,
        InGame = 2,
    };
    enum class SceneChangeEffect : int {
        None = 0,
        Normal = 1,
        FadeInOutItem = 2,
        FadeInOutCharacter = 3,
        LoadingWithSpine = 4,
    };
    enum class LoadingStep : int {
        None = 0,
        LoadingAnimation = 1,
        EndStartAnim = 2,
        RemoveResources = 3,
        LoadResources = 4,
        LoadScene = 5,
        End = 6,
    };

    // Seconds of real time after step 1 after which a switch goes on without its screen.
    static constexpr float kLoadingScreenTimeout = 10.0f;
    // The object templates of the loading screens and of the lobby's two map objects.
    static constexpr const char* kFadingTemplate = "LoadingSceneFading";
    static constexpr const char* kSpineResource = "Loading/LoadingPlaySpine";
    static constexpr const char* kWorldMapTemplate = "WorldMapScroll";
    static constexpr const char* kDecorationMapTemplate = "DecorationMap";

    // Member names ("Connect", "Lobby", "InGame"; "None" ... "LoadingWithSpine"), and back.
    static std::string_view SceneNameText(SceneName scene);
    static std::optional<SceneName> SceneNameFromText(std::string_view text);
    static std::string_view EffectText(SceneChangeEffect effect);
    // The engine scene each loads: "ConnectScene", "LobbyScene", "IngameScene".
    static const char* EngineSceneName(SceneName scene);

    // What the switch asks of the resource loader. Unset members: nothing to release, the
    // bundles open at once, objects come from the code template registry (ViewTemplates).
    struct Resources {
        // Releases the scene bundles (protected removal on, the common set kept).
        std::function<void()> removeSceneBundles;
        // Opens the bundles of a scene and calls done once with the outcome.
        std::function<void(SceneName scene, std::function<void(bool)> done)> openSceneBundles;
        // Makes an object from a template or built-in resource name, as a root of the active
        // scene; null when it cannot.
        std::function<engine::GameObject*(const std::string& name)> loadObject;
    };
    static Resources& resources();
    // Makes an object through resources().loadObject (the template registry by default).
    static engine::GameObject* LoadObject(const std::string& name);

    void Awake() override;
    void Update() override;

    // Stores the target and the effect and enters step 1. A call during a running switch starts
    // again at step 1.
    void LoadScene(SceneName target, SceneChangeEffect effect);
    // The action step 2 runs once (then forgets).
    void SetChangeSpineCallFunc(std::function<void()> action);
    // The in-game scene has opened its bundles and built its board: step 6. A call while no
    // switch to the in-game scene runs (the scene was loaded directly) just ends there.
    void IngameLoadingEnd();

    // The scene that is up; changes only at the end of step 6.
    SceneName currentScene() const { return _currentScene; }
    // The target of the running or last switch.
    SceneName loadingScene() const { return _loadingScene; }
    SceneChangeEffect sceneChangeEffect() const { return _sceneChangeEffect; }
    LoadingStep GetLoadingStep() const { return _loadingStep; }
    // Sets the step and runs its entry work.
    void ChangeLoadingStep(LoadingStep step);
    // No switch is running and no loading screen is left.
    bool IsIdle() const;

    LoadingSceneFading* loadingFading() const { return _loadingFading.get(); }
    LoadingPlaySpine* loadingSpine() const { return _loadingSpine.get(); }
    bool loadingStartAnimation() const { return _loadingStartAnimation; }

    // Destroys the loading screen of the running switch (the in-game scene calls it when its
    // board cannot be built, so that the restart popup is not left under the screen).
    void DestroyLoadingScreens();

    // Records a scene as up without a switch: the single-stage runner and tests, whose scenes
    // are built directly.
    void SetCurrentScene(SceneName scene);

private:
    void StartLoadingScreen();
    void OnCompleteLoadingStart();
    void OnCompleteLoadingEnd();
    void RemoveResourcesStep();
    void LoadResourcesStep();
    void LoadSceneStep();
    void EndStep();
    void TraceStep() const;
    engine::Routine WaitResourceLoad(bool success);
    engine::Routine _step4LoadingLobbyScene();
    engine::Routine LobbyWait(float seconds);

    SceneChangeEffect _sceneChangeEffect = SceneChangeEffect::FadeInOutItem;
    engine::Ref<LoadingSceneFading> _loadingFading;
    engine::Ref<LoadingPlaySpine> _loadingSpine;
    bool _loadingStartAnimation = false;
    SceneName _loadingScene = SceneName::Connect;
    SceneName _currentScene = SceneName::Connect;
    LoadingStep _loadingStep = LoadingStep::None;
    std::function<void()> _changeSpineCallFunc;

    // Frame in which step 2 was entered (its work waits for a later frame).
    int64_t _endStartAnimFrame = 0;
    // Real time of the last step 1, for the loading-screen guard.
    float _stepOneRealTime = 0.0f;
    // Each switch has a number; routines and callbacks of an earlier one do nothing.
    uint64_t _switchId = 0;
    engine::RoutineHandle _switchRoutine;
};
