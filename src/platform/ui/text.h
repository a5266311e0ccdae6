#pragma once
// A UTF-8 text label in a UI rectangle.
#include "platform/drawing/render_surface.h"
#include "platform/scene/field_checks.h"
#include "platform/ui/graphic.h"

namespace bs {

/// Draws UTF-8 text (Chinese included) placed in its rectangle by `alignment`.
class Text : public Graphic {
    BS_COMPONENT(Text, Graphic)
public:
    /// The text, UTF-8.
    std::string text;
    /// Glyph height in reference pixels, above 0 and at most 960 (the reference screen's
    /// height); scaled like the rectangle.
    float fontSize = 32;
    /// Placement inside the rectangle (data: a member name, "UpperLeft" .. "LowerRight").
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    static void Describe(TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            // A glyph taller than the screen has no use, and the font library refuses huge sizes
            // only when the text is first drawn.
            .Field("fontSize", &Text::fontSize, AboveZero{960})
            .Field("alignment", &Text::alignment)
            .Field("bold", &Text::bold);
    }

    void setText(std::string value) { text = std::move(value); }
    void DrawInto(RenderSurface& surface, const Rect& surfaceRect, float rotationDegrees, float scale,
                  Color drawColor) const override;
};

}  // namespace bs
