#include "platform/ui/rect_transform.h"

#include "platform/ui/ui_layout.h"

namespace bs {

BS_REGISTER_COMPONENT(RectTransform)

Rect RectTransform::rect() const { return UILayout::SpaceOf(gameObject()).local; }

Vector2 RectTransform::size() const {
    Rect r = rect();
    return {r.width, r.height};
}

Rect RectTransform::screenRect() const { return UILayout::SpaceOf(gameObject()).screenRect(); }

}  // namespace bs
