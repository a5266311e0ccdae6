#include "shooting/bounce_guide_path.h"

#include "platform/physics/physics2d.h"

namespace bs {

std::optional<BounceGuidePath> BounceGuidePath::Trace(const Physics2D& physics, Vector2 origin, Vector2 direction,
                                                      float radius, int layer, float reach, float stretch) {
    std::optional<CastHit2D> first = physics.CircleCast(origin, radius, direction, reach, layer);
    if (!first) return std::nullopt;
    BounceGuidePath path;
    path.hit = first->centroid;
    path.normal = first->normal;
    path.firstLength = first->distance;
    const float along = direction.x * path.normal.x + direction.y * path.normal.y;
    path.reflected = {direction.x - 2 * along * path.normal.x, direction.y - 2 * along * path.normal.y};
    path.stretchLength = stretch;
    // Started a hair off the surface, so the cast does not find the touch it starts from.
    const Vector2 from{path.hit.x + path.normal.x * 1e-3f, path.hit.y + path.normal.y * 1e-3f};
    if (std::optional<CastHit2D> next = physics.CircleCast(from, radius, path.reflected, stretch, layer))
        path.stretchLength = next->distance;
    return path;
}

}  // namespace bs
