#pragma once
// Balls carry their colliders on child objects: a contact is a ball's when the parent says so.
#include "platform/scene/game_object.h"
#include "shooting/ball.h"

namespace bs {

/// True when `part` sits directly under an object tagged "Ball" that is in play. The launcher's
/// own ball only stands for the balls to come: a pickup under the launcher must neither count it
/// nor knock it off, and no brick ever reaches it.
inline bool IsBallPart(const GameObject* part) {
    const GameObject* ball = part ? part->parent() : nullptr;
    return ball && ball->CompareTag("Ball") && !Ball::IsLauncherBall(*ball);
}

}  // namespace bs
