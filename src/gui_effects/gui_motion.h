#pragma once
// The motion rules the effects share: move-towards for one number, the parent area's size.
#include "platform/scene.h"

namespace bs {

class GUIEffect;
class RectTransform;

struct GUIMotion {
    /// Moves `value` toward `target` by at most `step`; lands exactly on it when within reach.
    static float MoveTowards(float value, float target, float step);
    /// Width and height of `area`, or of the nearest canvas's reference size when unset.
    static Vector2 AreaSize(const Component& effect, const RectTransform* area);
    /// Width and height of the effect's own rectangle (0, 0 when it has none).
    static Vector2 OwnSize(const RectTransform* rect);
};

}  // namespace bs
