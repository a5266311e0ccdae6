/*
 * Checks the box's size as data and derives its world bounds from the transform at each call.
 */
#include <cmath>
#include <string>

#include "platform/physics/physics2d.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"

namespace bs {

BS_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
    t.Field("size", &BoxCollider2D::size,
            AboveZero{1000});
}

Bounds BoxCollider2D::bounds() const {
    const Transform& t = transform();
    Vector3 scale = t.lossyScale();
    float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
    float rad = t.rotation() * kDegToRad;
    // Both sides are projected onto each axis: a 2 × 1 box turned 90° has c = 0 and s = 1, so its
    // bounds are 1 × 2.
    float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    return {t.TransformPoint(Vector3(offset)).xy(), {w * c + h * s, w * s + h * c}};
}

}  // namespace bs
