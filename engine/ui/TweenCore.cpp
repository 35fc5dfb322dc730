/*
 * Runs tweens and sequences on a microsecond timeline, with one TweenRunner per world. The
 * runner's Tick moves each top-level tween by the frame's time through Goto, which works out the
 * loop and the time within it and hands them to Advance. A sequence's Advance places its children
 * with their own Goto, so nested tweens leave the runner's list. Ending only sets flags and asks
 * for a sweep; the end of Tick drops finished tweens and then calls their Retire. byTarget_
 * indexes tweens by object through raw pointers, kept in step by Add, Note and Unlist.
 */
#include "engine/ui/TweenCore.h"

#include <algorithm>
#include <utility>

#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

// ---- TweenCore ----

TweenCore::~TweenCore() = default;

void TweenCore::SetTarget(const Object* object) {
    hasTarget = object != nullptr;
    targetRaw = object;
    target = Ref<const Object>(object);
    targetObject = dynamic_cast<const GameObject*>(object);
    if (object) AddInvolved(object);
}

// Keeps an object once, the first in a plain field and others in the vector. A nested tween
// reports to its parent, so the outermost one is indexed under the objects of its children too.
void TweenCore::AddInvolved(const Object* object) {
    if (firstInvolved == object) return;
    for (const Object* known : moreInvolved)
        if (known == object) return;
    if (firstInvolved) {
        moreInvolved.push_back(object);
    } else {
        firstInvolved = object;
    }
    if (parent) {
        parent->AddInvolved(object);
    } else if (runner) {
        runner->Note(this, object);
    }
}

bool TweenCore::TargetGone() const {
    if (!hasTarget) return false;
    if (!target) return true;
    return targetObject && targetObject->isDestroying();
}

// The delay counts once, not per loop: delay 200, duration 500 and 3 loops give 1700. An endless
// tween gives -1, so callers must settle loops before using the sum.
int64_t TweenCore::Total() const {
    if (loops < 0) return -1;
    return delay + duration * std::max(loops, 1);
}

float TweenCore::Eased(float fraction) const {
    if (customEase) return customEase(fraction);
    if (!curve.empty()) return curve.Evaluate(fraction);
    return EaseValue(ease, fraction);
}

void TweenCore::Goto(int64_t t, bool fire) {
    if (t < 0) t = 0;
    position = t;
    // Set even during the delay: from the first move on, a sequence refuses Insert,
    // InsertCallback, Shift and Extend.
    locked = true;
    if (t < delay) return;
    if (!started) {
        started = true;
        OnStart();
        if (killed) return;
    }
    const int64_t local = t - delay;
    const int loopCount = loops < 0 ? -1 : std::max(loops, 1);
    int loop = 0;
    int64_t inLoop = 0;
    bool end = false;
    if (duration <= 0) {
        // A tween without length is at its end as soon as it starts.
        loop = loopCount < 0 ? 0 : loopCount - 1;
        inLoop = 0;
        end = true;
    } else if (loopCount > 0 && local >= duration * loopCount) {
        // The exact end stays in the last loop instead of opening a new one. With delay 200,
        // duration 500 and 3 loops, t = 1700 gives loop 2 at 500, while t = 950 gives loop 1 at
        // 250.
        loop = loopCount - 1;
        inLoop = duration;
        end = true;
    } else {
        loop = static_cast<int>(local / duration);
        inLoop = local % duration;
    }
    Advance(loop, inLoop, fire);
    if (killed) return;
    if (fire) {
        if (onUpdate) {
            onUpdate();
        } else if (onUpdatePlayed) {
            onUpdatePlayed(position);
        }
    }
    if (killed) return;
    const int loopsFinished = end ? std::max(loopCount, 1) : loop;
    while (loopsDone < loopsFinished) {
        ++loopsDone;
        if (fire && onStepComplete) onStepComplete();
        if (killed) return;
    }
    if (end && !completed) {
        // Marked before onComplete, so the callback already sees the tween as ended; calling a
        // copy keeps the function alive if the callback replaces onComplete.
        completed = true;
        if (runner) runner->NeedSweep();
        *completedFlag = true;
        if (fire && onComplete) {
            auto fn = onComplete;
            fn();
        }
    }
}

void TweenCore::Rewind() {
    // Goes back to the start of the first loop without callbacks. A tween that has not started was
    // never advanced, so there is nothing to put back.
    if (started) Advance(0, 0, false);
    position = 0;
    loopsDone = 0;
    completed = false;
    *completedFlag = false;
}

