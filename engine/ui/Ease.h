#pragma once

#include <vector>

#include "engine/scene/Math.h"

namespace engine::ui {

// Easing curves of the tweens: progress t in [0, 1] mapped to eased progress. Every curve gives
// exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween lands on its end value; in between
// they follow the common formulas (back overshoot 1.70158, elastic period 0.3). The numbering
// is the one the game's own curve table uses, so a value of that table converts by cast.
enum class Ease : int {
    InQuad = 0,
    OutQuad = 1,
    InOutQuad = 2,
    InCubic = 3,
    OutCubic = 4,
    InOutCubic = 5,
    InQuart = 6,
    OutQuart = 7,
    InOutQuart = 8,
    InQuint = 9,
    OutQuint = 10,
    InOutQuint = 11,
    InSine = 12,
    OutSine = 13,
    InOutSine = 14,
    InExpo = 15,
    OutExpo = 16,
    InOutExpo = 17,
    InCirc = 18,
    OutCirc = 19,
    InOutCirc = 20,
    Linear = 21,
    Spring = 22,
    InBounce = 23,
    OutBounce = 24,
    InOutBounce = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InElastic = 29,
    OutElastic = 30,
    InOutElastic = 31,
};

// Eased progress of t. A value outside the enumeration gives t (linear).
float EaseValue(Ease ease, float t);

// from + (to - from) * t, exactly `to` at t == 1 and exactly `from` at t == 0.
inline float LerpExact(float from, float to, float t) {
    if (t == 1.0f) return to;
    if (t == 0.0f) return from;
    return from + (to - from) * t;
}
// The same for each component.
inline Vector3 LerpExact(const Vector3& from, const Vector3& to, float t) {
    return {LerpExact(from.x, to.x, t), LerpExact(from.y, to.y, t), LerpExact(from.z, to.z, t)};
}
inline Color LerpExact(const Color& from, const Color& to, float t) {
    return {LerpExact(from.r, to.r, t), LerpExact(from.g, to.g, t), LerpExact(from.b, to.b, t),
            LerpExact(from.a, to.a, t)};
}

// One key of a keyframed curve: the value at a time, with the slopes entering and leaving it.
struct EaseKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A keyframed curve (cubic Hermite between keys, flat beyond the first and last key), the custom
// curve of tween components and presets. An empty curve is the identity.
class EaseCurve {
public:
    EaseCurve() = default;
    explicit EaseCurve(std::vector<EaseKey> keys);

    // Straight line from (0, 0) to (1, 1).
    static EaseCurve Linear();
    // Smooth S from (0, 0) to (1, 1) with flat ends.
    static EaseCurve EaseInOut();

    bool empty() const { return keys_.empty(); }
    const std::vector<EaseKey>& keys() const { return keys_; }
    void AddKey(EaseKey key);
    float Evaluate(float t) const;

private:
    std::vector<EaseKey> keys_;
};

}  // namespace engine::ui
