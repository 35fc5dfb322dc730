/*
 * Builds tweens for scene objects and plain values, and finds, counts and kills the ones running
 * in the current world. A factory call fills in a core and passes it through Launch to the world's
 * TweenRunner, getting back a handle. OnStart later fixes the start and end, and each Advance
 * turns loop time into an eased fraction and writes a value. Kills walk the runner's own list by
 * index, because callbacks may add tweens during the walk. ScaleThrough stands apart from the
 * runner: its caller supplies the time played. All factories share one default ease, copied into a
 * tween when it is launched.
 */
#include "engine/ui/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/scene/World.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenCore.h"

namespace engine::ui {

namespace {

// Shared by every world and read without any lock. Launch copies it into each core, so a change
// affects later tweens only.
Ease gDefaultEase = Ease::OutQuad;

int64_t ToMicros(float seconds) {
    // Rounding to the nearest microsecond keeps float error out of the tick arithmetic: 0.02f lies
    // slightly below 0.02 but still gives 20000. Zero, negative and NaN inputs all fail the
    // comparison and give 0.
    return seconds > 0.0f ? static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6)) : 0;
}

// Value arithmetic of the tweened types.
float Add(float a, float b) {
    return a + b;
}
Vector3 Add(Vector3 a, Vector3 b) {
    return a + b;
}
Color Add(Color a, Color b) {
    // Alpha is added like the other channels and nothing is clamped here, so a difference made by
    // Sub may be negative and still add back correctly.
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float Sub(float a, float b) {
    return a - b;
}
Vector3 Sub(Vector3 a, Vector3 b) {
    return a - b;
}
Color Sub(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float Times(float a, float s) {
    return a * s;
}
Vector3 Times(Vector3 a, float s) {
    return a * s;
}
Color Times(Color a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}
// ValueCore<T> calls Add, Sub, Times and Lerp by these shared names, so another tweened type needs
// all four.
float Lerp(float a, float b, float t) {
    return LerpExact(a, b, t);
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpExact(a, b, t);
}
Color Lerp(Color a, Color b, float t) {
    return LerpExact(a, b, t);
}

// Fraction of the loop, mirrored on the way back of a yoyo loop.
float LoopFraction(const TweenCore& core, int loop, int64_t inLoop) {
    // A loop without length, or one played to its end, keeps the fraction 1. With a duration of
    // 500000, an inLoop of 125000 gives 0.25, or 0.75 on the odd loops of a yoyo. An odd yoyo loop
    // therefore finishes at 0, back on the start value.
    float f = 1.0f;
    if (core.duration > 0 && inLoop < core.duration)
        f = static_cast<float>(static_cast<double>(inLoop) / static_cast<double>(core.duration));
    if (core.loopType == LoopType::Yoyo && loop % 2 == 1) f = 1.0f - f;
    return f;
}

// A value read at the start (or fixed), driven to an end, written by a setter.
template <class T>
class ValueCore : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    std::function<T(T, T)> adjustEnd;
    T from{};
    // The end as the caller gave it, or an offset from the start when the tween is relative.
    // OnStart resolves it into end_, and Advance uses only that.
    T to{};

protected:
    // Where the value is read at the start and written on each advance; an object's own values
    // override these with direct calls.
    virtual bool CanRead() const { return static_cast<bool>(getter); }
    virtual T Read() { return getter(); }
    virtual void Write(T value) {
        if (setter) setter(value);
    }

    void OnStart() override {
        // Without a getter, `from` keeps the value the factory set, which is how Tweens::To gets
        // its fixed start.
        if (CanRead()) from = Read();
        // The start must be read before this line, since a relative end builds on it: from 1 with
        // an offset of 2 ends at 3. adjustEnd then sees the resolved end, not the raw offset.
        end_ = relative ? Add(from, to) : to;
        if (adjustEnd) end_ = adjustEnd(from, end_);
    }
    void Advance(int loop, int64_t inLoop, bool) override {
        const float e = Eased(LoopFraction(*this, loop, inLoop));
        T a = from, b = end_;
        // Incremental loops shift both ends by the whole change once per finished loop. A tween
        // from 0 to 10 runs from 20 to 30 in loop 2, so each loop picks up where the last one
        // stopped.
        if (loopType == LoopType::Incremental && loop > 0) {
            const T change = Sub(end_, from);
            a = Add(from, Times(change, static_cast<float>(loop)));
            b = Add(end_, Times(change, static_cast<float>(loop)));
        }
        Write(Lerp(a, b, e));
    }

private:
    T end_{};
};

// A vector of an object (its position, scale or rotation), read and written through plain
// functions: a value of a gone object reads as zero and is not written.
class ObjectVectorCore : public ValueCore<Vector3> {
public:
    using Get = Vector3 (*)(GameObject&);
    using Set = void (*)(GameObject&, Vector3);
    ObjectVectorCore(GameObject* target, Get get, Set set) : object_(target), get_(get), set_(set) {}

protected:
    // The base class would look at `getter`, which this core leaves empty, and would then skip
    // reading the start value.
    bool CanRead() const override { return true; }
    Vector3 Read() override {
        GameObject* o = object_.get();
        return o ? get_(*o) : Vector3{};
    }
    void Write(Vector3 value) override {
        if (GameObject* o = object_.get()) set_(*o, value);
    }

private:
    Ref<GameObject> object_;
    Get get_;
    Set set_;
};

// A move along points, at even speed over the length of the path.
class PathCore : public TweenCore {
public:
    Ref<GameObject> object;
    bool local = false;
    PathType type = PathType::Linear;
    std::vector<Vector3> points;

protected:
    void OnStart() override {
        GameObject* o = object.get();
        // With the object gone no samples are built, and Advance takes an empty samples_ as its
        // sign to do nothing.
        if (!o) return;
        const Vector3 start = local ? o->localPosition() : o->position();
        std::vector<Vector3> nodes;
        nodes.reserve(points.size() + 1);
        // The start position is always the first node, so Build never gets an empty list. With no
        // points at all the path is that one node and the object stays where it is. Relative
        // points are each offset from this start, not from the point before them.
        nodes.push_back(start);
        for (const Vector3& p : points)
            nodes.push_back(relative ? start + p : p);
        Build(nodes);
    }
    void Advance(int loop, int64_t inLoop, bool) override {
        GameObject* o = object.get();
        if (!o || samples_.empty()) return;
        const Vector3 p = At(Eased(LoopFraction(*this, loop, inLoop)));
        if (local) {
            o->SetLocalPosition(p);
        } else {
            o->SetPosition(p);
        }
    }

private:
    // Curve from p1 (t = 0) to p2 (t = 1); p0 and p3 only shape the tangents at the two ends.
    static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
        const float t2 = t * t, t3 = t2 * t;
        return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
               0.5f;
    }
    // The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve meets p0 and
    // p1 but is only pulled towards c1 and c2.
    static Vector3 Bezier(Vector3 p0, Vector3 c1, Vector3 c2, Vector3 p1, float t) {
        const float u = 1.0f - t;
        return p0 * (u * u * u) + c1 * (3.0f * u * u * t) + c2 * (3.0f * u * t * t) + p1 * (t * t * t);
    }

    // Flattens the path into points joined by straight lines and records the distance travelled up
    // to each. Curves get kSteps samples per leg, and the last sample of a leg is the node itself
    // rather than a computed point, so no rounding creeps in at the joints.
    void Build(const std::vector<Vector3>& nodes) {
        constexpr int kSteps = 16;
        const size_t n = nodes.size();
        samples_.reserve(1 + (type == PathType::Linear ? n : n * kSteps));
        // assign drops samples from an earlier build, so starting again does not append to the old
        // path.
        samples_.assign(1, nodes.front());
        if (type == PathType::CatmullRom) {
            for (size_t i = 0; i + 1 < n; ++i) {
                // The first and last legs have no neighbour on one side, so the end node is used
                // twice there.
                const Vector3 p0 = nodes[i == 0 ? 0 : i - 1];
                const Vector3 p3 = nodes[i + 2 < n ? i + 2 : n - 1];
                for (int s = 1; s <= kSteps; ++s)
                    samples_.push_back(s == kSteps ? nodes[i + 1]
                                                   : CatmullRom(p0, nodes[i], nodes[i + 1], p3,
                                                                static_cast<float>(s) / kSteps));
            }
        } else if (type == PathType::CubicBezier) {
            size_t i = 0;
            for (; i + 3 < n; i += 3)
                for (int s = 1; s <= kSteps; ++s)
                    samples_.push_back(s == kSteps ? nodes[i + 3]
                                                   : Bezier(nodes[i], nodes[i + 1], nodes[i + 2],
                                                            nodes[i + 3], static_cast<float>(s) / kSteps));
            // After the loop `i` is the end node of the last whole leg, already sampled, hence the
            // step past it. With 6 nodes, one leg covers 0 to 3 and nodes 4 and 5 are joined by
            // straight lines.
            for (++i; i < n; ++i)
                samples_.push_back(nodes[i]);  // points short of a whole leg: straight on
        } else {
            for (size_t i = 1; i < n; ++i)
                samples_.push_back(nodes[i]);
        }
        lengths_.reserve(samples_.size());
        // lengths_ runs parallel to samples_: lengths_[i] is the distance from the start to
        // samples_[i]. It never decreases, which the search in At relies on.
        lengths_.assign(1, 0.0f);
        for (size_t i = 1; i < samples_.size(); ++i)
            lengths_.push_back(lengths_.back() + Vector3::Distance(samples_[i - 1], samples_[i]));
    }

    // Turns a fraction of the total length into a position. Fractions outside 0 to 1, as an
    // overshooting ease may give, are held at the path's ends. With lengths 0, 3 and 7, t = 0.5
    // gives d = 3.5, which lies 0.125 of the way from sample 1 to sample 2.
    Vector3 At(float t) {
        if (t >= 1.0f || lengths_.back() <= 0.0f) return samples_.back();
        if (t <= 0.0f) return samples_.front();
        const float d = t * lengths_.back();
        // NaN passes both range checks above, and every comparison in the search would be false.
        // `hi` could then stay 0 and `hi - 1` would wrap round.
        if (std::isnan(d)) return samples_.back();
        // The first sample past distance d (what a binary search over the lengths finds), looked
        // for from the one found last: a move mostly goes on by a sample or less a frame.
        size_t hi = std::min(hint_, lengths_.size());
        // Steps back first, for loops that restart or run in reverse, then forward. Since
        // lengths_[0] is 0 and d is not negative, `hi` ends at 1 or more. Repeated points have
        // equal lengths and are stepped over by the `<=`.
        while (hi > 0 && lengths_[hi - 1] > d)
            --hi;
        while (hi < lengths_.size() && lengths_[hi] <= d)
            ++hi;
        hint_ = hi;
        // The product t * length can round up to the full length even with t below 1, which leaves
        // no sample past d.
        if (hi >= samples_.size()) return samples_.back();
        const size_t lo = hi - 1;
        const float span = lengths_[hi] - lengths_[lo];
        const float f = span > 0.0f ? (d - lengths_[lo]) / span : 1.0f;
        return Lerp(samples_[lo], samples_[hi], f);
    }

    std::vector<Vector3> samples_;
    std::vector<float> lengths_;
    // Carried from one advance to the next purely to shorten the search; it does not affect which
    // sample is found.
    size_t hint_ = 0;
};

