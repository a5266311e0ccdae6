#include "gui_effects/gui_motion.h"

#include <cmath>

#include "platform/ui/ui.h"

namespace bs {

float GUIMotion::MoveTowards(float value, float target, float step) {
    float d = target - value;
    if (d == 0.0f || (step >= 0.0f && std::abs(d) <= step)) return target;
    return value + (d >= 0.0f ? step : -step);
}

Vector2 GUIMotion::AreaSize(const Component& effect, const RectTransform* area) {
    if (area) return area->size();
    const Canvas* canvas = effect.GetComponentInParent<Canvas>();
    return canvas ? canvas->referenceResolution : Vector2{540, 960};
}

Vector2 GUIMotion::OwnSize(const RectTransform* rect) { return rect ? rect->size() : Vector2{0, 0}; }

bool GUIMotion::ScaleTowardsSwell(Transform& t, Vector3 size, float offset, bool onTheWayBack, float step) {
    Vector2 target = onTheWayBack ? Vector2{size.x, size.y} : Vector2{size.x + offset, size.y + offset};
    Vector2 scale = Vector2::MoveTowards(t.localScale().xy(), target, step);
    t.setLocalScale({scale.x, scale.y, 0});
    return scale.x == target.x;
}

float GUIMotion::Alpha(const Graphic* g) { return g ? g->GetAlpha() : 0.0f; }

void GUIMotion::SetAlpha(Graphic* g, float alpha) {
    if (g) g->SetAlpha(alpha);
}

std::string GUIMotion::NeedsOwnRect(const Component& c) {
    if (c.GetComponent<RectTransform>()) return {};
    return c.type().name + " moves a screen element, but its object has no RectTransform";
}

}  // namespace bs
