#pragma once
// What the ball stepper meets: every fixture of a static or kinematic body, placed from Box2D.
#include <vector>

#include "platform/sweep/obstacle_grid.h"

namespace bs::box2d {

struct ColliderRecord;

/// The records' obstacles, placed where their bodies stand, and the grid over them.
class SweptObstacles {
public:
    /// Places every record's obstacle from its fixture and body (with the body's velocity) and
    /// bins them for steps of `dt` seconds.
    void Refresh(const std::vector<ColliderRecord*>& records, float dt);
    /// True when the bins were made for another step length and some obstacle moves.
    bool StaleFor(float dt) const { return moving_ && dt != dt_; }
    const sweep::ObstacleGrid& grid() const { return grid_; }

private:
    std::vector<const sweep::Obstacle*> placed_;
    sweep::ObstacleGrid grid_;
    bool moving_ = false;
    float dt_ = 0;
};

}  // namespace bs::box2d
