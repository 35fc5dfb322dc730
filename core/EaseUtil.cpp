/*
 * Computes easing curves as stateless functions, with EaseValue choosing one by its kind. Nearly
 * all of them take the distance c = end - start, shape the progress value into a factor, and add
 * the scaled distance to start. The in-out curves double value to u, use the "in" shape while u is
 * below 1, then shift u and use the "out" shape. Worked numbers below are fractions of c, measured
 * from start.
 */
#include "core/EaseUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Gives the back curves a swing of about 10% of the distance beyond the end point.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
// A quarter of the period puts the sine at -1 when its time is 0, which is what makes the elastic
// halves meet their end points.
constexpr float kElasticShift = kElasticPeriod / 4.0f;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

float EaseUtil::linear(float start, float end, float value) {
    const float v = Clamp01(value);
    return start + (end - start) * v;
}

float EaseUtil::spring(float start, float end, float value) {
    // The clamp is needed here: above 1 the base 1 - v would be negative, and std::pow with the
    // exponent 2.2 would give NaN.
    const float v = Clamp01(value);
    // The sine wobble fades out as v nears 1, where the factor becomes exactly 1. On the way it
    // overshoots: v = 0.5 gives about 1.05.
    const float g = (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
                    (1.0f + 1.2f * (1.0f - v));
    return start + (end - start) * g;
}

float EaseUtil::easeInQuad(float start, float end, float value) {
    const float c = end - start;
    return c * value * value + start;
}

float EaseUtil::easeOutQuad(float start, float end, float value) {
    const float c = end - start;
    // The parabola peaks at value 1, so 0.5 gives 0.75 and a value beyond 1 turns back towards
    // start.
    return -c * value * (value - 2.0f) + start;
}

float EaseUtil::easeInOutQuad(float start, float end, float value) {
    const float c = end - start;
    float u = value * 2.0f;
    if (u < 1.0f) return c / 2.0f * u * u + start;
    // Shifting by 1 joins the halves: at value 0.5 u becomes 0 and the result is c / 2, where the
    // first half stops.
    u -= 1.0f;
    return -c / 2.0f * (u * (u - 2.0f) - 1.0f) + start;
}

float EaseUtil::easeInCubic(float start, float end, float value) {
    const float c = end - start;
    return c * value * value * value + start;
}

float EaseUtil::easeOutCubic(float start, float end, float value) {
    const float c = end - start;
    // t runs from -1 to 0, so the cube climbs from -1 to 0 and the added 1 lifts it to 0 to 1;
    // value 0.5 gives 0.875.
    const float t = value - 1.0f;
    return c * (t * t * t + 1.0f) + start;
}

float EaseUtil::easeInOutCubic(float start, float end, float value) {
    const float c = end - start;
    float u = value * 2.0f;
    if (u < 1.0f) return c / 2.0f * u * u * u + start;
    // u now runs from -1 to 0. Value 0.75 gives u = -0.5, so (-0.125 + 2) / 2 = 0.9375.
    u -= 2.0f;
    return c / 2.0f * (u * u * u + 2.0f) + start;
}

float EaseUtil::easeInQuart(float start, float end, float value) {
    const float c = end - start;
    return c * value * value * value * value + start;
}

float EaseUtil::easeOutQuart(float start, float end, float value) {
    const float c = end - start;
    const float t = value - 1.0f;
    // An even power loses the sign of t, hence the negated c and the - 1 where the cubic adds 1.
    // Value 0.5 gives 0.9375.
    return -c * (t * t * t * t - 1.0f) + start;
}

float EaseUtil::easeInOutQuart(float start, float end, float value) {
    const float c = end - start;
    float u = value * 2.0f;
    if (u < 1.0f) return c / 2.0f * u * u * u * u + start;
    u -= 2.0f;
    // The sign is flipped as in easeOutQuart: value 0.75 gives u = -0.5 and 0.96875.
    return -c / 2.0f * (u * u * u * u - 2.0f) + start;
}

float EaseUtil::easeInQuint(float start, float end, float value) {
    const float c = end - start;
    return c * value * value * value * value * value + start;
}

float EaseUtil::easeOutQuint(float start, float end, float value) {
    const float c = end - start;
    const float t = value - 1.0f;
    // The odd power keeps the sign of t, so this has the cubic's form; value 0.5 gives 0.96875.
    return c * (t * t * t * t * t + 1.0f) + start;
}

float EaseUtil::easeInOutQuint(float start, float end, float value) {
    const float c = end - start;
    float u = value * 2.0f;
    if (u < 1.0f) return c / 2.0f * u * u * u * u * u + start;
    u -= 2.0f;
    return c / 2.0f * (u * u * u * u * u + 2.0f) + start;
}

float EaseUtil::easeInSine(float start, float end, float value) {
    const float c = end - start;
    // The cosine falls from 1 to 0 over a quarter turn, and adding c turns that into a rise from
    // 0; value 0.5 gives about 0.293.
    return -c * std::cos(value * (kPi / 2.0f)) + c + start;
}

float EaseUtil::easeOutSine(float start, float end, float value) {
    const float c = end - start;
    return c * std::sin(value * (kPi / 2.0f)) + start;
}

float EaseUtil::easeInOutSine(float start, float end, float value) {
    const float c = end - start;
    // Half a turn takes the cosine from 1 to -1, so the halved difference runs from 0 to 1 without
    // a branch.
    return -c / 2.0f * (std::cos(kPi * value) - 1.0f) + start;
}

float EaseUtil::easeInExpo(float start, float end, float value) {
    const float c = end - start;
    return c * std::pow(2.0f, 10.0f * (value - 1.0f)) + start;
}

float EaseUtil::easeOutExpo(float start, float end, float value) {
    const float c = end - start;
    return c * (-std::pow(2.0f, -10.0f * value) + 1.0f) + start;
}

float EaseUtil::easeInOutExpo(float start, float end, float value) {
    const float c = end - start;
    float u = value * 2.0f;
    // The end points are slightly off here too: value 0 gives c / 2048 rather than 0, and value 1
    // stops c / 2048 short of end. The halves still meet at c / 2.
    if (u < 1.0f) return c / 2.0f * std::pow(2.0f, 10.0f * (u - 1.0f)) + start;
    u -= 1.0f;
    return c / 2.0f * (-std::pow(2.0f, -10.0f * u) + 2.0f) + start;
}

float EaseUtil::easeInCirc(float start, float end, float value) {
    const float c = end - start;
    // Value must stay within -1 to 1, or the square root gets a negative number and the result is
    // NaN. Value 0.6 gives 1 - 0.8 = 0.2.
    return -c * (std::sqrt(1.0f - value * value) - 1.0f) + start;
}

float EaseUtil::easeOutCirc(float start, float end, float value) {
    const float c = end - start;
    const float t = value - 1.0f;
    // The shifted t allows values from 0 to 2; value 0.4 gives t = -0.6 and 0.8.
    return c * std::sqrt(1.0f - t * t) + start;
}

float EaseUtil::easeInOutCirc(float start, float end, float value) {
    const float c = end - start;
    float u = value * 2.0f;
    // The NaN limit applies to each half after scaling, so value may run from -0.5 to 1.5.
    if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + start;
    u -= 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - u * u) + 1.0f) + start;
}

