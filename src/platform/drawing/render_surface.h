#pragma once
// What a screen-space drawer (the UI, the host's overlays) may draw with. The renderer owns
// the one surface; drawers get it during the frame's render step, after the cameras.
#include <string>

#include "platform/base/math.h"
#include "platform/data/enum_names.h"

namespace bs {

/// Horizontal and vertical placement of text inside its rectangle.
BS_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter,
        LowerRight)

struct TextStyle {
    /// Glyph height in surface pixels.
    float size = 32;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
};

/// The drawing target of one frame. Coordinates are surface pixels with the origin at the
/// top-left corner and y growing downwards; the surface is the game's logical screen
/// (540 × 960 by default) whatever the window's size.
class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    /// Logical width and height in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Draws a sprite asset ("sprites/ball.svg") rasterised at the drawn size, stretched into
    /// `rect`, rotated by `rotationDegrees` counter-clockwise about the rect's centre, tinted by
    /// `color` (alpha included). Throws DataError when the sprite is missing or does not decode.
    virtual void DrawSprite(const std::string& sprite, const Rect& rect, float rotationDegrees, Color color) = 0;
    /// Fills a rectangle.
    virtual void FillRect(const Rect& rect, Color color) = 0;
    /// Draws UTF-8 text (the CJK font covers Chinese) placed in `rect` by the style's anchor;
    /// answers the size in pixels it covers ((0, 0) when it drew nothing), so a caller can
    /// tell a text that does not fit its rectangle.
    virtual Vector2 DrawText(const std::string& utf8, const TextStyle& style, const Rect& rect, Color color) = 0;
    /// Size in pixels that DrawText would cover.
    virtual Vector2 MeasureText(const std::string& utf8, const TextStyle& style) = 0;
};

/// Something that draws in screen space after the cameras (canvases, host overlays).
class ScreenDrawer {
public:
    virtual ~ScreenDrawer() = default;
    /// Order among screen drawers; higher draws later (on top).
    virtual int screenOrder() const { return 0; }
    virtual void DrawScreen(RenderSurface& surface) = 0;
};

}  // namespace bs
