#pragma once
// A sprite or a plain coloured rectangle in a UI rectangle.
#include "platform/ui/graphic.h"

namespace bs {

/// Draws a sprite asset stretched into its rectangle, or fills the rectangle with `color`
/// when `sprite` is empty.
class Image : public Graphic {
    BS_COMPONENT(Image, Graphic)
public:
    /// Sprite asset path under assets/ ("sprites/button_play.svg"); empty for a filled rectangle.
    /// Checked when loaded: a missing or unreadable file is a DataError.
    std::string sprite;
    /// Keeps the sprite's width-to-height ratio, centred in the rectangle, instead of stretching.
    bool preserveAspect = false;

    static void Describe(TypeBuilder<Image>& t) {
        t.Field("sprite", &Image::sprite, &Image::CheckSprite).Field("preserveAspect", &Image::preserveAspect);
    }
    /// The problem with a sprite path, or an empty text when it names a drawable asset (or is empty).
    static std::string CheckSprite(const std::string& sprite);

    void DrawInto(RenderSurface& surface, const Rect& surfaceRect, float rotationDegrees, float scale,
                  Color drawColor) const override;
    /// The largest rectangle of the sprite's aspect `spriteSize` centred in `area`; `area` when
    /// the size is unknown (zero).
    static Rect FitAspect(const Rect& area, Vector2 spriteSize);
};

}  // namespace bs