// Swings about the start value, fading out, ending on it exactly.
class WobbleCore : public TweenCore {
public:
    Ref<GameObject> object;
    bool scale = true;  // else the local position
    Vector3 amount;
    int vibrato = 10;
    float elasticity = 1.0f;
    bool shake = false;  // random directions instead of a back-and-forth swing
    uint64_t seed = 0;

protected:
    void OnStart() override {
        if (GameObject* o = object.get()) start_ = scale ? o->localScale() : o->localPosition();
    }
    void Advance(int loop, int64_t inLoop, bool) override {
        GameObject* o = object.get();
        if (!o) return;
        const float e = Eased(LoopFraction(*this, loop, inLoop));
        Vector3 v = start_;
        // At both ends of the range the offset is left out altogether, so the last write is start_
        // itself and not start_ plus a rounding remainder.
        if (e > 0.0f && e < 1.0f) v = start_ + Offset(e);
        if (scale) {
            o->SetLocalScale(v);
        } else {
            o->SetLocalPosition(v);
        }
    }

private:
    Vector3 Offset(float e) const {
        const float fade = 1.0f - e;
        if (!shake) {
            // Each unit of vibrato is half a sine wave, so swings alternate between the two sides.
            // With vibrato 10 and elasticity 0.5, e = 0.05 gives 0.95 of the amount, and e = 0.15
            // gives -1 * 0.5 * 0.85 = -0.425 of it.
            float s = std::sin(e * static_cast<float>(std::max(vibrato, 1)) * kPi);
            if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
            return amount * (s * fade);
        }
        // The shake glides between numbered random directions. With vibrato 10, e = 0.25 gives x =
        // 2.5, halfway between directions 2 and 3, at a fade of 0.75.
        const float x = e * static_cast<float>(std::max(vibrato, 1));
        const int k = static_cast<int>(x);
        const float f = x - static_cast<float>(k);
        const Vector3 a = Direction(k), b = Direction(k + 1);
        const Vector3 d = Lerp(a, b, f);
        return Vector3::Scale(d, amount) * fade;
    }
    // Computes the direction from seed and k instead of storing it. The same k must give the same
    // result on each call, because the target of one step is the origin of the next. Direction 0
    // is zero, so the shake grows out of the rest position.
    Vector3 Direction(int k) const {
        if (k <= 0) return {};
        auto unit = [this, k](uint64_t axis) {
            uint64_t z =
                seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(k) * 0xBF58476D1CE4E5B9ull + axis;
            // The mixing relies on unsigned arithmetic, where overflow wraps by definition.
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            // The shift leaves 53 bits, as many as a double holds exactly; dividing by 2^53 gives
            // 0 to 1, which is then stretched to -1 to 1.
            return static_cast<float>(static_cast<double>(z >> 11) / 9007199254740992.0) * 2.0f - 1.0f;
        };
        return {unit(1), unit(2), unit(3)};
    }
    Vector3 start_;
};

