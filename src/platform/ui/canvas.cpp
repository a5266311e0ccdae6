#include "platform/ui/canvas.h"

#include "platform/ui/ui_layout.h"

namespace bs {

BS_REGISTER_COMPONENT(Canvas)

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(UILayout::ScreenSize(this)); }

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace bs
