#include "platform/ui/image.h"

#include "platform/drawing/render_surface.h"
#include "platform/drawing/sprite_file.h"
#include "platform/scene/build_settings.h"
#include "platform/ui/ui_system.h"

namespace bs {

BS_REGISTER_COMPONENT(Image)

std::string Image::CheckSprite(const std::string& spritePath) { return SpriteFile::Check(spritePath); }

Rect Image::FitAspect(const Rect& area, Vector2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || area.width <= 0 || area.height <= 0) return area;
    float s = std::min(area.width / spriteSize.x, area.height / spriteSize.y);
    float w = spriteSize.x * s, h = spriteSize.y * s;
    return {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
}

void Image::DrawInto(RenderSurface& surface, const Rect& surfaceRect, float rotationDegrees, float /*scale*/,
                     Color drawColor) const {
    if (sprite.empty()) {
        surface.FillRect(surfaceRect, drawColor);
        return;
    }
    Rect r = surfaceRect;
    if (preserveAspect)
        if (UISystem* ui = UISystem::instance()) r = FitAspect(surfaceRect, ui->SpriteSize(sprite));
    surface.DrawSprite(sprite, r, rotationDegrees, drawColor);
}

}  // namespace bs
