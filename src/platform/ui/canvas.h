#pragma once
// The root of a screen-space UI tree.
#include "platform/scene/component_type.h"

namespace bs {

/// Root of a screen-space UI tree. Its rectangle is the whole logical screen; the objects below
/// it are laid out by their RectTransforms and drawn after the cameras, depth first (later
/// siblings on top). A Canvas below another Canvas is drawn as part of the outer one.
class Canvas : public Component {
    BS_COMPONENT(Canvas, Component)
public:
    /// Screen size the layout was authored for, pixels.
    Vector2 referenceResolution{540, 960};
    /// Order among canvases; higher draws later (on top) and is hit first.
    int sortingOrder = 0;

    static void Describe(TypeBuilder<Canvas>& t) {
        t.Field("referenceResolution", &Canvas::referenceResolution, [](Vector2 v) {
             return v.x > 0 && v.y > 0 ? std::string() : std::string("reference resolution must be positive");
         }).Field("sortingOrder", &Canvas::sortingOrder);
    }

    /// UI pixels per reference pixel on a screen of `screenSize` pixels:
    /// min(screen.x / reference.x, screen.y / reference.y).
    float ScaleFactorFor(Vector2 screenSize) const;
    /// The scale factor on the current logical screen (1 when it is the reference size).
    float scaleFactor() const;
    /// True when no ancestor carries a Canvas: this one is drawn on its own, by sortingOrder.
    bool isRootCanvas() const;
};

}  // namespace bs