void TweenCore::CompleteNow() {
    if (!active()) return;
    // Gives an endless tween a finite Total: with 2 loops done it becomes a 3-loop tween and ends
    // at the close of the current loop.
    if (loops < 0) loops = loopsDone + 1;
    Goto(Total(), true);
    completed = true;
    if (runner) runner->NeedSweep();
    *completedFlag = true;
}

void TweenCore::KillNow() {
    killed = true;
    if (runner) runner->NeedSweep();
}

// Runs onKill at most once, after completion as well as after a kill. The function is moved out
// first, so the callback may change the field.
void TweenCore::Retire() {
    if (retired) return;
    retired = true;
    if (onKill) {
        auto fn = std::move(onKill);
        onKill = nullptr;
        fn();
    }
}

bool TweenCore::Matches(const Object* object, int byId) const {
    // A new object at a reused address equals targetRaw but not the emptied reference, so it isn't
    // taken for the old target. Without an object the id decides.
    if (object) return hasTarget && targetRaw == object && target.get() == object;
    return id == byId;
}

int TweenCore::KillNested(const Object*, int, bool) {
    return 0;
}

bool TweenCore::Involves(const Object* object) const {
    return active() && Matches(object, 0);
}

// ---- SequenceCore ----

void SequenceCore::Place(Item item) {
    // upper_bound puts an item after those with the same time, so equal times play in the order
    // they were inserted.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.at,
                               [](int64_t time, const Item& i) { return time < i.at; });
    items_.insert(at, std::move(item));
    duration = end_;
}

bool SequenceCore::Insert(int64_t at, const std::shared_ptr<TweenCore>& tween) {
    if (locked || !tween || tween.get() == this || tween->nested || !tween->active()) return false;
    tween->nested = true;
    // The sweep takes the tween off the runner's list without retiring it; from here on this
    // sequence drives it.
    if (tween->runner) tween->runner->NeedSweep();
    if (tween->loops < 0) tween->loops = 1;  // an endless tween has no place on a timeline
    at = std::max<int64_t>(at, 0);
    // loops was made finite above, since Total would be -1 otherwise. A tween at 300 with a total
    // of 500 moves end_ to at least 800.
    end_ = std::max(end_, at + tween->Total());
    lastStart_ = at;
    Place({at, tween, nullptr});
    tween->parent = this;
    tween->ForEachInvolved([this](const Object* object) { AddInvolved(object); });
    return true;
}

bool SequenceCore::InsertCallback(int64_t at, std::function<void()> fn) {
    if (locked) return false;
    at = std::max<int64_t>(at, 0);
    end_ = std::max(end_, at);
    Place({at, nullptr, std::move(fn)});
    return true;
}

bool SequenceCore::Shift(int64_t by) {
    if (locked || by <= 0) return false;
    for (auto& item : items_)
        item.at += by;
    end_ += by;
    lastStart_ += by;
    duration = end_;
    return true;
}

bool SequenceCore::Extend(int64_t by) {
    if (locked || by <= 0) return false;
    end_ += by;
    duration = end_;
    return true;
}

void SequenceCore::Advance(int loop, int64_t inLoop, bool fire) {
    // Odd yoyo loops run backwards: with duration 1000, 300 into loop 1 is time 700 on the
    // timeline.
    auto timeIn = [this](int l, int64_t at) {
        return (loopType == LoopType::Yoyo && l % 2 == 1) ? duration - at : at;
    };
    if (loop != currentLoop_) {
        if (currentLoop_ >= 0) {
            // Finish the loop that was playing, then start the new one from the top.
            PlayTo(timeIn(currentLoop_, duration), fire);
            if (killed) return;
            // In reverse order, so that where several children drive the same value, the earliest
            // one's start is written last.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
                if (it->tween && !it->tween->killed) it->tween->Rewind();
        }
        currentLoop_ = loop;
        // -1 lies before every item, so callbacks at time 0 fall inside the first step.
        previous_ = -1;
    }
    PlayTo(timeIn(loop, inLoop), fire);
}

