#include "platform/drawing/drawing.h"
#include "platform/scene/field_checks.h"

#include <cmath>

#include "platform/drawing/sprite_file.h"
#include "platform/sdl/draw_registry.h"

namespace bs {

BS_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite, &SpriteFile::Check)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size, InRange{0, 1000})
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("flat", &SpriteRenderer::flat);
}

void SpriteRenderer::OnEnable() { DrawRegistry::instance().Add(*this); }
void SpriteRenderer::OnDisable() { DrawRegistry::instance().Remove(*this); }
SpriteRenderer::~SpriteRenderer() { DrawRegistry::instance().Remove(*this); }

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const float w = std::abs(size.x * scale.x), h = std::abs(size.y * scale.y);
    const float rad = t.rotation() * kDegToRad;
    const float c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    return {t.position().xy(), {w * c + h * s, w * s + h * c}};
}

}  // namespace bs
