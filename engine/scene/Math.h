/*
 * Small float value types for positions, rotations and colours, with their arithmetic defined in
 * the header. Rotations are built from degrees by Euler, chained and applied to vectors with
 * operator*, and read back by EulerAngles. Nothing here normalises a quaternion, so the unit
 * length the formulas count on has to come from the values put in.
 */
#pragma once

#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected and lands on z 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // There is no guard against zero: it gives infinities, or NaN for 0 / 0, so test the divisor
    // first where it can be zero.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    // Exact comparison per part: -0 equals +0, and a NaN part makes a vector unequal even to
    // itself.
    constexpr bool operator==(const Vector3&) const = default;

    // Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr Vector2 xy() const { return {x, y}; }
};

// Rotation as a unit quaternion. The 2D game mostly turns about z.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // With w at 1 and the rest at 0, a default quaternion is the identity, not an invalid all-zero
    // one.
    float w = 1.0f;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion AngleZ(float zDeg) { return Euler(0.0f, 0.0f, zDeg); }

    // In a * b the turn b is applied first, then a, so the order of the factors matters.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    // The conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // Compares parts, not turns: q and -q rotate alike but are unequal.
    bool operator==(const Quaternion&) const = default;

    // Angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
};

inline Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // A quaternion holds the sine and cosine of half the angle: 90 degrees about z gives z and w
    // of about 0.7071.
    const float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
    const Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, which makes the order z, x, y. EulerAngles is worked out
    // for this same order, so change both together.
    return qy * qx * qz;
}

inline Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    // For 90 degrees about z and v = (1, 0, 0), t is (0, 1.4142, 0). Then t * w adds (0, 1, 0) and
    // cross(q, t) adds (-1, 0, 0), leaving (0, 1, 0).
    const Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

inline Vector3 Quaternion::EulerAngles() const {
    auto wrap = [](float deg) {
        float d = std::fmod(deg, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which must read 0 to stay
        // within the range.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    const float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Near x = ±90 degrees, y and z turn about the same axis and cannot be told apart, so z is set
    // to 0 and y takes the whole turn. At x 90, y 30, z 10 the result is 90, 20, 0. The branch
    // also keeps the argument of asin below within its domain when rounding pushes sinX past 1.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// Starts as opaque white, which leaves the other colour unchanged in a product. Products are not
// clamped to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
