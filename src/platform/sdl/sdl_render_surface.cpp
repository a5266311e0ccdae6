#include "platform/sdl/sdl_render_surface.h"

#include <SDL.h>

#include <cmath>

#include "platform/data/data_error.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_draw.h"

namespace bs {

namespace {
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
LineAlign AlignOf(TextAnchor a) {
    return Column(a) == 0 ? LineAlign::Left : Column(a) == 1 ? LineAlign::Center : LineAlign::Right;
}
}  // namespace

Vector2 AnchoredCorner(const Rect& rect, Vector2 size, TextAnchor anchor) {
    const float fx = static_cast<float>(Column(anchor)) * 0.5f, fy = static_cast<float>(Row(anchor)) * 0.5f;
    return {rect.x + (rect.width - size.x) * fx, rect.y + (rect.height - size.y) * fy};
}

SdlRenderSurface::SdlRenderSurface(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, int width, int height)
    : renderer_(renderer), sprites_(sprites), texts_(texts), width_(width), height_(height) {}

void SdlRenderSurface::DrawSprite(const std::string& sprite, const Rect& rect, float rotationDegrees, Color color) {
    if (color.a <= 0 || rect.width == 0 || rect.height == 0) return;
    const int w = sdl::PixelExtent(rect.width), h = sdl::PixelExtent(rect.height);
    const Result<SpriteTexture> found = sprites_.Get(sprite, w, h, color);
    if (!found) throw DataError::At(sprite, "", "", found.error().message);
    const SpriteTexture& t = *found;
    const Vector2 center{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    sdl::DrawTexture(renderer_, t.texture, center, w, h, rotationDegrees, rect.width < 0, rect.height < 0,
                     t.tinted ? Color{1, 1, 1, color.a} : color);
}

void SdlRenderSurface::FillRect(const Rect& rect, Color color) {
    if (color.a <= 0) return;
    const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    if (SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND) != 0 ||
        SDL_SetRenderDrawColor(renderer_, sdl::ChannelByte(color.r), sdl::ChannelByte(color.g), sdl::ChannelByte(color.b),
                               sdl::ChannelByte(color.a)) != 0 ||
        SDL_RenderFillRectF(renderer_, &r) != 0)
        sdl::ReportDrawFailure("SDL_RenderFillRect");
}

Vector2 SdlRenderSurface::DrawText(const std::string& utf8, const TextStyle& style, const Rect& rect, Color color) {
    if (color.a <= 0) return {};
    const int px = static_cast<int>(std::lround(style.size));
    const TextTexture* t = texts_.Get(utf8, px, style.bold, AlignOf(style.anchor), color);
    if (!t) return {};
    const Vector2 size{static_cast<float>(t->width), static_cast<float>(t->height)};
    const Vector2 corner = AnchoredCorner(rect, size, style.anchor);
    sdl::DrawTexture(renderer_, t->texture, corner + size * 0.5f, t->width, t->height, 0, false, false,
                     t->tinted ? Color{1, 1, 1, color.a} : color);
    return size;
}

Vector2 SdlRenderSurface::MeasureText(const std::string& utf8, const TextStyle& style) {
    return texts_.Measure(utf8, static_cast<int>(std::lround(style.size)), style.bold);
}

}  // namespace bs