void SequenceCore::PlayTo(int64_t t, bool fire) {
    const bool forwards = t >= previous_;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (killed) return;
        Item& item = items_[i];
        if (!item.tween) {
            // Fires for times after previous_ up to and including t: stepping from 250 to 320 runs
            // a callback at 300, and the next step forward doesn't repeat it.
            if (fire && forwards && item.callback && previous_ < item.at && item.at <= t) {
                auto fn = item.callback;
                fn();
            }
            continue;
        }
        TweenCore& child = *item.tween;
        if (child.killed) continue;
        // Nested tweens aren't driven from the runner's list, so a lost target has to be handled
        // and retired here.
        if (child.TargetGone()) {
            child.KillNow();
            child.Retire();
            continue;
        }
        if (t >= item.at) {
            const int64_t total = child.Total();
            const int64_t local = std::min(t - item.at, total);
            if (child.completed && local >= total) continue;
            child.Goto(local, fire && forwards);
        } else if (child.locked) {
            child.Rewind();
        }
    }
    previous_ = t;
}

SequenceCore::~SequenceCore() {
    // Children can outlive the sequence through other shared pointers, and parent is a raw
    // pointer.
    for (auto& item : items_)
        if (item.tween && item.tween->parent == this) item.tween->parent = nullptr;
}

void SequenceCore::Rewind() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween && !it->tween->killed) it->tween->Rewind();
    currentLoop_ = -1;
    previous_ = -1;
    position = 0;
    loopsDone = 0;
    completed = false;
    *completedFlag = false;
}

void SequenceCore::Retire() {
    if (retired) return;
    // The runner doesn't retire nested tweens, so the sequence passes the end on to its children;
    // those already retired ignore it.
    TweenCore::Retire();
    for (auto& item : items_)
        if (item.tween) item.tween->Retire();
}

int SequenceCore::KillNested(const Object* object, int byId, bool complete) {
    int count = 0;
    for (auto& item : items_) {
        if (!item.tween || !item.tween->active()) continue;
        TweenCore& child = *item.tween;
        if (child.Matches(object, byId)) {
            // Completing comes first, because CompleteNow ignores a tween that is no longer
            // active. A matching nested sequence counts as one and isn't searched further.
            if (complete) child.CompleteNow();
            child.KillNow();
            child.Retire();
            ++count;
        } else if (child.hasNested) {
            count += child.KillNested(object, byId, complete);
        }
    }
    return count;
}

bool SequenceCore::Involves(const Object* object) const {
    if (TweenCore::Involves(object)) return true;
    if (!active()) return false;
    for (const auto& item : items_)
        if (item.tween && item.tween->Involves(object)) return true;
    return false;
}

// ---- TweenRunner ----

namespace {

// One tween's callback that throws is logged and stops only that tween's advance this frame.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(what, " threw: ", e.what());
    } catch (...) {
        Log::Error(what, " threw a non-standard exception");
    }
}

struct RunnerEntry {
    const World* world;
    std::weak_ptr<TweenRunner> runner;
};

std::vector<RunnerEntry>& Runners() {
    static std::vector<RunnerEntry> runners;
    return runners;
}

}  // namespace

TweenRunner::TweenRunner(World& world)
    : world_(&world), lastTime_(world.timeMicros()), lastRealTime_(world.realTimeMicros()) {}

std::shared_ptr<TweenRunner> TweenRunner::Find(const World* world) {
    auto& runners = Runners();
    // Expired entries go first, or a new world at a dead one's address could match an old entry.
    std::erase_if(runners, [](const RunnerEntry& e) { return e.runner.expired(); });
    for (const auto& e : runners)
        if (e.world == world) return e.runner.lock();
    return nullptr;
}

std::shared_ptr<TweenRunner> TweenRunner::For(World& world) {
    if (auto found = Find(&world)) return found;
    auto runner = std::make_shared<TweenRunner>(world);
    // The world's hook holds the only owning reference: the runner dies with the world.
    world.AddFrameHook(FramePhase::Tweens, [runner] { runner->Tick(); });
    Runners().push_back({&world, runner});
    return runner;
}

std::shared_ptr<TweenRunner> TweenRunner::Current() {
    return For(World::Current());
}

int64_t TweenRunner::NextFrame() const {
    return world_->frameCount() + 1;
}

TweenRunner::~TweenRunner() {
    for (auto& tween : tweens_)
        if (tween->runner == this) tween->runner = nullptr;
}

