#pragma once

#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Sequence.h"
#include "engine/ui/TweenHandle.h"

namespace engine::ui {

// Shapes of a path move: straight legs, a smooth curve through every point (Catmull-Rom), or
// cubic Bezier legs given as (control 1, control 2, end) triples.
enum class PathType : int { Linear = 0, CatmullRom = 1, CubicBezier = 2 };

// How a rotation reaches its end angles: the short way round each axis, or exactly the angles
// given (so 720 turns twice).
enum class RotateMode : int { Fast = 0, Beyond360 = 1 };

// Tween operations: each call makes a tween that starts at once and returns a weak handle.
//
// Tweens run in the current world's tween step (after Update, routines and delayed calls). The
// frame in which a tween is made counts as its start frame (when it is made between frames, the
// frame stepped last does); it first advances in the next frame, so with the fixed 0.02 s step
// a 0.5 s tween lands exactly on its end value, and calls its completion once, in the 25th frame
// after its start frame (the 13th at time scale 2, unless it ignores the time scale). Time is
// counted in whole microseconds. A start value is read when the tween starts, after its delay.
// A tween whose target object is destroyed (or marked for destruction) stops silently, without
// completion. The default ease is Ease::OutQuad.
class Tweens {
public:
    // Moves. World positions unless the name says local.
    static TweenHandle MoveTo(GameObject* object, Vector3 position, float duration);
    static TweenHandle LocalMoveTo(GameObject* object, Vector3 position, float duration);
    // Along a path from where the object is when the move starts through the points. Even speed
    // along the whole path; the ease applies to the distance travelled.
    static TweenHandle MovePath(GameObject* object, std::vector<Vector3> points, float duration,
                                PathType type = PathType::Linear);
    static TweenHandle LocalMovePath(GameObject* object, std::vector<Vector3> points, float duration,
                                     PathType type = PathType::Linear);

    // Local scale, rotation (euler degrees, local), alpha and colour (first Tintable component).
    static TweenHandle ScaleTo(GameObject* object, Vector3 scale, float duration);
    static TweenHandle ScaleTo(GameObject* object, float scale, float duration);
    static TweenHandle RotateTo(GameObject* object, Vector3 eulerDegrees, float duration,
                                RotateMode mode = RotateMode::Fast);
    static TweenHandle FadeTo(GameObject* object, float alpha, float duration);
    static TweenHandle ColorTo(GameObject* object, Color color, float duration);

    // Swings the scale out by `punch` and back, `vibrato` times, each swing smaller; ends on the
    // scale it started with. Elasticity 0..1: how far the swings go past the start.
    static TweenHandle PunchScale(GameObject* object, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    // Shakes the local position by up to `strength`, fading out; ends where it started.
    static TweenHandle ShakePosition(GameObject* object, Vector3 strength, float duration, int vibrato = 10);

    // A value from `from` to `to`, handed to setter each advance.
    static TweenHandle To(float from, float to, float duration, std::function<void(float)> setter);
    static TweenHandle To(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);

    // Calls fn after the delay (a tween without a value).
    static TweenHandle DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);

    static Sequence NewSequence();

    // Stops every tween whose target is this object (sequences included). With complete, each
    // first jumps to its end and calls its completion. Returns how many were stopped.
    static int Kill(const Object* target, bool complete = false);
    static int KillById(int id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    // Tweens and sequences running in the current world (tweens inside sequences not counted).
    static int ActiveCount();

    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);
};

// A scale up to a peak and on to an end, as a sequence of
//   Tweens::ScaleTo(object, peak, up).SetEase(ease) and Tweens::ScaleTo(object, end, down).SetEase(ease)
// plays it, worked out from a time played that the caller hands in (the tween it rides on: see
// TweenHandle::OnUpdatePlayed), so it needs no tween records of its own. It writes the values the
// sequence writes, at the same times: each leg reads the object's scale when it starts. The time
// played only goes forwards.
class ScaleThrough {
public:
    ScaleThrough(Vector3 peak, Vector3 end, float upSeconds, float downSeconds, Ease ease);

    void Apply(GameObject& object, int64_t playedMicros);

private:
    struct Leg {
        Vector3 from;
        Vector3 to;
        int64_t at = 0;
        int64_t duration = 0;
        bool started = false;
        bool done = false;
    };
    void Play(Leg& leg, GameObject& object, int64_t local) const;

    Leg legs_[2];
    int64_t total_ = 0;
    Ease ease_;
};

}  // namespace engine::ui
