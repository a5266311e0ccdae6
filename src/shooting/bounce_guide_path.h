#pragma once
// Where the aim guide's first bounce is: a ball-sized circle swept along the aim.
#include <optional>

#include "platform/base/math.h"

namespace bs {

class Physics2D;

/// The guide's two stretches: from the start to where a ball would first touch something, and
/// from there along the reflected direction.
struct BounceGuidePath {
    /// Where the ball's centre is when it touches, world units.
    Vector2 hit;
    /// The surface's normal there (toward the ball).
    Vector2 normal;
    /// The direction after the bounce (unit).
    Vector2 reflected;
    /// Length of the first stretch, and of the reflected one (at most the requested stretch,
    /// shorter when the ball would touch something else first).
    float firstLength = 0, stretchLength = 0;

    /// Sweeps a circle of `radius` on `layer` from `origin` along `direction` (unit) up to
    /// `reach` units; nothing when it touches nothing. `stretch` is the reflected part's length.
    static std::optional<BounceGuidePath> Trace(const Physics2D& physics, Vector2 origin, Vector2 direction,
                                                float radius, int layer, float reach, float stretch);
};

}  // namespace bs
