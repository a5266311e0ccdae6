#pragma once
// Base of the UI elements that draw: colour, opacity, pointer hits.
#include "platform/scene/component_type.h"

namespace bs {

class RenderSurface;

/// Something a canvas draws in its object's rectangle.
class Graphic : public Component {
    BS_COMPONENT(Graphic, Component)
public:
    /// Base colour; its alpha is one factor of the drawn opacity.
    Color color{1, 1, 1, 1};
    /// Whether the pointer hits it (and it hides what lies beneath from the pointer).
    bool raycastTarget = true;

    static void Describe(TypeBuilder<Graphic>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }

    /// Own opacity factor 0..1, for effects that fade elements every frame. Not serialised;
    /// copies start at 1.
    void SetAlpha(float alpha) { alpha_ = alpha; }
    float GetAlpha() const { return alpha_; }
    /// color.a × own alpha × the alpha of every enabled CanvasGroup on this object and above.
    float effectiveAlpha() const;
    /// The colour drawn this frame: color × the button tint applied to it, alpha = effectiveAlpha() × tint alpha.
    Color drawnColor() const;
    /// The tint a Button multiplies into this graphic's drawn colour (white when none).
    Color tint() const { return tint_; }

    /// Draws into `surfaceRect` (surface pixels, origin top-left) with `color`, rotated by
    /// `rotationDegrees` counter-clockwise where the element supports it. `scale` is the
    /// element's screen pixels per reference pixel (text sizes follow it).
    virtual void DrawInto(RenderSurface& surface, const Rect& surfaceRect, float rotationDegrees, float scale,
                          Color drawColor) const = 0;

private:
    friend class UISystem;
    float alpha_ = 1;
    Color tint_{1, 1, 1, 1};
};

/// Channel-wise product of two colours.
constexpr Color MultiplyColors(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace bs
