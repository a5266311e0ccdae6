#include "platform/sdl/world_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/drawing/drawing.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/game_object.h"
#include "platform/sdl/draw_registry.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_render_surface.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_draw.h"

namespace bs {

WorldPainter::WorldPainter(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {}

void WorldPainter::Prepare() {
    items_.clear();
    const DrawRegistry& reg = DrawRegistry::instance();
    auto place = [this](const Component& c, const SpriteRenderer* s, const TextMesh* t, int order) {
        const Transform& tr = c.transform();
        const Vector3 p = tr.position();
        const Vector3 sc = tr.lossyScale();
        items_.push_back({s, t, order, c.gameObject().layer, p.z, c.creationOrder(), p.xy(), sc.xy(), tr.rotation()});
    };
    for (const SpriteRenderer* s : reg.sprites())
        if (!s->sprite.empty() && s->color.a > 0) place(*s, s, nullptr, s->sortingOrder);
    for (const TextMesh* t : reg.texts())
        if (!t->text.empty() && t->color.a > 0) place(*t, nullptr, t, t->sortingOrder);

    auto before = [this](uint32_t ia, uint32_t ib) {
        const Item& a = items_[ia];
        const Item& b = items_[ib];
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    };
    // The registry keeps its order from frame to frame, so last frame's order usually still
    // holds and the sort is skipped.
    if (order_.size() != items_.size()) {
        order_.resize(items_.size());
        std::iota(order_.begin(), order_.end(), 0u);
    }
    if (!std::is_sorted(order_.begin(), order_.end(), before)) std::sort(order_.begin(), order_.end(), before);
}

void WorldPainter::Paint(const Camera& camera, int targetWidth, int targetHeight) {
    const Rect pr = camera.PixelRectOn(targetWidth, targetHeight);
    const float ppu = camera.PixelsPerUnitOn(targetWidth, targetHeight);
    const auto th = static_cast<float>(targetHeight);

    // The viewport in target pixels, y down, cut to the target.
    const int left = std::max(0, static_cast<int>(std::lround(pr.x)));
    const int right = std::min(targetWidth, static_cast<int>(std::lround(pr.x + pr.width)));
    const int top = std::max(0, static_cast<int>(std::lround(th - (pr.y + pr.height))));
    const int bottom = std::min(targetHeight, static_cast<int>(std::lround(th - pr.y)));
    if (right <= left || bottom <= top || ppu <= 0) return;
    const SDL_Rect clip{left, top, right - left, bottom - top};
    if (SDL_RenderSetClipRect(renderer_, &clip) != 0) sdl::ReportDrawFailure("SDL_RenderSetClipRect");

    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color bg = camera.backgroundColor;
        if (SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE) != 0 ||
            SDL_SetRenderDrawColor(renderer_, sdl::ChannelByte(bg.r), sdl::ChannelByte(bg.g), sdl::ChannelByte(bg.b),
                                   sdl::ChannelByte(bg.a)) != 0 ||
            SDL_RenderFillRect(renderer_, &clip) != 0)
            sdl::ReportDrawFailure("SDL_RenderFillRect");
    }

    const Engine* engine = Engine::current();
    const size_t layerCount = engine ? engine->build().layers.size() : 1;
    layerSeen_.assign(std::max<size_t>(layerCount, 1), 1);
    if (!camera.cullingLayers.empty())
        for (size_t i = 0; i < layerSeen_.size(); ++i) layerSeen_[i] = camera.SeesLayer(static_cast<int>(i)) ? 1 : 0;

    const Bounds view = camera.ViewBoundsOn(targetWidth, targetHeight);
    const Vector2 viewMin = view.min(), viewMax = view.max();
    const Vector2 cam = camera.transform().position().xy();
    const float originX = pr.x + pr.width * 0.5f, originY = th - (pr.y + pr.height * 0.5f);

    for (uint32_t index : order_) {
        const Item& item = items_[index];
        if (item.layer >= 0 && static_cast<size_t>(item.layer) < layerSeen_.size() ? !layerSeen_[static_cast<size_t>(item.layer)]
                                                                                    : !camera.cullingLayers.empty())
            continue;
        const Vector2 screen{originX + (item.position.x - cam.x) * ppu, originY - (item.position.y - cam.y) * ppu};
        if (item.sprite) {
            // The same box as SpriteRenderer::bounds(), from the placement already taken.
            float hw = std::abs(item.sprite->size.x * item.scale.x) * 0.5f, hh = std::abs(item.sprite->size.y * item.scale.y) * 0.5f;
            if (item.rotation != 0) {
                const float rad = item.rotation * kDegToRad;
                const float c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
                const float rw = hw * c + hh * s, rh = hw * s + hh * c;
                hw = rw;
                hh = rh;
            }
            if (item.position.x + hw < viewMin.x || item.position.x - hw > viewMax.x || item.position.y + hh < viewMin.y ||
                item.position.y - hh > viewMax.y)
                continue;
            PaintSprite(item, screen, ppu);
        } else {
            PaintText(item, screen, ppu);
        }
    }
    if (SDL_RenderSetClipRect(renderer_, nullptr) != 0) sdl::ReportDrawFailure("SDL_RenderSetClipRect");
}

void WorldPainter::PaintSprite(const Item& item, Vector2 screenCenter, float ppu) {
    const SpriteRenderer& s = *item.sprite;
    const float w = s.size.x * item.scale.x * ppu, h = s.size.y * item.scale.y * ppu;
    if (w == 0 || h == 0) return;
    const int iw = sdl::PixelExtent(w), ih = sdl::PixelExtent(h);
    const Result<SpriteTexture> found = sprites_.Get(s.sprite, iw, ih, s.color, s.flat);
    if (!found) throw DataError::At(s.sprite, s.gameObject().path(), "sprite", found.error().message);
    const SpriteTexture& tex = *found;
    sdl::DrawTexture(renderer_, tex.texture, screenCenter, iw, ih, item.rotation, w < 0, h < 0,
                     tex.tinted ? Color{1, 1, 1, s.color.a} : s.color);
}

void WorldPainter::PaintText(const Item& item, Vector2 screenCenter, float ppu) {
    const TextMesh& t = *item.text;
    const float sy = std::abs(item.scale.y), sx = std::abs(item.scale.x);
    if (sy == 0 || sx == 0) return;
    const int px = static_cast<int>(std::lround(t.characterSize * sy * ppu));
    if (px < 1) return;
    const int column = static_cast<int>(t.anchor) % 3;
    const TextTexture* tex = texts_.Get(t.text, px, t.bold,
                                        column == 0 ? LineAlign::Left : column == 1 ? LineAlign::Center : LineAlign::Right, t.color);
    if (!tex) return;
    const int w = sdl::PixelExtent(static_cast<float>(tex->width) * sx / sy), h = tex->height;
    // The anchor point sits at the object; the text's centre is offset from it, then turned.
    const Vector2 size{static_cast<float>(w), static_cast<float>(h)};
    const Vector2 corner = AnchoredCorner(Rect{0, 0, 0, 0}, size, t.anchor);
    Vector2 offset = corner + size * 0.5f;  // y down
    offset = RotateDegrees({offset.x, -offset.y}, item.rotation);
    const Vector2 center{screenCenter.x + offset.x, screenCenter.y - offset.y};
    sdl::DrawTexture(renderer_, tex->texture, center, w, h, item.rotation, item.scale.x < 0, item.scale.y < 0,
                     tex->tinted ? Color{1, 1, 1, t.color.a} : t.color);
}

}  // namespace bs
