/*
 * Turns a progress value into an eased one, either through a fixed formula picked by enum or
 * through a curve of keys. EaseValue settles both ends first and then evaluates one formula, so
 * the helpers above it only see progress strictly inside 0 to 1. Several "in" forms are the "out"
 * form mirrored through the centre, and most in-out forms join two half-size pieces at 0.5.
 * EaseCurve keeps its keys sorted by time, and Evaluate's binary search depends on that order.
 */
#include "engine/ui/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Math.h"

namespace engine::ui {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of the same steepness. As k is 2.75 squared, each piece meets its neighbour at
// exactly 1: at t = 2/2.75 the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375. Changing k,
// an offset or a constant alone makes the curve jump.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// A decaying sine around 1. The shift s is a quarter period, so at t = 0 the sine is -1 and the
// result 0. At t = 1 a remainder of about 0.0005 is left, which EaseValue's end checks hide.
float Elastic(float t) {  // out form
    const float s = kElasticPeriod / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / kElasticPeriod) + 1.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(t > 0.0f)) return 0.0f;
    // More than a shortcut: near 1 OutExpo only reaches about 0.999, and past 1 InCirc and Spring
    // would take a root or fractional power of a negative number and give NaN.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            // Both halves give 0.5 at the middle: 2 * 0.25 on the left, -1 + 3 * 0.5 on the right.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Maps the second half to u from -1 to 0, so the cubic runs from 0.5 up to 1.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            // The exponent is 0 at t = 0.5 in both branches, so they meet at 0.5.
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            // With t below 0.5, 4 * t * t stays below 1 and the root is real.
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::Linear:
            return t;
        case Ease::Spring:
            // Can exceed 1 well before the end: at t = 0.5 it is already about 1.05. Code that
            // uses the result must accept values above 1.
            return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
                   (1.0f + 1.2f * (1.0f - t));
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? InBounce(2.0f * t) * 0.5f : OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
        case Ease::InBack:
            // Negative until t is about 0.63, for example -0.088 at t = 0.5, so the tween first
            // moves backwards.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the overshoot too; the larger s brings
            // it back to about a tenth, as in InBack.
            constexpr float s = kBack * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InElastic:
            return 1.0f - Elastic(1.0f - t);
        case Ease::OutElastic:
            return Elastic(t);
        case Ease::InOutElastic:
            return t < 0.5f ? 0.5f * (1.0f - Elastic(1.0f - 2.0f * t))
                            : 0.5f * Elastic(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached by an int cast to Ease that matches no enumerator. The end checks above have already
    // applied.
    return t;
}

EaseCurve::EaseCurve(std::vector<EaseKey> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, which decides the value on
    // either side of a step.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
}

EaseCurve EaseCurve::Linear() {
    return EaseCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}

EaseCurve EaseCurve::EaseInOut() {
    return EaseCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

// Inserts after any keys of the same time, matching the constructor's order, so a second key at an
// existing inner time makes a step there.
void EaseCurve::AddKey(EaseKey key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float time, const EaseKey& k) { return time < k.time; });
    keys_.insert(at, key);
}

// Finds the two keys around t and blends their values and slopes. At an inner time shared by two
// keys the last one's value counts, while just before it the curve approaches the first one's.
float EaseCurve::Evaluate(float t) const {
    // The identity is not clamped: an empty curve returns 1.5 for 1.5.
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // For t strictly between the first and last times, the first key later than t exists and has a
    // predecessor, so both dereferences below are valid.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float time, const EaseKey& k) { return time < k.time; });
    const EaseKey& b = *next;
    const EaseKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1 across the span, hence the
    // factor span. At s = 0.25, Linear() sums 0.1406 + 0.1563 - 0.0469 = 0.25, and EaseInOut(),
    // with zero slopes, gives 0.1563.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine::ui
