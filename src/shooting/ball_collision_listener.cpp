#include "shooting/ball_collision_listener.h"

#include "shooting/ball.h"

namespace bs {

BS_REGISTER_COMPONENT(BallCollisionListener)

void BallCollisionListener::Describe(TypeBuilder<BallCollisionListener>&) {}

void BallCollisionListener::Awake() {
    ball = GetComponentInParent<Ball>();
    if (!ball) Log::Warning("BallCollisionListener: no Ball on \"" + gameObject().path() + "\" or above it");
}

void BallCollisionListener::OnCollisionEnter2D(const Collision2D& collision) {
    if (ball) ball->OnChildCollisionEnter2D(collision);
}

}  // namespace bs
