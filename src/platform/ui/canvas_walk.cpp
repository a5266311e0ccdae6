#include "platform/ui/canvas_walk.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace bs {

std::vector<Canvas*> CanvasWalk::RootCanvases() {
    std::vector<Canvas*> out;
    Engine* engine = Engine::current();
    if (!engine) return out;
    for (Scene* scene : engine->scenes().loaded())
        for (const auto& root : scene->roots())
            for (Canvas* c : root->GetComponentsInChildren<Canvas>())
                if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
bool GroupsBlock(const GameObject& o) {
    for (const CanvasGroup* g : o.GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

void Walk(const GameObject& object, const UINode& parent, std::vector<UINode>& out) {
    for (const auto& child : object.children()) {
        if (!child->activeSelf() || child->destroyRequested()) continue;
        UINode n;
        n.object = child.get();
        n.space = UILayout::ChildSpace(parent.space, *child);
        n.screen = n.space.screenRect();
        n.hittable = parent.hittable && GroupsBlock(*child);
        out.push_back(n);
        Walk(*child, n, out);
    }
}
}  // namespace

std::vector<UINode> CanvasWalk::Collect() {
    std::vector<UINode> out;
    for (Canvas* canvas : RootCanvases()) {
        GameObject& o = canvas->gameObject();
        UINode n;
        n.object = &o;
        n.space = UILayout::CanvasSpace(*canvas, UILayout::ScreenSize(canvas));
        n.screen = n.space.screenRect();
        // Groups above the canvas count too.
        n.hittable = CanvasGroup::BlocksRaycastsAbove(o);
        out.push_back(n);
        Walk(o, n, out);
    }
    return out;
}

}  // namespace bs