// The common last step of the value, path and wobble factories. It overwrites duration and ease,
// so a factory that wants another ease must set it after this returns. A null target leaves the
// tween tied to no object.
template <class Core>
TweenHandle Launch(const std::shared_ptr<Core>& core, float duration, const Object* target) {
    core->duration = ToMicros(duration);
    core->ease = gDefaultEase;
    if (target) core->SetTarget(target);
    TweenRunner::Current()->Add(core);
    return TweenHandle(core);
}

// A null object gives an empty handle and adds no tween. The accessors are plain function
// pointers, so the lambdas passed in must not capture anything.
TweenHandle ObjectValue(GameObject* object, float duration, ObjectVectorCore::Get get,
                        ObjectVectorCore::Set set, Vector3 to) {
    if (!object) return {};
    auto core = std::make_shared<ObjectVectorCore>(object, get, set);
    core->to = to;
    return Launch(core, duration, object);
}

// Brings an angle difference into the range above -180 up to and including 180. Going from 350 to
// 10 the difference is -340, which becomes 20; a whole turn such as 720 becomes 0.
float WrapDelta(float delta) {
    float d = std::fmod(delta, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The current world's tween runner, if it has one.
TweenRunner* LiveRunner() {
    // Without a world the result is null, which the kills and queries below answer with 0 or
    // false.
    World* world = World::CurrentOrNull();
    auto runner = world ? TweenRunner::Find(world) : nullptr;
    return runner.get();
}

// The current world's tween list, read in place: nothing is removed from it outside the runner's
// own tick, and what a callback adds meanwhile lands past the count taken at the start, so a walk
// by index over that count sees the tweens there were when it began.
const std::vector<std::shared_ptr<TweenCore>>* LiveTweens() {
    TweenRunner* runner = LiveRunner();
    return runner ? &runner->tweens() : nullptr;
}

// Kills one listed tween if it matches, or the matching tweens inside it.
int KillOne(TweenCore* t, const Object* target, int id, bool complete, bool all) {
    // Finished tweens are not counted again. Nested ones are left to the sequence that holds them,
    // through KillNested below.
    if (!t->active() || t->nested) return 0;
    if (all || t->Matches(target, id)) {
        // Completion has to come first, while the tween is still alive. It may run callbacks that
        // add tweens or note targets, which is what the callers guard against.
        if (complete) t->CompleteNow();
        t->KillNow();
        t->Retire();
        return 1;
    }
    // The sequence itself did not match, but tweens inside it may, so the count can exceed 1 here.
    return t->hasNested ? t->KillNested(target, id, complete) : 0;
}

// The list from index `from` to `size` (the count when the kill began).
int KillFrom(const std::vector<std::shared_ptr<TweenCore>>& tweens, size_t from, size_t size,
             const Object* target, int id, bool complete, bool all) {
    int count = 0;
    for (size_t i = from; i < size; ++i)
        // The record stays owned by the list while this runs (the list may grow and move).
        count += KillOne(tweens[i].get(), target, id, complete, all);
    return count;
}

int KillMatching(const Object* target, int id, bool complete, bool all) {
    TweenRunner* runner = LiveRunner();
    if (!runner) return 0;
    const std::vector<std::shared_ptr<TweenCore>>& tweens = runner->tweens();
    const size_t size = tweens.size();
    if (all || !target) return KillFrom(tweens, 0, size, target, id, complete, all);
    // Only the tweens ever noted under the target can belong to it: they are visited in list
    // order, as a walk of the whole list would. Tweens listed meanwhile are not (they lie past
    // the count taken at the start). When a callback notes a target on a tween listed earlier,
    // the walk goes on over the rest of the whole list from there.
    const std::vector<TweenCore*>* candidates = runner->Candidates(target);
    // The size check also protects the `size - 1` on the next line.
    if (!candidates || size == 0) return 0;
    // Serials rise in list order, so this one marks the end of the tweens present when the kill
    // began. Any candidate with a higher serial was added during the walk.
    const uint64_t lastSerial = tweens[size - 1]->serial;
    const uint64_t notes = runner->lateNotes();
    int count = 0;
    for (size_t k = 0; k < candidates->size(); ++k) {
        TweenCore* t = (*candidates)[k];
        if (t->serial > lastSerial) break;
        // Keeps the place in the list for the search below, independent of what the kill does to
        // the tween.
        const uint64_t serial = t->serial;
        count += KillOne(t, target, id, complete, all);
        if (runner->lateNotes() != notes) {
            // Finds the first tween listed after the one just handled. With serials 3, 5, 8 and 9
            // and 5 just handled, the walk goes on from 8, so nothing is visited twice.
            const auto at = std::upper_bound(
                tweens.begin(), tweens.begin() + static_cast<std::ptrdiff_t>(size), serial,
                [](uint64_t s, const std::shared_ptr<TweenCore>& tween) { return s < tween->serial; });
            return count + KillFrom(tweens, static_cast<size_t>(at - tweens.begin()), size, target, id,
                                    complete, all);
        }
    }
    return count;
}

}  // namespace

TweenHandle Tweens::MoveTo(GameObject* object, Vector3 position, float duration) {
    return ObjectValue(
        object, duration, [](GameObject& o) { return o.position(); },
        [](GameObject& o, Vector3 v) { o.SetPosition(v); }, position);
}

TweenHandle Tweens::LocalMoveTo(GameObject* object, Vector3 position, float duration) {
    return ObjectValue(
        object, duration, [](GameObject& o) { return o.localPosition(); },
        [](GameObject& o, Vector3 v) { o.SetLocalPosition(v); }, position);
}

// Only stores the points; the path is built in OnStart, so it begins where the object is by then.
static TweenHandle MakePath(GameObject* object, std::vector<Vector3> points, float duration, PathType type,
                            bool local) {
    if (!object) return {};
    auto core = std::make_shared<PathCore>();
    core->object = Ref<GameObject>(object);
    core->local = local;
    core->type = type;
    core->points = std::move(points);
    return Launch(core, duration, object);
}

TweenHandle Tweens::MovePath(GameObject* object, std::vector<Vector3> points, float duration, PathType type) {
    return MakePath(object, std::move(points), duration, type, false);
}

TweenHandle Tweens::LocalMovePath(GameObject* object, std::vector<Vector3> points, float duration,
                                  PathType type) {
    return MakePath(object, std::move(points), duration, type, true);
}

TweenHandle Tweens::ScaleTo(GameObject* object, Vector3 scale, float duration) {
    return ObjectValue(
        object, duration, [](GameObject& o) { return o.localScale(); },
        [](GameObject& o, Vector3 v) { o.SetLocalScale(v); }, scale);
}

TweenHandle Tweens::ScaleTo(GameObject* object, float scale, float duration) {
    return ScaleTo(object, Vector3{scale, scale, scale}, duration);
}

TweenHandle Tweens::RotateTo(GameObject* object, Vector3 eulerDegrees, float duration, RotateMode mode) {
    if (!object) return {};
    TweenHandle handle = ObjectValue(
        object, duration, [](GameObject& o) { return o.localEulerAngles(); },
        [](GameObject& o, Vector3 v) { o.SetLocalEulerAngles(v); }, eulerDegrees);
    // Shortens the turn by replacing the end angle once the start is known: from 350 to 10 becomes
    // 350 to 370.
    if (mode == RotateMode::Fast) {
        if (auto core = std::dynamic_pointer_cast<ValueCore<Vector3>>(handle.core().lock())) {
            // The core owns this function, so capturing a shared pointer would form a cycle and
            // the core would never be freed.
            std::weak_ptr<ValueCore<Vector3>> weak = core;
            core->adjustEnd = [weak](Vector3 from, Vector3 end) {
                auto self = weak.lock();
                // `relative` is looked up when the tween starts, so it counts even if set after
                // this factory returned. Relative turns keep their full size: an offset of 720
                // still turns twice.
                if (self && self->relative) return end;
                return Vector3{from.x + WrapDelta(end.x - from.x), from.y + WrapDelta(end.y - from.y),
                               from.z + WrapDelta(end.z - from.z)};
            };
        }
    }
    return handle;
}

TweenHandle Tweens::FadeTo(GameObject* object, float alpha, float duration) {
    if (!object) return {};
    auto core = std::make_shared<ValueCore<float>>();
    Ref<GameObject> ref(object);
    // The component is looked up on each read and write rather than kept, so one added or replaced
    // meanwhile is picked up. Without one the start reads as 1 and writes do nothing.
    core->getter = [ref] {
        Tintable* tint = FindTintable(ref.get());
        return tint ? tint->alpha() : 1.0f;
    };
    core->setter = [ref](float v) {
        if (Tintable* tint = FindTintable(ref.get())) tint->SetAlpha(v);
    };
    core->to = alpha;
    return Launch(core, duration, object);
}

TweenHandle Tweens::ColorTo(GameObject* object, Color color, float duration) {
    if (!object) return {};
    auto core = std::make_shared<ValueCore<Color>>();
    Ref<GameObject> ref(object);
    core->getter = [ref] {
        Tintable* tint = FindTintable(ref.get());
        return tint ? tint->color() : Color::White();
    };
    core->setter = [ref](Color v) {
        if (Tintable* tint = FindTintable(ref.get())) tint->SetColor(v);
    };
    core->to = color;
    return Launch(core, duration, object);
}

TweenHandle Tweens::PunchScale(GameObject* object, Vector3 punch, float duration, int vibrato,
                               float elasticity) {
    if (!object) return {};
    auto core = std::make_shared<WobbleCore>();
    core->object = Ref<GameObject>(object);
    core->scale = true;
    core->amount = punch;
    core->vibrato = vibrato;
    core->elasticity = elasticity;
    TweenHandle handle = Launch(core, duration, object);
    // Has to follow Launch, which sets the default ease. Offset does its own fading, so linear
    // time keeps the swings evenly spaced.
    core->ease = Ease::Linear;
    return handle;
}

TweenHandle Tweens::ShakePosition(GameObject* object, Vector3 strength, float duration, int vibrato) {
    if (!object) return {};
    // Gives each shake its own seed, so successive shakes differ, while the same order of calls
    // yields the same shakes in every run.
    static uint64_t shakes = 0;
    auto core = std::make_shared<WobbleCore>();
    core->object = Ref<GameObject>(object);
    core->scale = false;
    core->shake = true;
    core->amount = strength;
    core->vibrato = vibrato;
    core->seed = ++shakes;
    TweenHandle handle = Launch(core, duration, object);
    core->ease = Ease::Linear;
    return handle;
}

// No getter is set, so `from` is used as given. An empty setter is allowed: Write skips it.
TweenHandle Tweens::To(float from, float to, float duration, std::function<void(float)> setter) {
    auto core = std::make_shared<ValueCore<float>>();
    core->from = from;
    core->to = to;
    core->setter = std::move(setter);
    return Launch(core, duration, nullptr);
}

TweenHandle Tweens::To(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter) {
    auto core = std::make_shared<ValueCore<Vector3>>();
    core->from = from;
    core->to = to;
    core->setter = std::move(setter);
    return Launch(core, duration, nullptr);
}

TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    auto core = std::make_shared<ValueCore<float>>();
    // The whole wait is in the delay and the tween itself has no length. With neither getter nor
    // setter, its completion is its only effect.
    core->delay = ToMicros(seconds);
    core->ignoreTimeScale = ignoreTimeScale;
    core->onComplete = std::move(fn);
    return Launch(core, 0.0f, nullptr);
}

