#pragma once
// A collider as the ball stepper meets it: a box or a circle at its world placement at the start
// of a step, moving at most by its body's velocity during the step.
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/base/math.h"

namespace bs::sweep {

/// One box or circle in world space, with what a contact with it needs.
struct Obstacle {
    enum class Kind : uint8_t { Box, Circle };
    Kind kind = Kind::Box;
    /// Reports overlaps and is passed through.
    bool trigger = false;
    /// Its body has a velocity: sweeps use the motion relative to it.
    bool moving = false;
    /// Layer filter bits (category of this collider, layers it meets).
    uint16_t category = 1, mask = 0xFFFF;
    /// Centre, world units.
    Vector2 center;
    /// The box's local x axis in the world: (cos, sin) of its rotation.
    Vector2 axis{1, 0};
    /// Box half width and half height, units.
    Vector2 half;
    /// Circle radius, units.
    float radius = 0;
    /// Restitution, 0 to 1.
    float restitution = 0;
    /// Velocity of the shape's centre, units/s; its turn within a step is not followed.
    Vector2 velocity;
    /// Never reused: breaks ties between equal times and names remembered overlaps.
    uint32_t id = 0;
    /// The physics world's record of the collider.
    void* owner = nullptr;

    /// Distance from `p` to the shape minus `r`: negative when a circle of radius `r` at `p`
    /// overlaps it. `normal` is the unit direction from the shape toward `p` (out of the nearest
    /// face when `p` is inside).
    float Separation(Vector2 p, float r, Vector2& normal) const;
    /// The first fraction `t` of `d` at which a circle of radius `r` leaving `p` touches the
    /// shape, and the normal there (from the shape toward the circle). False when it does not
    /// touch within `d`. `p` must be clear of the shape (Separation > 0).
    bool Sweep(Vector2 p, Vector2 d, float r, float& t, Vector2& normal) const;
};

// Inline: every ball calls these for every obstacle near it, every step.


namespace obstacle_detail {

inline float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }
inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// World to the box's frame and back (axis = (cos, sin) of its rotation).
inline Vector2 ToLocal(Vector2 v, Vector2 axis) { return {axis.x * v.x + axis.y * v.y, -axis.y * v.x + axis.x * v.y}; }
inline Vector2 ToWorld(Vector2 v, Vector2 axis) { return {axis.x * v.x - axis.y * v.y, axis.y * v.x + axis.x * v.y}; }

// First t in [0, 1] at which p + t·d comes within `reach` of the origin, for p outside that
// reach. The root is taken in the form without cancellation: c / (-b + sqrt(b² - ac)).
inline bool SweepToRadius(Vector2 p, Vector2 d, float reach, float& t) {
    float c = Dot(p, p) - reach * reach;
    float b = Dot(p, d);
    if (c <= 0) {
        t = 0;
        return true;
    }
    if (b >= 0) return false;  // moving away or along
    float a = Dot(d, d);
    float disc = b * b - a * c;
    if (disc < 0) return false;
    float root = c / (-b + std::sqrt(disc));
    if (root > 1) return false;
    t = root;
    return true;
}

inline Vector2 Unit(Vector2 v, Vector2 fallback) {
    float len = v.magnitude();
    return len > 0 ? v / len : fallback;
}

}  // namespace obstacle_detail

inline float Obstacle::Separation(Vector2 p, float r, Vector2& normal) const {
    using namespace obstacle_detail;
    if (kind == Kind::Circle) {
        Vector2 m = p - center;
        float len = m.magnitude();
        normal = len > 0 ? m / len : Vector2{0, 1};
        return len - radius - r;
    }
    Vector2 l = ToLocal(p - center, axis);
    float ax = std::fabs(l.x) - half.x, ay = std::fabs(l.y) - half.y;
    Vector2 n;
    float distance;
    if (ax > 0 && ay > 0) {
        // Beyond a corner: the distance to the corner.
        distance = std::sqrt(ax * ax + ay * ay);
        n = Vector2{SignOf(l.x) * ax, SignOf(l.y) * ay} / distance;
    } else if (ax > ay) {
        distance = ax;
        n = {SignOf(l.x), 0};
    } else {
        distance = ay;
        n = {0, SignOf(l.y)};
    }
    normal = ToWorld(n, axis);
    return distance - r;
}

inline bool Obstacle::Sweep(Vector2 p, Vector2 d, float r, float& t, Vector2& normal) const {
    using namespace obstacle_detail;
    if (kind == Kind::Circle) {
        if (!SweepToRadius(p - center, d, radius + r, t)) return false;
        normal = Unit(p - center + d * t, Vector2{0, 1});
        return true;
    }
    // The box grown by r is the union of two slabs and four corner discs (a rounded box). Enter
    // the grown box first; where that entry lies beyond both faces, the corner's disc decides.
    const Vector2 l = ToLocal(p - center, axis), dl = ToLocal(d, axis);
    const float from[2] = {l.x, l.y}, dir[2] = {dl.x, dl.y}, grown[2] = {half.x + r, half.y + r};
    float enter = 0, leave = 1;
    int enterAxis = -1;
    for (int a = 0; a < 2; ++a) {
        if (dir[a] == 0) {
            if (std::fabs(from[a]) > grown[a]) return false;
            continue;
        }
        float inv = 1.0f / dir[a];
        float t1 = (-grown[a] - from[a]) * inv, t2 = (grown[a] - from[a]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            enterAxis = a;
        }
        if (t2 < leave) leave = t2;
        if (enter > leave) return false;
    }
    Vector2 q = l + dl * enter;
    if (enterAxis >= 0 && (std::fabs(q.x) <= half.x || std::fabs(q.y) <= half.y)) {
        t = enter;
        Vector2 n = enterAxis == 0 ? Vector2{SignOf(q.x), 0} : Vector2{0, SignOf(q.y)};
        normal = ToWorld(n, axis);
        return true;
    }
    // A corner region of the grown box (also where the start already lies in one): a path that
    // misses this corner's disc misses the rounded box altogether.
    Vector2 corner{SignOf(q.x) * half.x, SignOf(q.y) * half.y};
    if (!SweepToRadius(l - corner, dl, r, t)) return false;
    normal = ToWorld(Unit(l + dl * t - corner, Vector2{SignOf(q.x), 0}), axis);
    return true;
}

}  // namespace bs::sweep
