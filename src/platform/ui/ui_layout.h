#pragma once
// Layout arithmetic shared by RectTransform, the canvas walk and hit tests.
#include "platform/base/math.h"

namespace bs {

class Canvas;
class GameObject;

/// Where an object's own coordinates land on the screen: screen = origin + scale × local.
/// `local` is the object's rectangle relative to its pivot, in reference pixels.
struct RectSpace {
    Rect local;
    Vector2 origin;
    Vector2 scale{1, 1};
    /// Sum of the local rotations down the chain, degrees counter-clockwise (drawing only).
    float rotation = 0;
    /// `local` mapped to the screen, pixels, origin bottom-left, non-negative size.
    Rect screenRect() const;
};

/// Computes RectSpaces from parents down; nothing is cached.
class UILayout {
public:
    /// The logical screen size: the UISystem's, else the canvas's reference resolution.
    static Vector2 ScreenSize(const Canvas* rootCanvas);
    /// The whole screen as seen by an object outside every canvas.
    static RectSpace Screen(Vector2 screenSize);
    /// A root canvas: the whole screen in reference pixels, scaled by its scale factor.
    static RectSpace CanvasSpace(const Canvas& canvas, Vector2 screenSize);
    /// A child placed in its parent's space by its RectTransform; an object without one fills
    /// its parent's rectangle.
    static RectSpace ChildSpace(const RectSpace& parent, const GameObject& child);
    /// The space of any object, walking up to its root canvas (or the screen).
    static RectSpace SpaceOf(const GameObject& object);
};

}  // namespace bs