float EaseUtil::easeOutBounce(float start, float end, float value) {
    const float c = end - start;
    // This is 2.75 squared, so the first arc reaches exactly 1 at t = 1 / 2.75.
    constexpr float k = 7.5625f;
    float t = value;
    if (t < 1.0f / 2.75f) return c * (k * t * t) + start;
    if (t < 2.0f / 2.75f) {
        // Each later arc is centred on its own low point, and its offset is chosen so that both
        // ends touch 1. Here the half-width 0.5 / 2.75 adds 0.25 to 0.75. Value 0.5 gives
        // 0.765625.
        t -= 1.5f / 2.75f;
        return c * (k * t * t + 0.75f) + start;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (k * t * t + 0.9375f) + start;
    }
    t -= 2.625f / 2.75f;
    return c * (k * t * t + 0.984375f) + start;
}

float EaseUtil::easeInBounce(float start, float end, float value) {
    const float c = end - start;
    // Plays easeOutBounce backwards and upside down: value 0.5 gives 1 - 0.765625 = 0.234375.
    return c - easeOutBounce(0.0f, c, 1.0f - value) + start;
}

float EaseUtil::easeInOutBounce(float start, float end, float value) {
    const float c = end - start;
    // The inner curves run from 0 to c so that halving them scales only the distance; start is
    // added once afterwards.
    if (value < 0.5f) return easeInBounce(0.0f, c, value * 2.0f) * 0.5f + start;
    return easeOutBounce(0.0f, c, value * 2.0f - 1.0f) * 0.5f + c * 0.5f + start;
}

float EaseUtil::easeInBack(float start, float end, float value) {
    const float c = end - start;
    constexpr float s = kBackOvershoot;
    // The factor is negative until value reaches s / (s + 1), about 0.63, so the curve first backs
    // away from start: value 0.5 gives about -0.088.
    return c * value * value * ((s + 1.0f) * value - s) + start;
}

float EaseUtil::easeOutBack(float start, float end, float value) {
    const float c = end - start;
    constexpr float s = kBackOvershoot;
    const float t = value - 1.0f;
    // Mirror of easeInBack: it passes end and settles back, with value 0.5 giving about 1.088.
    return c * (t * t * ((s + 1.0f) * t + s) + 1.0f) + start;
}

