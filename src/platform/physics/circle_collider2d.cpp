/*
 * Checks the circle's radius as data and derives its world size and bounds from the transform at
 * each call.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/physics2d.h"
#include "platform/scene/game_object.h"

namespace bs {

BS_REGISTER_COMPONENT(CircleCollider2D)

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
    t.Field("radius", &CircleCollider2D::radius,
            [](float r) { return r >= 0 ? std::string() : std::string("expected a radius of 0 or more"); });
}

// The larger absolute scale counts, so mirroring does no harm: radius 0.5 at scale (-3, 2) gives
// 1.5.
float CircleCollider2D::worldRadius() const {
    Vector3 s = transform().lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

Bounds CircleCollider2D::bounds() const {
    float d = 2 * worldRadius();
    return {transform().TransformPoint(Vector3(offset)).xy(), {d, d}};
}

}  // namespace bs