Sequence Tweens::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    // Added directly instead of through Launch, so a sequence gets no duration, default ease or
    // target here.
    TweenRunner::Current()->Add(core);
    return Sequence(core);
}

int Tweens::Kill(const Object* target, bool complete) {
    // Needed because KillMatching takes a null target to mean a search by id, and this call would
    // then look for id 0.
    if (!target) return 0;
    return KillMatching(target, 0, complete, false);
}

int Tweens::KillById(int id, bool complete) {
    // With no target there is no candidate list to narrow the search, so the whole tween list is
    // walked.
    return KillMatching(nullptr, id, complete, false);
}

int Tweens::KillAll(bool complete) {
    return KillMatching(nullptr, 0, complete, true);
}

bool Tweens::IsTweening(const Object* target) {
    const std::vector<std::shared_ptr<TweenCore>>* tweens = target ? LiveTweens() : nullptr;
    if (!tweens) return false;
    for (const auto& t : *tweens)
        if (!t->nested && t->Involves(target)) return true;
    return false;
}

int Tweens::ActiveCount() {
    const std::vector<std::shared_ptr<TweenCore>>* tweens = LiveTweens();
    if (!tweens) return 0;
    int count = 0;
    for (const auto& t : *tweens)
        if (t->active() && !t->nested) ++count;
    return count;
}

