#include "platform/ui/text.h"

#include <algorithm>

#include "platform/i18n/strings.h"
#include "platform/ui/ui_system.h"

namespace bs {

BS_REGISTER_COMPONENT(Text)

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("key", &Text::key, Strings::CheckKey)
        // A glyph taller than the screen has no use, and the font library refuses huge sizes
        // only when the text is first drawn.
        .Field("fontSize", &Text::fontSize, AboveZero{960})
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold);
}

std::string Text::shownText() const { return key.empty() ? text : Strings::Text(key); }

void Text::DrawInto(RenderSurface& surface, const Rect& surfaceRect, float /*rotationDegrees*/, float scale,
                    Color drawColor) const {
    const std::string shown = key.empty() ? std::string() : Strings::Text(key);
    const std::string& words = key.empty() ? text : shown;
    if (words.empty()) return;
    TextStyle style;
    style.size = fontSize * scale;
    style.anchor = alignment;
    style.bold = bold;
    if (style.size < 1) return;
    Vector2 drawn = surface.DrawText(words, style, surfaceRect, drawColor);
    // Heights count the glyphs' size per line, not the font's line spacing, which a label of
    // one line may overhang; a pixel of slack, as sizes are whole pixels and rectangles not.
    const auto lines = static_cast<float>(std::count(words.begin(), words.end(), '\n') + 1);
    if (drawn.x > surfaceRect.width + 1 || lines * style.size > surfaceRect.height + 1)
        if (UISystem* ui = UISystem::instance()) ui->ReportTextOverflow(*this, words, drawn, surfaceRect);
}

}  // namespace bs
