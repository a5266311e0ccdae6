#pragma once
// One step of the scale animations: the (x, y) scale moves toward a target at a speed.
#include "platform/scene/scene.h"

namespace bs {

/// Returns true when the scale already equals `target` (nothing moved); otherwise moves the
/// (x, y) scale by at most speed × scaled frame time and sets z to 0.
inline bool StepScaleTowards(Transform& t, Vector2 target, float speed) {
    Vector2 now = t.localScale().xy();
    if (now == target) return true;
    Vector2 next = Vector2::MoveTowards(now, target, speed * Time::deltaTime());
    t.setLocalScale({next.x, next.y, 0});
    return false;
}

}  // namespace bs
