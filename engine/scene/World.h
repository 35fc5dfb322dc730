#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

// Points in a frame where other engine parts hook in (see World::Step for the order).
enum class FramePhase : int { PreUpdate = 0, Tweens = 1, Animation = 2, Render = 3, EndOfFrame = 4 };

struct WorldOptions {
    // Headless runs step a fixed frame; a window run measures the wall clock between frames.
    bool fixedStep = true;
    float fixedDeltaTime = 0.02f;
    uint64_t seed = 0;
};

// The running game: scenes, objects, the frame loop, time, routines, delayed calls, the random
// source. One world is current at a time (tests make a fresh one per case).
//
// Order of work inside one frame (World::Step):
//   1. a scene load requested earlier is carried out (old scene destroyed, new one built)
//   2. time advances (scaled by the time scale), the frame count goes up
//   3. PreUpdate hooks (input, network polling)
//   4. Start for components enabled since the last frame
//   5. Update
//   6. routines waiting for a frame, for seconds or for a condition
//   7. delayed calls that are due
//   8. Tween hooks, then 9. Animation hooks (animation events)
//  10. LateUpdate
//  11. Render hooks
//  12. end of frame: routines waiting for it, OnEndOfFrame, EndOfFrame hooks
//  13. objects and components marked with Destroy are destroyed
// Nothing resumes in the frame it started waiting in, except end-of-frame waits.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Frames.
    void Step();
    // One frame with an explicit unscaled delta (window runs, tests).
    void StepWithDelta(float unscaledDelta);
    void RunFrames(int count);
    bool inFrame() const { return inFrame_; }

    // Time. Internally whole microseconds, so a fixed step never drifts.
    int64_t frameCount() const { return frameCount_; }
    float deltaTime() const { return deltaMicros_ * 1e-6f; }
    float unscaledDeltaTime() const { return unscaledDeltaMicros_ * 1e-6f; }
    float time() const { return static_cast<float>(timeMicros_ * 1e-6); }
    float unscaledTime() const { return static_cast<float>(unscaledTimeMicros_ * 1e-6); }
    float realtimeSinceStartup() const { return static_cast<float>(realTimeMicros_ * 1e-6); }
    int64_t timeMicros() const { return timeMicros_; }
    int64_t realTimeMicros() const { return realTimeMicros_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int vSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count) { vSyncCount_ = count; }
    bool fixedStep() const { return options_.fixedStep; }
    float fixedDeltaTime() const { return options_.fixedDeltaTime; }

    Random& random() { return random_; }

    // Scenes. Loading replaces the active scene (single mode) at the start of the next frame.
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    bool LoadScene(std::string_view name);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    // App life.
    void Pause(bool paused);
    // Sends OnApplicationQuit to every object and marks the run as ended.
    void Quit();
    bool quitRequested() const { return quit_; }

    // Hooks for engine parts that run at fixed points of the frame.
    uint64_t AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(uint64_t id);

    // Delayed calls without an owner (owned ones go through Component::Invoke).
    uint64_t Delay(float seconds, std::function<void()> fn, bool realTime = false);
    void CancelDelay(uint64_t id);

    // Lookups over the loaded scenes (persistent first, then active), depth first.
    GameObject* FindObject(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (c && !c->destroyed_ && c->gameObject_->activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // Counts, for tests and benchmarks.
    size_t liveComponentCount() const { return components_.size() - componentHoles_; }
    // The components the Update pass walks (enabled, on active objects, overriding Update).
    size_t updateCallerCount() const { return frameLists_[0].size() - frameListHoles_[0]; }
    size_t routineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Routine;
    friend class RoutineHandle;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend void DontDestroyOnLoad(GameObject*);

    void MarkForDestroy(GameObject* object);
    void MarkForDestroy(Component* component);
    GameObject* CloneTree(const GameObject& original, GameObject* parent);
    GameObject* CloneNode(const GameObject& original, GameObject* parent, CloneMap& map);
    void MoveToPersistent(GameObject* object);

    struct DelayedCall {
        uint64_t id;
        Ref<Component> owner;
        bool owned;
        bool realTime;
        int64_t dueMicros;
        int64_t createdFrame;
        std::function<void()> fn;
    };
    struct Hook {
        uint64_t id;
        FramePhase phase;
        std::function<void()> fn;
    };

    uint64_t DelayFor(Component* owner, float seconds, std::function<void()> fn, bool realTime);
    void RunFrame(int64_t unscaledDelta);
    void AdvanceTime(int64_t unscaledDelta);
    void PerformSceneLoad();
    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void RunEndOfFrameCallbacks();
    // One pass over a frame list: calls `call` on each started, live component in it.
    template <class F>
    void RunFrameList(int list, const char* what, F&& call);
    void RunRoutines(bool endOfFrame);
    void RunDelayedCalls();
    void ProcessDestroys();
    void Compact();

    // Object model plumbing.
    void Register(Component* c);
    void Unregister(Component* c);
    // Joins or leaves the frame lists of the callbacks the component overrides.
    void JoinFrameLists(Component* c);
    void LeaveFrameLists(Component* c);
    void Activate(GameObject* root);    // subtree became active in hierarchy
    void Deactivate(GameObject* root);  // subtree became inactive in hierarchy
    void AwakeAndEnable(Component* c);
    void Disable(Component* c);
    void QueueStart(Component* c);
    void DestroyNow(GameObject* object);
    void DestroyNow(Component* c);
    void DestroySubtreeCallbacks(GameObject* object);
    void FreeObject(GameObject* object);

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine,
                               const std::shared_ptr<RoutineState>& parent);
    void ResumeRoutine(const std::shared_ptr<RoutineState>& state);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void StopRoutinesOf(Component* owner);
    void FinishRoutine(const std::shared_ptr<RoutineState>& state);

    // Guards a user callback: logs an escaping exception with what was being called.
    template <class F>
    void Guard(const Component* c, const char* what, F&& f);

    WorldOptions options_;
    World* previous_ = nullptr;
    Random random_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool activeWasLoaded_ = false;

    std::vector<Component*> components_;
    size_t componentHoles_ = 0;
    uint64_t lastRegistration_ = 0;
    // The enabled components on active objects that override Update, LateUpdate and
    // OnEndOfFrame, in registration order, so each pass walks only its own live callers: pooled
    // objects waiting inactive cost a pass nothing. A component joins its lists when OnEnable
    // runs and leaves them when OnDisable runs; a leaving one leaves a hole (keeping its place in
    // the order) until the end of the frame. A component's entry is found by its order (binary
    // search), so a join in the middle moves entries but touches no other component.
    struct FrameEntry {
        uint64_t order;
        Component* component;
    };
    // The first entry of the list whose order is not below this one.
    static std::vector<FrameEntry>::iterator FindFrameEntry(std::vector<FrameEntry>& list, uint64_t order);
    std::vector<FrameEntry> frameLists_[3];
    size_t frameListHoles_[3] = {0, 0, 0};
    // The index a pass is at in each list (-1 outside the pass), so that a caller enabled during
    // the pass before that index does not move the pass back onto one it has already run.
    int64_t frameCursor_[3] = {-1, -1, -1};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Object>> pendingDestroys_;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> delayed_;
    std::vector<Hook> hooks_;
    uint64_t lastId_ = 0;

    int64_t frameCount_ = 0;
    int64_t deltaMicros_ = 0;
    int64_t unscaledDeltaMicros_ = 0;
    int64_t timeMicros_ = 0;
    int64_t unscaledTimeMicros_ = 0;
    int64_t realTimeMicros_ = 0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    std::chrono::steady_clock::time_point lastWall_;
    bool inFrame_ = false;
    bool quit_ = false;
    bool tearingDown_ = false;
};

// Engine-style accessors of the current world's clock.
struct Time {
    static float deltaTime() { return World::Current().deltaTime(); }
    static float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
    static float time() { return World::Current().time(); }
    static float unscaledTime() { return World::Current().unscaledTime(); }
    static float realtimeSinceStartup() { return World::Current().realtimeSinceStartup(); }
    static int64_t frameCount() { return World::Current().frameCount(); }
    static float timeScale() { return World::Current().timeScale(); }
    static void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
};

// The screen in design units; the window backend sets it, headless runs keep the default.
struct Screen {
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
