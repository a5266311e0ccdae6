#include "platform/ui/canvas_group.h"

namespace bs {

BS_REGISTER_COMPONENT(CanvasGroup)

namespace {
template <class Fn> void ForEachGroupAbove(const GameObject& object, Fn&& fn) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) fn(*g);
}
}  // namespace

float CanvasGroup::AlphaAbove(const GameObject& object) {
    float a = 1;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::InteractableAbove(const GameObject& object) {
    bool ok = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAbove(const GameObject& object) {
    bool ok = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace bs
