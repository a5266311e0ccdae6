#pragma once
// RenderSurface over an SDL renderer: what canvases and host overlays draw with.
#include "platform/drawing/render_surface.h"

struct SDL_Renderer;

namespace bs {

class SpriteCache;
class TextCache;

/// Draws in the target's pixels (origin top-left, y down), whatever target is bound.
class SdlRenderSurface : public RenderSurface {
public:
    SdlRenderSurface(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void DrawSprite(const std::string& sprite, const Rect& rect, float rotationDegrees, Color color) override;
    void FillRect(const Rect& rect, Color color) override;
    Vector2 DrawText(const std::string& utf8, const TextStyle& style, const Rect& rect, Color color) override;
    Vector2 MeasureText(const std::string& utf8, const TextStyle& style) override;

private:
    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    int width_, height_;
};

/// Where a box of `size` sits inside `rect` for an anchor (top-left corner, y down).
Vector2 AnchoredCorner(const Rect& rect, Vector2 size, TextAnchor anchor);

}  // namespace bs
