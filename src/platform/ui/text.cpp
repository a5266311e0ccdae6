#include "platform/ui/text.h"

namespace bs {

BS_REGISTER_COMPONENT(Text)

void Text::DrawInto(RenderSurface& surface, const Rect& surfaceRect, float /*rotationDegrees*/, float scale,
                    Color drawColor) const {
    if (text.empty()) return;
    TextStyle style;
    style.size = fontSize * scale;
    style.anchor = alignment;
    style.bold = bold;
    if (style.size < 1) return;
    surface.DrawText(text, style, surfaceRect, drawColor);
}

}  // namespace bs
