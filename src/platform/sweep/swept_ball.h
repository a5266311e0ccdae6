#pragma once
// One ball as the stepper moves it: a circle that is its body's only collider, so its centre is
// the body's centre of mass and contacts never turn it.
#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace bs::sweep {

struct SweptBall {
    // ---- state, read and written by the physics world between steps
    /// Circle centre (the centre of mass), world units.
    Vector2 center;
    /// Units/s.
    Vector2 velocity;
    /// Body rotation, radians, and its rate, radians/s.
    float angle = 0;
    float angularVelocity = 0;
    /// Force for the next step only, newtons.
    Vector2 force;

    // ---- parameters, from the body and its collider
    float radius = 0;
    float mass = 1, invMass = 1;
    float gravityScale = 1;
    float linearDamping = 0, angularDamping = 0;
    float restitution = 1;
    uint16_t category = 1, mask = 0xFFFF;

    // ---- bookkeeping
    /// Order of arrival among the stepper's balls; never reused. Orders contacts made at the same
    /// time by different balls.
    uint64_t sequence = 0;
    /// The physics world's records of the body and of the circle.
    void* body = nullptr;
    void* collider = nullptr;
    /// Triggers the circle overlapped at the end of the last step (obstacle ids).
    std::vector<uint32_t> triggersInside;
    /// Solid colliders it overlapped then: put there by code, not reached by moving.
    std::vector<uint32_t> solidsInside;
};

}  // namespace bs::sweep
