#pragma once

// Internal to the tween code: the tween records behind TweenHandle and the per-world runner.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Ease.h"
#include "engine/ui/TweenHandle.h"

namespace engine {
class World;
}

namespace engine::ui {

class SequenceCore;
class TweenRunner;
class Tweener;

// One tween or sequence. Times are whole microseconds; `position` is the time played, the delay
// included.
class TweenCore {
public:
    // Settings.
    int64_t delay = 0;
    int64_t duration = 0;  // one loop
    int loops = 1;         // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool relative = false;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> customEase;
    EaseCurve curve;
    int id = 0;
    Ref<const Object> target;
    // The target when it is a scene object (alive exactly while `target` is: one object).
    const GameObject* targetObject = nullptr;
    // The target as set (compared before its handle is read), and whether tweens run inside.
    const Object* targetRaw = nullptr;
    bool hasTarget = false;
    bool hasNested = false;
    std::function<void()> onComplete, onUpdate, onStepComplete, onKill;
    // An update callback that takes the time played (TweenHandle::OnUpdatePlayed); one of the two
    // is set at a time.
    std::function<void(int64_t)> onUpdatePlayed;

    // State.
    int64_t position = 0;
    int64_t firstFrame = 0;
    int loopsDone = 0;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool nested = false;  // driven by a sequence
    bool locked = false;  // has advanced at least once
    bool retired = false;
    // Set with `completed`; handles keep it after the tween has gone.
    std::shared_ptr<bool> completedFlag = std::make_shared<bool>(false);
    // Its place in the runner's list (increasing in list order), the runner while it is listed,
    // and the sequence it was placed in.
    uint64_t serial = 0;
    TweenRunner* runner = nullptr;
    SequenceCore* parent = nullptr;
    // Every target it or a tween inside it was ever given (see TweenRunner::Candidates): the
    // first, then the others.
    const Object* firstInvolved = nullptr;
    std::vector<const Object*> moreInvolved;
    template <class F>
    void ForEachInvolved(F&& f) const {
        if (!firstInvolved) return;
        f(firstInvolved);
        for (const Object* object : moreInvolved)
            f(object);
    }

    virtual ~TweenCore();
    void SetTarget(const Object* object);
    // Notes a target of this tween or of one inside it, for it and the sequences around it.
    void AddInvolved(const Object* object);
    bool TargetGone() const;
    bool active() const { return !killed && !completed; }
    // delay + duration × loops; -1 when it loops for ever.
    int64_t Total() const;
    // Moves to time t (the delay included) and applies the value there; with fire, calls the
    // loop and completion callbacks crossed on the way forwards.
    void Goto(int64_t t, bool fire);
    // Back to time 0 with the start value applied (a restarting sequence).
    virtual void Rewind();
    // Jumps to the end, calling what is crossed; infinite loops end with the current loop.
    void CompleteNow();
    // Stops without completion (target gone, or killed).
    void KillNow();
    // Calls onKill once, when the tween goes away (a sequence's tweens with it).
    virtual void Retire();
    // Whether this tween belongs to the object (or has this id, when object is null).
    bool Matches(const Object* object, int byId) const;
    // Kills the matching tweens inside (sequences); returns how many.
    virtual int KillNested(const Object* object, int byId, bool complete);
    // Whether it or a tween inside it is active and belongs to the object.
    virtual bool Involves(const Object* object) const;

    float Eased(float fraction) const;

protected:
    // Capture start values (the first time the tween reaches its start).
    virtual void OnStart() {}
    // Apply at loop `loop`, `inLoop` microseconds into it (0..duration).
    virtual void Advance(int loop, int64_t inLoop, bool fire) = 0;
};

// A timeline of tweens and callbacks (see Sequence).
class SequenceCore : public TweenCore {
public:
    SequenceCore() { hasNested = true; }

    struct Item {
        int64_t at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };

    // Places a tween or callback; false when the sequence already runs or the tween cannot go in.
    bool Insert(int64_t at, const std::shared_ptr<TweenCore>& tween);
    bool InsertCallback(int64_t at, std::function<void()> fn);
    // Moves everything later (prepending).
    bool Shift(int64_t by);
    bool Extend(int64_t by);
    int64_t end() const { return end_; }
    int64_t lastStart() const { return lastStart_; }

    ~SequenceCore() override;
    void Rewind() override;
    void Retire() override;
    int KillNested(const Object* object, int byId, bool complete) override;
    bool Involves(const Object* object) const override;

protected:
    void Advance(int loop, int64_t inLoop, bool fire) override;

private:
    void Place(Item item);
    void PlayTo(int64_t t, bool fire);
    std::vector<Item> items_;
    int64_t end_ = 0;
    int64_t lastStart_ = 0;
    int currentLoop_ = -1;
    int64_t previous_ = -1;
};

// Runs the tweens of one world from its tween step. Made on first use per world; the world's
// hook owns it, so it goes away with the world and leaves nothing behind.
class TweenRunner {
public:
    explicit TweenRunner(World& world);

    // The runner of the world, made and hooked on first use.
    static std::shared_ptr<TweenRunner> For(World& world);
    // The runner of the world if it has one.
    static std::shared_ptr<TweenRunner> Find(const World* world);
    static std::shared_ptr<TweenRunner> Current();

    World& world() const { return *world_; }
    // The first frame in which something started now advances.
    int64_t NextFrame() const;

    ~TweenRunner();

    void Add(const std::shared_ptr<TweenCore>& tween);
    const std::vector<std::shared_ptr<TweenCore>>& tweens() const { return tweens_; }
    // The listed tweens that were ever given the object as target, or hold a tween that was, in
    // list order (a superset of those that belong to it now); null when there are none.
    const std::vector<TweenCore*>* Candidates(const Object* object) const;
    // Counts the notes of a target that came after the tween was listed (a tween given a target
    // or a sequence given a tween later): they may go in out of list order.
    uint64_t lateNotes() const { return lateNotes_; }
    // Notes a listed top-level tween under the object (TweenCore::AddInvolved).
    void Note(TweenCore* tween, const Object* object);
    // A listed tween has ended or gone into a sequence: the next tick takes it off the list.
    void NeedSweep() { sweep_ = true; }

    void AddComponent(Tweener* tween);
    void RemoveComponent(Tweener* tween);

    void Tick();

private:
    struct ComponentEntry {
        Tweener* ptr;
        Ref<Tweener> ref;
    };
    World* world_;
    int64_t lastTime_;
    int64_t lastRealTime_;
    void Unlist(TweenCore* tween);

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    std::vector<ComponentEntry> components_;
    uint64_t lastSerial_ = 0;
    uint64_t lateNotes_ = 0;
    bool sweep_ = false;
    // Listed tweens by every target they were noted under, each list in list order. A list that
    // empties stays (pooled objects come back with new tweens) until many have emptied.
    std::unordered_map<const Object*, std::vector<TweenCore*>> byTarget_;
    size_t emptyLists_ = 0;
};

}  // namespace engine::ui
