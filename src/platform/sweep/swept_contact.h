#pragma once
// A contact a ball made while the stepper moved it.
#include <cstdint>

#include "platform/base/math.h"

namespace bs::sweep {

struct Obstacle;

struct SweptContact {
    /// Seconds into the step at which it happened.
    float time = 0;
    /// The ball's SweptBall::sequence, then the contact's rank among that ball's in this step;
    /// the stepper hands contacts over ordered by time, then by these two.
    uint64_t sequence = 0;
    uint32_t order = 0;
    bool trigger = false;
    /// The ball's collider record (SweptBall::collider) and what it met.
    void* ball = nullptr;
    const Obstacle* obstacle = nullptr;
    /// Contact point on the obstacle's surface (collisions only), world units.
    Vector2 point;
    /// Unit normal from the obstacle toward the ball (collisions only).
    Vector2 normal;
    /// The ball's velocity minus the obstacle's, before the bounce (collisions only), units/s.
    Vector2 relativeVelocity;
};

}  // namespace bs::sweep
