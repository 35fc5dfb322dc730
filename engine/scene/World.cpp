/*
 * Runs the frame loop and the life cycle of objects, components, routines and delayed calls.
 * RunFrame sets the order: a pending scene load, the clocks, starts, updates, routines, delayed
 * calls, the later phases, then destruction and compaction. Callbacks may change the lists being
 * walked, so removal leaves an empty slot or a finished flag, and Compact closes the gaps once the
 * walks are over. Component callbacks run inside Guard, which logs what they throw. Destroy marks
 * and queues, while DestroyNow runs the callbacks and frees at once. The free functions act on the
 * world gCurrent points to.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/io/Log.h"
#include "engine/scene/RoutineState.h"
#include "engine/scene/SceneEdits.h"
#include "engine/scene/Trace.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
// Components a world has room for before its lists first grow (a stage with its pools filled
// has a few thousand).
constexpr size_t kReservedComponents = 16384;
int gScreenWidth = 720;
int gScreenHeight = 1280;

// Calls f for the object and its descendants, depth first; the child list is re-read at each
// step so callbacks that add children are tolerated.
template <class F>
void ForEachInTree(GameObject* object, F&& f) {
    // The children are read after this call, so f must not free the object it is given.
    f(object);
    for (size_t i = 0; i < object->childCount(); ++i)
        ForEachInTree(object->GetChild(i), f);
}
}  // namespace

int Screen::width() {
    return gScreenWidth;
}
int Screen::height() {
    return gScreenHeight;
}
void Screen::SetSize(int width, int height) {
    gScreenWidth = width;
    gScreenHeight = height;
}

World::World(WorldOptions options)
    : options_(options),
      previous_(gCurrent),
      random_(options.seed),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("Untitled")),
      lastWall_(std::chrono::steady_clock::now()) {
    SceneEdits::NoteStructure();
    // previous_ has already saved the world that was current, and the destructor puts it back;
    // nested worlds therefore have to be destroyed in reverse order of creation.
    gCurrent = this;
    // Room for a stage's objects up front, so that the registry and the frame lists do not
    // regrow (copying every entry) in the middle of play.
    components_.reserve(kReservedComponents);
    for (auto& list : frameLists_)
        list.reserve(kReservedComponents / 2);
}

World::~World() {
    SceneEdits::NoteStructure();
    tearingDown_ = true;
    auto destroyRoots = [this](Scene& scene) {
        // Goes on until the list is empty, so roots that callbacks add to this scene meanwhile are
        // destroyed too.
        while (!scene.roots_.empty())
            DestroyNow(scene.roots_.back().get());
    };
    destroyRoots(*active_);
    destroyRoots(*persistent_);
    // Frames still held by a record are destroyed without resuming the routines that wait for
    // them.
    for (auto& state : routines_)
        if (state->handle) {
            state->handle.destroy();
            state->handle = {};
        }
    routines_.clear();
    // Restored last, so that callbacks and the locals of coroutine frames destroyed above still
    // reach this world through Current().
    gCurrent = previous_;
}

World& World::Current() {
    if (!gCurrent) throw std::logic_error("no world: create an engine::World first");
    return *gCurrent;
}

World* World::CurrentOrNull() {
    return gCurrent;
}

// Keeps an exception from one callback from ending the frame: it is logged and the caller goes on.
// c may be null for work of the engine itself, and it is read only when f has thrown.
template <class F>
void World::Guard(const Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(what, " of ", c ? c->TypeName() : std::string("engine"), " on '",
                   c && c->gameObject() ? c->gameObject()->name() : std::string(), "' threw: ", e.what());
    } catch (...) {
        Log::Error(what, " of ", c ? c->TypeName() : std::string("engine"),
                   " threw a non-standard exception");
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

void World::Step() {
    // With a fixed step the wall clock plays no part, so each call advances time by the same
    // amount however long the frame took.
    if (options_.fixedStep) {
        RunFrame(detail::SecondsToMicros(options_.fixedDeltaTime));
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(now - lastWall_).count();
    lastWall_ = now;
    // Limits a frame to 0.1 seconds. After a stall of 2.5 seconds time advances by 100000
    // microseconds, and the rest is dropped because lastWall_ has already moved to now.
    RunFrame(std::clamp<int64_t>(micros, 0, 100000));
}

void World::StepWithDelta(float unscaledDelta) {
    RunFrame(detail::SecondsToMicros(unscaledDelta));
}

void World::RunFrames(int count) {
    for (int i = 0; i < count && !quit_; ++i)
        Step();
}

void World::AdvanceTime(int64_t unscaledDelta) {
    ++frameCount_;
    unscaledDeltaMicros_ = unscaledDelta;
    // Only the scaled clock follows timeScale_: 16667 microseconds at scale 0.5 make 8333.5,
    // rounded to 8334. At scale 0 the scaled clock stands still, so WaitSeconds does not end while
    // WaitRealSeconds still does.
    deltaMicros_ = static_cast<int64_t>(std::llround(static_cast<double>(unscaledDelta) * timeScale_));
    timeMicros_ += deltaMicros_;
    unscaledTimeMicros_ += unscaledDelta;
    realTimeMicros_ += unscaledDelta;
}

void World::RunFrame(int64_t unscaledDelta) {
    if (inFrame_) throw std::logic_error("World::Step called from inside a frame");
    inFrame_ = true;
    // Loading happens before the clocks advance and before any callback of the frame, so no pass
    // is walking the old scene's components. Starts queued by the builder run later in this same
    // frame.
    if (hasPendingScene_) PerformSceneLoad();
    AdvanceTime(unscaledDelta);
    RunHooks(FramePhase::PreUpdate);
    RunStarts();
    RunUpdates(false);
    RunRoutines(false);
    RunDelayedCalls();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    RunUpdates(true);
    RunHooks(FramePhase::Render);
    RunRoutines(true);
    RunEndOfFrameCallbacks();
    RunHooks(FramePhase::EndOfFrame);
    // Destruction comes after the passes above, so an object marked during the frame stays
    // allocated until here. Compact has to follow, because it moves entries and closes the holes
    // that destruction leaves.
    ProcessDestroys();
    Compact();
    Trace::Flush();
    inFrame_ = false;
}

void World::RunHooks(FramePhase phase) {
    // The due hooks are copied first, so a hook may add or remove hooks while it runs. One added
    // now waits for the phase's next run; one removed now still runs this time if it was due.
    std::vector<std::function<void()>> due;
    for (const auto& hook : hooks_)
        if (hook.phase == phase) due.push_back(hook.fn);
    for (auto& fn : due)
        Guard(nullptr, "frame hook", fn);
}

uint64_t World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // Delayed calls take their ids from the same counter, so a hook and a delayed call do not
    // share an id.
    hooks_.push_back({++lastId_, phase, std::move(hook)});
    return lastId_;
}

void World::RemoveFrameHook(uint64_t id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::RunStarts() {
    // Start may create or enable other components. Their starts land in the emptied queue and run
    // in a further round, still before this frame's Update pass.
    while (!pendingStarts_.empty()) {
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared even when Start is skipped below, so a component that was disabled before
            // its Start can be queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || c->destroyed_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
            // Set before the call, so that enabling the component again from within Start does not
            // queue a second one.
            c->started_ = true;
            Guard(c, "Start", [c] { c->Start(); });
        }
    }
}

template <class F>
void World::RunFrameList(int list, const char* what, F&& call) {
    const std::vector<FrameEntry>& entries = frameLists_[list];
    // The size is read at every step: callers enabled during the pass after its place still run
    // in it (those registered during it have not started yet).
    int64_t& at = frameCursor_[list];
    for (at = 0; at < static_cast<int64_t>(entries.size()); ++at) {
        Component* c = entries[static_cast<size_t>(at)].component;
        // A null component is a hole left by LeaveFrameLists. The other flags are tested here
        // because an earlier callback in the same pass may have changed them.
        if (!c || !c->started_ || !c->enabled_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_)
            continue;
        Guard(c, what, [&call, c] { call(c); });
    }
    // -1 means that no pass is running; it is below any insert position, so JoinFrameLists then
    // leaves the cursor alone.
    at = -1;
}

// The list numbers 0, 1 and 2 follow the order of kListBits in JoinFrameLists and LeaveFrameLists;
// the three places have to change together.
void World::RunUpdates(bool late) {
    if (late)
        RunFrameList(1, "LateUpdate", [](Component* c) { c->LateUpdate(); });
    else
        RunFrameList(0, "Update", [](Component* c) { c->Update(); });
}

void World::RunEndOfFrameCallbacks() {
    RunFrameList(2, "OnEndOfFrame", [](Component* c) { c->OnEndOfFrame(); });
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    builders_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("scene '", name, "' is not registered");
        return false;
    }
    // Only noted here; the load runs at the start of the next frame. Of several requests made
    // before that, the last one wins.
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
    return true;
}

void World::PerformSceneLoad() {
    // Cleared before any callback runs, so a LoadScene call made during the load stays pending for
    // the following frame. The name is copied for the same reason, as such a call overwrites
    // pendingScene_.
    hasPendingScene_ = false;
    const std::string name = pendingScene_;
    std::unique_ptr<Scene> old = std::move(active_);
    // The new scene takes its place before the old roots are destroyed, so their callbacks already
    // find it active. Roots in persistent_ are not touched.
    active_ = std::make_unique<Scene>(name);
    SceneEdits::NoteStructure();
    while (!old->roots_.empty())
        DestroyNow(old->roots_.back().get());
    // The empty scene a world starts with was never loaded, so it is never reported unloaded.
    if (activeWasLoaded_) {
        Trace::Event("scene_unloaded", {{"scene", old->name()}});
        // The old scene object is still alive for the listeners, but its roots are gone by now.
        sceneUnloaded.Raise(*old);
    }
    activeWasLoaded_ = true;
    auto it = builders_.find(name);
    if (it != builders_.end()) {
        // A copy, so that registering the same name from within the builder does not replace the
        // function while it runs.
        SceneBuilder builder = it->second;
        Guard(nullptr, "scene builder", [&] { builder(*active_); });
    }
    Trace::Event("scene_loaded", {{"scene", name}});
    // Raised after the build, and also when the builder threw, since Guard has taken the
    // exception.
    sceneLoaded.Raise(*active_);
}

// ---------------------------------------------------------------------------------------------
// App life

void World::Pause(bool paused) {
    Trace::Event(paused ? "app_pause" : "app_resume");
    // The count is fixed before the loop, so components registered by these callbacks are not
    // told. Slots are read by index because registration may reallocate the list.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->awoken_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) continue;
        Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    }
}

void World::Quit() {
    if (quit_) return;
    Trace::Event("app_quit");
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->awoken_ || c->destroyed_ || !c->gameObject_->activeInHierarchy_) continue;
        Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
    // RunFrames reads this before each step, so a frame in progress still runs to its end.
    quit_ = true;
}

// ---------------------------------------------------------------------------------------------
// Lookups

GameObject* World::FindObject(std::string_view name) const {
    // Persistent objects win over those of the active scene, and within a tree a parent wins over
    // its children. Inactive objects and objects marked for destruction are passed over, but their
    // children are still visited.
    GameObject* found = nullptr;
    auto search = [&](const Scene& scene) {
        for (const auto& root : scene.roots_) {
            if (found) return;
            ForEachInTree(root.get(), [&](GameObject* o) {
                if (!found && o->activeInHierarchy_ && !o->destroyed_ && o->name() == name) found = o;
            });
        }
    };
    search(*persistent_);
    if (!found) search(*active_);
    return found;
}

size_t World::routineCount() const {
    // Finished records stay in the list until Compact, so the size of the list would count too
    // many.
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

// ---------------------------------------------------------------------------------------------
// Object model plumbing

void World::Register(Component* c) {
    // The index is the component's current slot and changes in Compact. The order number stays for
    // life and is the sort key of the frame lists.
    c->registryIndex_ = static_cast<int64_t>(components_.size());
    c->registrationOrder_ = ++lastRegistration_;
    components_.push_back(c);
}

void World::Unregister(Component* c) {
    if (c->registryIndex_ < 0) return;
    // The slot is emptied rather than erased, so the indexes stored in other components and the
    // loops walking the list stay right until Compact. An index of -1 marks an unregistered
    // component and makes a second call do nothing.
    components_[static_cast<size_t>(c->registryIndex_)] = nullptr;
    c->registryIndex_ = -1;
    ++componentHoles_;
    LeaveFrameLists(c);
}

std::vector<World::FrameEntry>::iterator World::FindFrameEntry(std::vector<FrameEntry>& list,
                                                               uint64_t order) {
    // The binary search relies on the list being sorted by order. Holes keep their order number,
    // so they do not disturb it.
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const FrameEntry& e, uint64_t o) { return e.order < o; });
}

void World::JoinFrameLists(Component* c) {
    if (c->registryIndex_ < 0) return;
    constexpr uint8_t kListBits[3] = {Component::kUpdate, Component::kLateUpdate, Component::kEndOfFrame};
    const uint64_t order = c->registrationOrder_;
    for (int k = 0; k < 3; ++k) {
        const uint8_t bit = kListBits[k];
        // Skips callbacks the component does not have and lists it is already in, so a repeated
        // call adds no second entry.
        if (!(c->frameCallbacks_ & bit) || (c->frameListsJoined_ & bit)) continue;
        c->frameListsJoined_ |= bit;
        std::vector<FrameEntry>& list = frameLists_[k];
        // With orders 3, 5 and 9 in the list, 12 is appended, 4 is inserted at index 1, and 5
        // takes back its hole. A component whose own hole is last has an equal order and goes on
        // to the search.
        if (list.empty() || list.back().order < order) {
            // New components come last in the order (the common case).
            list.push_back({order, c});
            continue;
        }
        const auto at = FindFrameEntry(list, order);
        if (at != list.end() && at->order == order) {
            // Its own hole, left earlier in the frame.
            at->component = c;
            --frameListHoles_[k];
            continue;
        }
        const auto index = static_cast<int64_t>(at - list.begin());
        list.insert(at, {order, c});
        // Keeps the cursor on the entry being run. With the cursor at 2 on order 9, inserting 4 at
        // index 1 moves 9 to index 3; without the step the pass would run 9 twice. The inserted
        // component waits for the next pass.
        if (frameCursor_[k] >= index) ++frameCursor_[k];
    }
}

void World::LeaveFrameLists(Component* c) {
    constexpr uint8_t kListBits[3] = {Component::kUpdate, Component::kLateUpdate, Component::kEndOfFrame};
    for (int k = 0; k < 3; ++k) {
        const uint8_t bit = kListBits[k];
        if (!(c->frameListsJoined_ & bit)) continue;
        c->frameListsJoined_ &= static_cast<uint8_t>(~bit);
        std::vector<FrameEntry>& list = frameLists_[k];
        const auto at = FindFrameEntry(list, c->registrationOrder_);
        if (at == list.end() || at->component != c) continue;
        // The entry stays as a hole, so a running pass does not skip the one after it, and the
        // component can take it back if it is enabled again before Compact.
        at->component = nullptr;
        ++frameListHoles_[k];
    }
}

void World::AwakeAndEnable(Component* c) {
    if (!c->awoken_) {
        // Set before the call, so that activation from within Awake does not call Awake a second
        // time.
        c->awoken_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    // Awake may have destroyed the component or deactivated its object; OnEnable and Start then
    // have to wait or stay out.
    if (c->destroyed_ || !c->gameObject_ || !c->gameObject_->activeInHierarchy_) return;
    if (c->enabled_ && !c->onEnableCalled_) {
        // Pairs OnEnable with OnDisable. Set before the call, it lets a component that disables
        // itself inside OnEnable still get its OnDisable.
        c->onEnableCalled_ = true;
        // Joining before Start has run does no harm to the order of callbacks, since RunFrameList
        // skips components that have not started.
        JoinFrameLists(c);
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
        QueueStart(c);
    }
}

void World::Disable(Component* c) {
    // Without an earlier OnEnable there is nothing to undo. Clearing the flag before the callback
    // also stops a nested Disable from running OnDisable twice.
    if (!c->onEnableCalled_) return;
    c->onEnableCalled_ = false;
    LeaveFrameLists(c);
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::QueueStart(Component* c) {
    // Start runs once in a component's life, and the queued flag keeps a component switched off
    // and on again from entering the queue twice.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
}

void World::Activate(GameObject* root) {
    ForEachInTree(root, [this](GameObject* o) {
        if (!o->activeInHierarchy_) return;
        // The size is read at each step, so components that a callback adds to this object are
        // reached as well.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroyed_) AwakeAndEnable(c);
            if (!o->activeInHierarchy_) return;  // a callback deactivated it again
        }
    });
}

void World::Deactivate(GameObject* root) {
    ForEachInTree(root, [this](GameObject* o) {
        // The walk relies on the flags from before the change: objects that were already inactive
        // have had their callbacks and are skipped. Callers must therefore not clear the flags
        // first.
        if (!o->activeInHierarchy_) return;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            Disable(c);
            // Deactivating an object ends its components' routines, whereas Disable on its own
            // leaves them running.
            StopRoutinesOf(c);
        }
    });
    // The flags are refreshed after the callbacks, which thus still see the tree as active. An
    // object without a parent counts as having an active one.
    root->UpdateActiveInHierarchy(root->parent_ ? root->parent_->activeInHierarchy_ : true);
}

void World::DestroySubtreeCallbacks(GameObject* object) {
    SceneEdits::NoteStructure();
    // Two walks, so that the OnDisable calls of the whole subtree come before its first OnDestroy.
    // An inactive object skips the first walk.
    if (object->activeInHierarchy_) {
        ForEachInTree(object, [this](GameObject* o) {
            if (!o->activeInHierarchy_) return;
            for (size_t i = 0; i < o->components_.size(); ++i)
                Disable(o->components_[i].get());
        });
    }
    ForEachInTree(object, [this](GameObject* o) {
        o->destroyed_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            StopRoutinesOf(c);
            c->destroyed_ = true;
            // A component that was never awoken gets no OnDestroy. destroyed_ cannot serve as the
            // test here, because MarkForDestroy may have set it earlier in the frame.
            if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    });
    object->activeInHierarchy_ = false;
}

void World::FreeObject(GameObject* object) {
    // The registry and the frame lists hold plain pointers, so the components have to leave them
    // before the memory goes.
    ForEachInTree(object, [this](GameObject* o) {
        for (auto& c : o->components_)
            Unregister(c.get());
    });
    // Takes ownership from the parent or the scene; releasing it frees the object together with
    // its children.
    std::unique_ptr<GameObject> owned = object->DetachFromParent();
    owned.reset();
}

void World::DestroyNow(GameObject* object) {
    // Callbacks finish for the whole subtree before any of it is freed, so they can still reach
    // its other objects.
    DestroySubtreeCallbacks(object);
    FreeObject(object);
}

void World::DestroyNow(Component* c) {
    SceneEdits::NoteStructure();
    // Read up front, because erasing the list entry at the end frees c. The position is looked up
    // after the callbacks, as they may have changed the list.
    GameObject* owner = c->gameObject_;
    Disable(c);
    StopRoutinesOf(c);
    c->destroyed_ = true;
    if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    Unregister(c);
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::ProcessDestroys() {
    // OnDestroy may mark further objects; they are taken in another round and go in the same
    // frame.
    while (!pendingDestroys_.empty()) {
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& ref : batch) {
            Object* o = ref.get();
            // Null when the object has already gone, for instance with a parent destroyed earlier
            // in the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyNow(c);
        }
    }
}

void World::Compact() {
    if (componentHoles_ > 0) {
        // Shifts live components down in place and keeps their order: A, empty, C becomes A, C,
        // and C's index changes from 2 to 1. This is valid only while no loop is walking the list
        // by index.
        size_t out = 0;
        for (Component* c : components_)
            if (c) {
                c->registryIndex_ = static_cast<int64_t>(out);
                components_[out++] = c;
            }
        components_.resize(out);
        componentHoles_ = 0;
    }
    for (int k = 0; k < 3; ++k) {
        if (frameListHoles_[k] == 0) continue;
        std::vector<FrameEntry>& list = frameLists_[k];
        std::erase_if(list, [](const FrameEntry& entry) { return !entry.component; });
        frameListHoles_[k] = 0;
    }
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
    // An empty function means that the call has run or was cancelled. The owned flag tells a call
    // whose owner has gone from one that never had an owner.
    std::erase_if(delayed_, [](const DelayedCall& d) { return !d.fn || (d.owned && !d.owner); });
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine,
                                  const std::shared_ptr<RoutineState>& parent) {
    auto state = std::make_shared<RoutineState>();
    // The routine must hold a frame and the owner must not be null. From here on the record is
    // responsible for the frame, and FinishRoutine destroys it.
    state->handle = routine.Release();
    state->handle.promise().state = state;
    state->owner = Ref<Component>(owner);
    state->ownerRaw = owner;
    state->parent = parent;
    state->suspendedFrame = frameCount_;
    ++owner->routineCount_;
    // Entered before the first run, so a caller stands ahead of the routines nested in it.
    // StopRoutinesOf depends on this order.
    routines_.push_back(state);
    if (parent) parent->child = state;
    RoutineHandle handle(state);
    // Runs the routine right away up to its first suspension, so it may already have finished when
    // the handle is returned.
    ResumeRoutine(state);
    return handle;
}

void World::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || !state->handle) return;
    auto& promise = state->handle.promise();
    // The old wait is cleared, and the next co_await sets a new one.
    promise.wait = RoutineWait::None;
    promise.condition = nullptr;
    // While this is set, StopRoutine only leaves a request, since a frame must not be destroyed
    // while its own code is running. The request is honoured at the end of this function.
    state->running = true;
    state->handle.resume();
    state->running = false;
    state->suspendedFrame = frameCount_;
    // The promise caught the exception, so it does not come out of resume(). It is thrown again
    // here just to be logged and is not passed to a routine that awaits this one.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error("routine of ", state->ownerRaw && state->owner ? state->ownerRaw->TypeName() : "?",
                       " threw: ", e.what());
        } catch (...) {
            Log::Error("routine threw a non-standard exception");
        }
    }
    // The final suspend keeps the frame in existence after the last statement, so done() and the
    // promise can still be read here.
    if (state->stopRequested || promise.error || state->handle.done()) FinishRoutine(state);
}

void World::FinishRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) return;
    // Set before the frame is destroyed, so that a destructor of one of its locals that stops this
    // routine finds nothing left to do.
    state->finished = true;
    if (state->handle) {
        state->handle.destroy();
        state->handle = {};
    }
    if (Component* owner = state->owner.get()) --owner->routineCount_;
    state->child.reset();
    // Caller and nested routine hold each other by shared pointer. Both links are cut, or neither
    // record would be freed.
    std::shared_ptr<RoutineState> parent = std::move(state->parent);
    // After a normal end or an exception the caller resumes at once, in the same frame. Its wait
    // is not yet Child if the nested routine ended in its first run; the caller is then still
    // inside co_await and goes on by itself.
    if (parent && !parent->finished && !state->stopRequested && parent->handle &&
        parent->handle.promise().wait == RoutineWait::Child) {
        parent->child.reset();
        ResumeRoutine(parent);
    } else if (parent && state->stopRequested && !parent->finished && !parent->stopRequested &&
               parent->handle && parent->handle.promise().wait == RoutineWait::Child) {
        // A nested routine stopped on its own: its caller goes on in the next frame.
        parent->child.reset();
        parent->handle.promise().wait = RoutineWait::NextFrame;
    }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || state->stopRequested) return;
    state->stopRequested = true;
    // The request on the caller is set before this call, so FinishRoutine does not wake it when
    // the nested routine ends. The local copy keeps the nested record alive while links are cut.
    if (auto child = state->child) StopRoutine(child);
    if (!state->running) FinishRoutine(state);
}

void World::StopRoutinesOf(Component* owner) {
    // The count kept by StartRoutine and FinishRoutine spares a walk of the list for components
    // without routines.
    if (owner->routineCount_ <= 0) return;
    // Callers come before their nested routines in the list, so a nested routine stopped here
    // never wakes a caller that is being stopped too.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        auto state = routines_[i];
        if (state->ownerRaw == owner && !state->finished) StopRoutine(state);
    }
}

void World::RunRoutines(bool endOfFrame) {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // Read through the plain pointer (the list keeps the state alive to the end of the
        // frame); a handle is copied only for a routine that stops or resumes, since that may
        // start routines and grow the list.
        RoutineState* state = routines_[i].get();
        if (state->finished || state->running || !state->handle) continue;
        Component* owner = state->owner.get();
        // Whether the owner is enabled is not tested, so a disabled component's routines go on as
        // long as its object is active.
        if (!owner || !owner->gameObject_ || !owner->gameObject_->activeInHierarchy_) {
            StopRoutine(std::shared_ptr<RoutineState>(routines_[i]));
            continue;
        }
        auto& promise = state->handle.promise();
        bool due = false;
        if (endOfFrame) {
            // Has no test of the frame number, so a wait begun earlier in this frame ends in this
            // frame. A routine that waits for the end of frame again is not revisited, as the loop
            // has passed it.
            due = promise.wait == RoutineWait::EndOfFrame;
        } else if (state->suspendedFrame < frameCount_) {
            switch (promise.wait) {
                case RoutineWait::NextFrame:
                    due = true;
                    break;
                case RoutineWait::ScaledTime:
                    // A wait of 0.5 seconds begun at 2000000 has the target 2500000. With scaled
                    // steps of 16667 it is due on the 30th frame, when 500010 microseconds have
                    // passed.
                    due = timeMicros_ >= promise.targetMicros;
                    break;
                case RoutineWait::RealTime:
                    due = realTimeMicros_ >= promise.targetMicros;
                    break;
                case RoutineWait::Condition:
                    // A condition that throws leaves due false, so it is logged and tried again in
                    // the next frame.
                    Guard(owner, "routine condition",
                          [&] { due = !promise.condition || promise.condition(); });
                    break;
                // A routine waiting for a nested one is resumed by FinishRoutine and not by this
                // loop.
                default:
                    break;
            }
        }
        if (due) ResumeRoutine(std::shared_ptr<RoutineState>(routines_[i]));
    }
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

uint64_t World::Delay(float seconds, std::function<void()> fn, bool realTime) {
    return DelayFor(nullptr, seconds, std::move(fn), realTime);
}

uint64_t World::DelayFor(Component* owner, float seconds, std::function<void()> fn, bool realTime) {
    // The due time is counted on the clock chosen here, and RunDelayedCalls compares it with the
    // same one.
    const int64_t now = realTime ? realTimeMicros_ : timeMicros_;
    delayed_.push_back({++lastId_, Ref<Component>(owner), owner != nullptr, realTime,
                        now + detail::SecondsToMicros(seconds), frameCount_, std::move(fn)});
    return lastId_;
}

void World::CancelDelay(uint64_t id) {
    for (auto& call : delayed_)
        if (call.id == id) call.fn = nullptr;
}

void World::RunDelayedCalls() {
    const size_t count = delayed_.size();
    for (size_t i = 0; i < count; ++i) {
        DelayedCall& call = delayed_[i];
        // A call added in frame 10 runs in frame 11 at the earliest, even with a delay of zero.
        if (!call.fn || call.createdFrame >= frameCount_) continue;
        if (call.owned && (!call.owner || call.owner->destroyed_)) {
            call.fn = nullptr;
            continue;
        }
        const int64_t now = call.realTime ? realTimeMicros_ : timeMicros_;
        if (now < call.dueMicros) continue;
        // Moved out before it runs, so the entry counts as spent even if the function throws.
        std::function<void()> fn = std::move(call.fn);
        call.fn = nullptr;  // `call` may move as fn adds delayed calls; do not touch it after this
        Component* owner = call.owned ? call.owner.get() : nullptr;
        Guard(owner, "delayed call", fn);
    }
}

// ---------------------------------------------------------------------------------------------
// Free functions

void Destroy(Object* object) {
    // Chooses the overload by the actual type; a null pointer matches neither cast and does
    // nothing.
    if (auto* go = dynamic_cast<GameObject*>(object))
        Destroy(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        Destroy(c);
}

void Destroy(GameObject* object) {
    if (object) World::Current().MarkForDestroy(object);
}

void Destroy(Component* component) {
    if (component) World::Current().MarkForDestroy(component);
}

void World::MarkForDestroy(GameObject* object) {
    if (object->destroyed_) return;
    SceneEdits::NoteStructure();
    // Its components keep their own flags, so they go on being called until ProcessDestroys at the
    // end of the frame. The flag also keeps a second Destroy from queueing the object twice.
    object->destroyed_ = true;
    pendingDestroys_.emplace_back(object);
}

void World::MarkForDestroy(Component* component) {
    if (component->destroyed_) return;
    SceneEdits::NoteStructure();
    // RunFrameList and RunStarts test this flag, so the component gets no further Start or frame
    // callback, though OnDisable and OnDestroy still follow.
    component->destroyed_ = true;
    pendingDestroys_.emplace_back(component);
}

void DestroyImmediate(GameObject* object) {
    // Frees the object before returning, so the caller's pointer must not be used afterwards.
    if (object) World::Current().DestroyNow(object);
}

void DestroyImmediate(Component* component) {
    if (component) World::Current().DestroyNow(component);
}

GameObject* World::CloneNode(const GameObject& original, GameObject* parent, CloneMap& map) {
    // Copies one node without its components or children, and records the pair for
    // RemapReferences.
    GameObject* copy = GameObject::Create(original.name(), parent);
    copy->SetLayer(original.layer());
    copy->SetLocalPosition(original.localPosition());
    copy->SetLocalRotation(original.localRotation());
    copy->SetLocalScale(original.localScale());
    map.Add(&original, copy);
    return copy;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    return World::Current().CloneTree(original, parent);
}

GameObject* World::CloneTree(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<Component*> cloned;
    // The copy's root stays inactive while the tree is built, so no callback sees a half copy.
    GameObject* root = CloneNode(original, parent, map);
    root->SetName(original.name() + "(Clone)");
    // Written straight to the fields, so that no deactivation callbacks run.
    root->activeSelf_ = false;
    root->activeInHierarchy_ = false;

    struct Pending {
        const GameObject* from;
        GameObject* to;
    };
    // An explicit stack instead of recursion. Children are created in the original order, though
    // the subtrees are then filled from the last child to the first.
    std::vector<Pending> stack{{&original, root}};
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        for (const auto& c : p.from->components_) {
            if (c->destroyed_) continue;
            std::unique_ptr<Component> copy = c->Clone();
            if (!copy) {
                Log::Warning("'", c->TypeName(), "' on '", p.from->name(), "' cannot be cloned; left out");
                continue;
            }
            Component* raw = p.to->Attach(std::move(copy));
            map.Add(c.get(), raw);
            cloned.push_back(raw);
        }
        for (const auto& child : p.from->children_) {
            if (child->destroyed_) continue;
            GameObject* childCopy = CloneNode(*child, p.to, map);
            // Each child keeps its own switch but counts as inactive until the root is activated
            // below.
            childCopy->activeSelf_ = child->activeSelf_;
            childCopy->activeInHierarchy_ = false;
            stack.push_back({child.get(), childCopy});
        }
    }
    // Waits until the whole tree is in the map, because a component may refer to an object or
    // component that was cloned after it.
    for (Component* c : cloned)
        Guard(c, "RemapReferences", [&] { c->RemapReferences(map); });
    // Activation comes last, so callbacks it sets off find a complete tree with its references
    // remapped. The copy of an inactive original stays inactive.
    root->SetActive(original.activeSelf_);
    return root;
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) World::Current().MoveToPersistent(object);
}

void World::MoveToPersistent(GameObject* object) {
    // A scene owns just its roots, so the whole tree moves even when a child is passed.
    GameObject* root = object->root();
    if (root->scene_ == persistent_.get()) return;
    // The tree is owned by this local until it enters roots_; leaving the function before that
    // would free it.
    std::unique_ptr<GameObject> owned = root->DetachFromParent();
    root->SetSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(std::move(owned));
}

}  // namespace engine
