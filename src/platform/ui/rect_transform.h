#pragma once
// Rectangle layout of a UI object relative to its parent's rectangle.
#include "platform/scene/component_type.h"

namespace bs {

/// Places a UI object inside its parent's rectangle. Units are reference pixels of the canvas;
/// the canvas's scale factor and every transform localScale on the way down turn them into
/// screen pixels. Layout is computed on each call, never cached.
///
/// The pivot sits at `anchoredPosition` (plus the transform's local x, y, so motion effects
/// that move transforms also move UI) from the anchor reference point: the point at `pivot`
/// within the anchor rectangle (anchorMin..anchorMax of the parent's rectangle). The size is
/// the anchor rectangle's size plus `sizeDelta`. The transform's localScale scales about the
/// pivot; its rotation is drawn but ignored by layout and hit tests.
class RectTransform : public Component {
    BS_COMPONENT(RectTransform, Component)
public:
    /// Lower-left anchor as a fraction of the parent's rectangle, 0..1.
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor as a fraction of the parent's rectangle, 0..1.
    Vector2 anchorMax{0.5f, 0.5f};
    /// Point of the own rectangle that is placed and scaled about, as a fraction 0..1.
    Vector2 pivot{0.5f, 0.5f};
    /// Pivot offset from the anchor reference point, reference pixels.
    Vector2 anchoredPosition{0, 0};
    /// Size minus the anchor rectangle's size, reference pixels (the plain size when the anchors meet).
    Vector2 sizeDelta{100, 100};

    static void Describe(TypeBuilder<RectTransform>& t) {
        auto unit = [](Vector2 v) {
            return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 ? std::string()
                                                                 : std::string("expected fractions between 0 and 1");
        };
        t.Field("anchorMin", &RectTransform::anchorMin, unit)
            .Field("anchorMax", &RectTransform::anchorMax, unit)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    }

    void setAnchoredPosition(Vector2 p) { anchoredPosition = p; }
    void setSizeDelta(Vector2 s) { sizeDelta = s; }
    /// The own rectangle relative to the pivot, reference pixels, unscaled: x = -pivot.x * width.
    Rect rect() const;
    /// rect()'s width and height.
    Vector2 size() const;
    /// The rectangle on the logical screen, pixels, origin bottom-left, with every parent and
    /// scale applied (a negative scale flips it; the result always has a non-negative size).
    Rect screenRect() const;
};

}  // namespace bs