void TweenRunner::Add(const std::shared_ptr<TweenCore>& tween) {
    tween->firstFrame = NextFrame();
    // Serials rise in the order of adding, and Note relies on them to keep the per-object lists in
    // that order.
    tween->serial = ++lastSerial_;
    tween->runner = this;
    tweens_.push_back(tween);
    tween->ForEachInvolved([this, &tween](const Object* object) {
        std::vector<TweenCore*>& list = byTarget_[object];
        if (list.empty() && emptyLists_ > 0) --emptyLists_;
        list.push_back(tween.get());
    });
}

// The list can hold tweens whose target has since changed, or that have ended and await the sweep,
// so callers still have to check each one. The pointer reaches into byTarget_, from which Tick may
// erase empty lists.
const std::vector<TweenCore*>* TweenRunner::Candidates(const Object* object) const {
    auto it = byTarget_.find(object);
    return it == byTarget_.end() ? nullptr : &it->second;
}

void TweenRunner::Note(TweenCore* tween, const Object* object) {
    ++lateNotes_;
    std::vector<TweenCore*>& list = byTarget_[object];
    if (list.empty() && emptyLists_ > 0) --emptyLists_;
    const auto at = std::upper_bound(list.begin(), list.end(), tween->serial,
                                     [](uint64_t serial, const TweenCore* t) { return serial < t->serial; });
    list.insert(at, tween);
}

void TweenRunner::Unlist(TweenCore* tween) {
    tween->runner = nullptr;
    tween->ForEachInvolved([this, tween](const Object* object) {
        auto it = byTarget_.find(object);
        if (it == byTarget_.end()) return;
        if (std::erase(it->second, tween) > 0 && it->second.empty()) ++emptyLists_;
    });
}

void TweenRunner::AddComponent(Tweener* tween) {
    components_.push_back({tween, Ref<Tweener>(tween)});
}

void TweenRunner::RemoveComponent(Tweener* tween) {
    // Only blanked, since Tick may be walking components_ by index; it erases the entry after its
    // loop.
    for (auto& e : components_)
        if (e.ptr == tween) e.ptr = nullptr;
}

void TweenRunner::Tick() {
    const int64_t frame = world_->frameCount();
    const int64_t scaled = std::max<int64_t>(0, world_->timeMicros() - lastTime_);
    const int64_t real = std::max<int64_t>(0, world_->realTimeMicros() - lastRealTime_);
    lastTime_ = world_->timeMicros();
    lastRealTime_ = world_->realTimeMicros();

    // Components, in the order they were enabled; those enabled meanwhile wait for the next frame.
    const size_t componentCount = components_.size();
    for (size_t i = 0; i < componentCount; ++i) {
        if (!components_[i].ptr) continue;
        Tweener* tween = components_[i].ref.get();
        if (!tween || !tween->isActiveAndEnabled()) continue;
        Guarded("tween component", [&] { tween->AdvanceFrame(scaled, real, frame); });
    }
    std::erase_if(components_, [](const ComponentEntry& e) { return !e.ptr || !e.ref; });

    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The list keeps the record alive for the whole tick (it only grows meanwhile, and may
        // move its handles, never the records).
        TweenCore* tween = tweens_[i].get();
        if (!tween->active() || tween->nested) continue;
        if (tween->TargetGone()) {
            tween->KillNow();
            continue;
        }
        if (tween->paused || frame < tween->firstFrame) continue;
        const int64_t delta = tween->ignoreTimeScale ? real : scaled;
        if (delta == 0 && tween->locked) continue;  // time stands still: nothing changes
        Guarded("tween", [&] { tween->Goto(tween->position + delta, true); });
    }
    // Only after something ended or went into a sequence (most frames nothing does).
    if (!sweep_) return;
    // Cleared before the callbacks below, so an end they cause asks for the next Tick's sweep.
    sweep_ = false;
    std::vector<std::shared_ptr<TweenCore>> gone;
    std::erase_if(tweens_, [this, &gone](const std::shared_ptr<TweenCore>& t) {
        if (t->active() && !t->nested) return false;
        Unlist(t.get());
        if (!t->nested) gone.push_back(t);
        return true;
    });
    // Emptied lists stay in the map for reuse until their count passes both 1024 and half the map.
    if (emptyLists_ > 1024 && emptyLists_ * 2 > byTarget_.size()) {
        std::erase_if(byTarget_, [](const auto& entry) { return entry.second.empty(); });
        emptyLists_ = 0;
    }
    // Retired only after the list is settled, because onKill may add tweens; gone keeps the
    // records alive until then.
    for (auto& t : gone)
        Guarded("tween end", [&] { t->Retire(); });
}

}  // namespace engine::ui
