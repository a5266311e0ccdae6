#pragma once
// The UI objects of every canvas in draw order, with their layout, for drawing and hit tests.
#include <vector>

#include "platform/ui/ui_layout.h"

namespace bs {

class Canvas;
class GameObject;

/// One active object below a canvas, laid out.
struct UINode {
    GameObject* object = nullptr;
    RectSpace space;
    /// space.screenRect(): pixels, origin bottom-left.
    Rect screen;
    /// No enabled CanvasGroup on it or above turns raycasts off.
    bool hittable = true;
};

/// Walks the loaded scenes' canvases. Calls no game code, so the trees cannot change under it.
class CanvasWalk {
public:
    /// Active, enabled canvases without a canvas above them, by sortingOrder (ties: scene order).
    static std::vector<Canvas*> RootCanvases();
    /// Every active object of those canvases in draw order: canvases by sortingOrder, each
    /// depth first with later siblings after (on top of) earlier ones.
    static std::vector<UINode> Collect();
};

}  // namespace bs
