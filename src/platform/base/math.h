#pragma once
// Small value types of the play plane: vectors, colours, z rotations, and the motion rule.
#include <algorithm>
#include <climits>
#include <cmath>

namespace bs {

/// a + b held at the ends of int's range instead of wrapping round (counters that are stored).
constexpr int SaturatingAdd(int a, int b) {
    return static_cast<int>(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}
/// a - b held at the ends of int's range.
constexpr int SaturatingSubtract(int a, int b) {
    return static_cast<int>(std::clamp(static_cast<long long>(a) - b, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

/// Squared distance under which two vectors or colours count as equal.
inline constexpr float kEqualEpsilonSq = 9.9999994e-11f;
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Equal within kEqualEpsilonSq of squared distance.
    constexpr bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < kEqualEpsilonSq; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    /// Moves `from` toward `to` by at most `maxStep`, landing exactly on `to` when within reach.
    static Vector2 MoveTowards(Vector2 from, Vector2 to, float maxStep) {
        Vector2 d = to - from;
        float sq = d.sqrMagnitude();
        if (sq == 0.0f || (maxStep >= 0.0f && sq <= maxStep * maxStep)) return to;
        return from + d / std::sqrt(sq) * maxStep;
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines do
    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < kEqualEpsilonSq; }
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
        Vector3 d = to - from;
        float sq = d.sqrMagnitude();
        if (sq == 0.0f || (maxStep >= 0.0f && sq <= maxStep * maxStep)) return to;
        return from + d * (maxStep / std::sqrt(sq));
    }
};

/// Colour as four floats 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(Color o) const {
        Color d = *this - o;
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kEqualEpsilonSq;
    }
    /// Channel-wise interpolation with t clamped to 0..1.
    static constexpr Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
};

/// A rotation about the axis perpendicular to the play plane, kept as a unit quaternion (x = y = 0).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    static Quaternion Euler(float zDegrees) {
        float h = zDegrees * kDegToRad * 0.5f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    /// The z angle in degrees, normalised into [0, 360).
    float zDegrees() const {
        float a = 2.0f * std::atan2(z, w) / kDegToRad;
        a = std::fmod(a, 360.0f);
        if (a < 0) a += 360.0f;
        return a;
    }
    /// Rotates a vector of the plane.
    Vector2 operator*(Vector2 v) const {
        float rad = 2.0f * std::atan2(z, w);
        float c = std::cos(rad), s = std::sin(rad);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};

inline Vector2 RotateDegrees(Vector2 v, float degrees) {
    // Most objects are not turned: the same result without the sine and cosine, which every
    // world position of a ball pays through its parents each step.
    if (degrees == 0.0f) return v;
    float rad = degrees * kDegToRad;
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

/// Axis-aligned world bounds: centre and full size.
struct Bounds {
    Vector2 center;
    Vector2 size;
    Vector2 min() const { return center - size * 0.5f; }
    Vector2 max() const { return center + size * 0.5f; }
};

}  // namespace bs