float EaseUtil::easeInOutBack(float start, float end, float value) {
    const float c = end - start;
    // Each half covers only half the distance, so the overshoot is enlarged to keep the swing near
    // 10% of the whole.
    constexpr float s = kBackOvershoot * 1.525f;
    float u = value * 2.0f;
    if (u < 1.0f) return c / 2.0f * (u * u * ((s + 1.0f) * u - s)) + start;
    u -= 2.0f;
    return c / 2.0f * (u * u * ((s + 1.0f) * u + s) + 2.0f) + start;
}

float EaseUtil::easeInElastic(float start, float end, float value) {
    const float c = end - start;
    // The exact end-point cases matter because the formula at value 0 would miss start by c /
    // 2048.
    if (value == 0.0f) return start;
    if (value == 1.0f) return end;
    const float t = value - 1.0f;
    return -(c * std::pow(2.0f, 10.0f * t) * std::sin((t - kElasticShift) * (2.0f * kPi) / kElasticPeriod)) +
           start;
}

float EaseUtil::easeOutElastic(float start, float end, float value) {
    const float c = end - start;
    if (value == 0.0f) return start;
    if (value == 1.0f) return end;
    // The wave decays around end. At value 0.15, half a period in, the sine is 1 and the result is
    // about 1.35.
    return c * std::pow(2.0f, -10.0f * value) *
               std::sin((value - kElasticShift) * (2.0f * kPi) / kElasticPeriod) +
           c + start;
}

float EaseUtil::easeInOutElastic(float start, float end, float value) {
    const float c = end - start;
    if (value == 0.0f) return start;
    const float u = value * 2.0f;
    // Doubling a float is exact, so this matches only value 1.
    if (u == 2.0f) return end;
    // w runs from -1 to 1 and is 0 in the middle, where the wave is -1 and both branches give c /
    // 2.
    const float w = u - 1.0f;
    const float wave = std::sin((w - kElasticShift) * (2.0f * kPi) / kElasticPeriod);
    if (u < 1.0f) return -0.5f * (c * std::pow(2.0f, 10.0f * w) * wave) + start;
    return c * std::pow(2.0f, -10.0f * w) * wave * 0.5f + c + start;
}

// Passes value on unclamped, so each curve's own range limits still apply to the caller.
float EaseUtil::EaseValue(EaseType kind, float start, float end, float value) {
    switch (kind) {
        case EaseType::easeInQuad:
            return easeInQuad(start, end, value);
        case EaseType::easeOutQuad:
            return easeOutQuad(start, end, value);
        case EaseType::easeInOutQuad:
            return easeInOutQuad(start, end, value);
        case EaseType::easeInCubic:
            return easeInCubic(start, end, value);
        case EaseType::easeOutCubic:
            return easeOutCubic(start, end, value);
        case EaseType::easeInOutCubic:
            return easeInOutCubic(start, end, value);
        case EaseType::easeInQuart:
            return easeInQuart(start, end, value);
        case EaseType::easeOutQuart:
            return easeOutQuart(start, end, value);
        case EaseType::easeInOutQuart:
            return easeInOutQuart(start, end, value);
        case EaseType::easeInQuint:
            return easeInQuint(start, end, value);
        case EaseType::easeOutQuint:
            return easeOutQuint(start, end, value);
        case EaseType::easeInOutQuint:
            return easeInOutQuint(start, end, value);
        case EaseType::easeInSine:
            return easeInSine(start, end, value);
        case EaseType::easeOutSine:
            return easeOutSine(start, end, value);
        case EaseType::easeInOutSine:
            return easeInOutSine(start, end, value);
        case EaseType::easeInExpo:
            return easeInExpo(start, end, value);
        case EaseType::easeOutExpo:
            return easeOutExpo(start, end, value);
        case EaseType::easeInOutExpo:
            return easeInOutExpo(start, end, value);
        case EaseType::easeInCirc:
            return easeInCirc(start, end, value);
        case EaseType::easeOutCirc:
            return easeOutCirc(start, end, value);
        case EaseType::easeInOutCirc:
            return easeInOutCirc(start, end, value);
        case EaseType::linear:
            return linear(start, end, value);
        case EaseType::spring:
            return spring(start, end, value);
        case EaseType::easeInBounce:
            return easeInBounce(start, end, value);
        case EaseType::easeOutBounce:
            return easeOutBounce(start, end, value);
        case EaseType::easeInOutBounce:
            return easeInOutBounce(start, end, value);
        case EaseType::easeInBack:
            return easeInBack(start, end, value);
        case EaseType::easeOutBack:
            return easeOutBack(start, end, value);
        case EaseType::easeInOutBack:
            return easeInOutBack(start, end, value);
        case EaseType::easeInElastic:
            return easeInElastic(start, end, value);
        case EaseType::easeOutElastic:
            return easeOutElastic(start, end, value);
        case EaseType::easeInOutElastic:
            return easeInOutElastic(start, end, value);
        default:
            // This result lies far outside any normal animation range and does not depend on start
            // or end.
            return std::numeric_limits<float>::lowest();
    }
}
