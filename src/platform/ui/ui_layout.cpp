#include "platform/ui/ui_layout.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bs {

Rect RectSpace::screenRect() const {
    float x0 = origin.x + scale.x * local.x, x1 = origin.x + scale.x * (local.x + local.width);
    float y0 = origin.y + scale.y * local.y, y1 = origin.y + scale.y * (local.y + local.height);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Vector2 UILayout::ScreenSize(const Canvas* rootCanvas) {
    if (UISystem* ui = UISystem::instance()) {
        Vector2 s = ui->screenSize();
        if (s.x > 0 && s.y > 0) return s;
    }
    return rootCanvas ? rootCanvas->referenceResolution : Vector2{540, 960};
}

RectSpace UILayout::Screen(Vector2 screenSize) {
    RectSpace s;
    s.local = {0, 0, screenSize.x, screenSize.y};
    return s;
}

RectSpace UILayout::CanvasSpace(const Canvas& canvas, Vector2 screenSize) {
    float factor = canvas.ScaleFactorFor(screenSize);
    Vector2 pivot{0.5f, 0.5f};
    if (const auto* rt = canvas.gameObject().GetComponent<RectTransform>()) pivot = rt->pivot;
    Vector2 size = screenSize / factor;
    RectSpace s;
    s.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    s.origin = {screenSize.x * pivot.x, screenSize.y * pivot.y};
    s.scale = {factor, factor};
    return s;
}

RectSpace UILayout::ChildSpace(const RectSpace& parent, const GameObject& child) {
    const Transform& t = child.transform;
    Vector2 offset = t.localPosition().xy();
    RectSpace s;
    s.rotation = parent.rotation + t.localRotation();
    s.scale = {parent.scale.x * t.localScale().x, parent.scale.y * t.localScale().y};
    Vector2 pivotAt = offset;
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        const Rect& p = parent.local;
        Vector2 amin{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
        Vector2 amax{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
        Vector2 size = amax - amin + rt->sizeDelta;
        Vector2 reference{amin.x + (amax.x - amin.x) * rt->pivot.x, amin.y + (amax.y - amin.y) * rt->pivot.y};
        pivotAt += reference + rt->anchoredPosition;
        s.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    } else {
        // A plain grouping object: the parent's rectangle, moved and scaled by its transform.
        s.local = parent.local;
    }
    s.origin = {parent.origin.x + parent.scale.x * pivotAt.x, parent.origin.y + parent.scale.y * pivotAt.y};
    return s;
}

RectSpace UILayout::SpaceOf(const GameObject& object) {
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return CanvasSpace(*canvas, ScreenSize(canvas));
    if (GameObject* parent = object.parent()) return ChildSpace(SpaceOf(*parent), object);
    return ChildSpace(Screen(ScreenSize(nullptr)), object);
}

}  // namespace bs
