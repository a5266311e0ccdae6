#include "platform/ui/graphic.h"

#include "platform/ui/canvas_group.h"

namespace bs {

BS_REGISTER_COMPONENT(Graphic)

float Graphic::effectiveAlpha() const {
    return std::clamp(color.a * alpha_ * CanvasGroup::AlphaAbove(gameObject()), 0.0f, 1.0f);
}

Color Graphic::drawnColor() const {
    Color c = MultiplyColors(color, tint_);
    c.a = std::clamp(effectiveAlpha() * tint_.a, 0.0f, 1.0f);
    return c;
}

}  // namespace bs
