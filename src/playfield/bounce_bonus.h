#pragma once
// Pickup: stops every ball crossing it and relaunches it in one of five directions.
#include "platform/scene/scene.h"

namespace bs {

class Ball;
class RowObject;

class BounceBonus : public Component {
    BS_COMPONENT(BounceBonus, Component)
public:
    Ref<RowObject> rowObject;

    static void Describe(TypeBuilder<BounceBonus>& t);

    /// Zeroes the ball's velocity and pushes it with ballDirection(k) × its launch force, k random.
    void SetRandomBallDirection(Ball& ball);
    /// Unit-ish push of relaunch choice k (0..4): up, up-right, up-left, left-down, right-down.
    static Vector2 ballDirection(int k);

    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace bs
