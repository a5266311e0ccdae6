#pragma once
// Sits on a ball's collider and passes its collision contacts to the ball.
#include "platform/scene/scene.h"

namespace bs {

class Ball;

class BallCollisionListener : public Component {
    BS_COMPONENT(BallCollisionListener, Component)
public:
    /// The Ball on this object or its ancestors, found when created.
    Ref<Ball> ball;

    static void Describe(TypeBuilder<BallCollisionListener>& t);
    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace bs
