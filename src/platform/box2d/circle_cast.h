#pragma once
// Sweeping a circle through the Box2D world: the first collider it would touch.
#include <optional>

#include "platform/physics/physics2d.h"

class b2World;

namespace bs::box2d {

class LayerMatrix;

/// The physics layer's circle cast over `world` (see Physics2D::CircleCast); `layers` decides
/// which colliders the circle's layer meets.
std::optional<CastHit2D> CircleCast(const b2World& world, const LayerMatrix& layers, Vector2 origin, float radius,
                                    Vector2 direction, float distance, int layer);

}  // namespace bs::box2d
