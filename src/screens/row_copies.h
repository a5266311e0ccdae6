#pragma once
// The rows of a screen made from one row template: the settings' and the statistics'.
#include <cstddef>
#include <functional>

#include "platform/base/math.h"
#include "platform/scene/scene.h"

namespace bs {

/// Switches `prototype` off and copies it `count` times under its parent: copy i stands at
/// `first` less i × `spacing` (reference pixels, downwards) and comes in i × `delay` seconds
/// after the prototype's entrance. `bind(copy, i)` makes the copy its row before it is switched on.
void CopyRows(GameObject& prototype, std::size_t count, Vector2 first, float spacing, float delay,
              const std::function<void(GameObject&, std::size_t)>& bind);

}  // namespace bs
