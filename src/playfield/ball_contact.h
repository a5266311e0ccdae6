#pragma once
// Balls carry their colliders on child objects: a contact is a ball's when the parent says so.
#include "platform/scene/game_object.h"

namespace bs {

/// True when `part` sits directly under an object tagged "Ball".
inline bool IsBallPart(const GameObject* part) {
    return part && part->parent() && part->parent()->CompareTag("Ball");
}

}  // namespace bs
