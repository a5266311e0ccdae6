#pragma once
// A UTF-8 text label in a UI rectangle.
#include "platform/drawing/render_surface.h"
#include "platform/scene/field_checks.h"
#include "platform/ui/graphic.h"

namespace bs {

/// Draws UTF-8 text (Chinese included) placed in its rectangle by `alignment`. With a `key` it
/// shows that key's text in the language in use (the string tables), else `text` as it stands
/// (numbers and other texts code sets).
class Text : public Graphic {
    BS_COMPONENT(Text, Graphic)
public:
    /// The text, UTF-8; shown when `key` is empty.
    std::string text;
    /// A key of the string tables; data naming a key no table holds fails to load.
    std::string key;
    /// Glyph height in reference pixels, above 0 and at most 960 (the reference screen's
    /// height); scaled like the rectangle.
    float fontSize = 32;
    /// Placement inside the rectangle (data: a member name, "UpperLeft" .. "LowerRight").
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    static void Describe(TypeBuilder<Text>& t);

    void setText(std::string value) { text = std::move(value); }
    /// What the label shows now: the key's text in the language in use, else `text`.
    std::string shownText() const;
    /// Draws the shown text; one wider than the rectangle, or whose lines of glyphs are taller
    /// than it, is reported to the UI system (UISystem::textOverflows).
    void DrawInto(RenderSurface& surface, const Rect& surfaceRect, float rotationDegrees, float scale,
                  Color drawColor) const override;
};

}  // namespace bs