// ---- ScaleThrough ----

ScaleThrough::ScaleThrough(Vector3 peak, Vector3 end, float upSeconds, float downSeconds, Ease ease)
    : ease_(ease) {
    legs_[0].to = peak;
    legs_[0].duration = ToMicros(upSeconds);
    legs_[1].to = end;
    // The second leg begins where the first ends: 0.1 s up and 0.2 s down give legs at 0 and
    // 100000 and a total of 300000.
    legs_[1].at = legs_[0].duration;
    legs_[1].duration = ToMicros(downSeconds);
    total_ = legs_[1].at + legs_[1].duration;
}

void ScaleThrough::Apply(GameObject& object, int64_t playedMicros) {
    // The sequence's own step: a time past its end plays its end, and one without length plays
    // its start as its end.
    const int64_t played = std::max<int64_t>(playedMicros, 0);
    const int64_t t = total_ <= 0 ? 0 : std::min(played, total_);
    // The order of the legs matters, as the second reads the scale the first has written. If one
    // call jumps from 0 to 150000 with the legs at 0 and 100000, the first leg is played to its
    // peak and the second then starts from that peak, 50000 in.
    for (Leg& leg : legs_) {
        if (t < leg.at) continue;
        const int64_t local = std::min(t - leg.at, leg.duration);
        // A finished leg is not written again, so once both are done further calls leave the
        // object's scale alone.
        if (leg.done && local >= leg.duration) continue;
        Play(leg, object, local);
    }
}

void ScaleThrough::Play(Leg& leg, GameObject& object, int64_t local) const {
    // The start scale is read once, on the leg's first play; reading it again later would ease
    // from an already moved value.
    if (!leg.started) {
        leg.started = true;
        leg.from = object.localScale();
    }
    // One leg as a tween of its own plays it: the fraction of its length, 1 at (or past) its end.
    float fraction = 1.0f;
    if (leg.duration > 0 && local < leg.duration)
        fraction = static_cast<float>(static_cast<double>(local) / static_cast<double>(leg.duration));
    object.SetLocalScale(LerpExact(leg.from, leg.to, EaseValue(ease_, fraction)));
    if (leg.duration <= 0 || local >= leg.duration) leg.done = true;
}

Ease Tweens::defaultEase() {
    return gDefaultEase;
}

void Tweens::SetDefaultEase(Ease ease) {
    // Tweens already launched keep the ease they copied. Punches and shakes are linear whatever is
    // set here, and ScaleThrough uses the ease given to its constructor.
    gDefaultEase = ease;
}

}  // namespace engine::ui
