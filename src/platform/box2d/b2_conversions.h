#pragma once
// Our vectors and Box2D's, one way to turn each into the other.
#include <box2d/b2_math.h>

#include "platform/base/math.h"

namespace bs::box2d {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace bs::box2d
