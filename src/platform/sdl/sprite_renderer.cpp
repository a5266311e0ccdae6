#include "platform/drawing.h"

#include <cmath>

#include "platform/build_settings.h"
#include "platform/files.h"
#include "platform/sdl/draw_registry.h"

namespace bs {

BS_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite,
            [](const std::string& s) {
                if (s.empty() || Files::Exists(Assets::Path(s))) return std::string();
                return "no sprite file \"" + s + "\" (looked for " + Assets::Path(s).string() + ")";
            })
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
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
