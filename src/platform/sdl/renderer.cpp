#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "platform/base/log.h"
#include "platform/drawing/drawing.h"
#include "platform/sdl/surface_target.h"
#include "platform/sdl/draw_registry.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_render_surface.h"
#include "platform/sdl/sprite_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/window_target.h"
#include "platform/sdl/world_painter.h"

namespace bs {

// Members in construction order: caches hold textures of the target's renderer, so they go first.
struct Renderer::Impl {
    explicit Impl(std::unique_ptr<RenderTarget> t, const RendererOptions& options)
        : target(std::move(t)),
          fonts(options.fontFile),
          software(IsSoftware(target->renderer())),
          sprites(target->renderer(), target->textureFormat(), software),
          texts(target->renderer(), fonts, software),
          surface(target->renderer(), sprites, texts, target->width(), target->height()),
          painter(target->renderer(), sprites, texts) {}
    ~Impl() {
        if (offscreen) SDL_DestroyTexture(offscreen);
    }

    Bitmap ReadBound(int w, int h) {
        Bitmap b = Bitmap::Blank(w, h);
        if (SDL_RenderReadPixels(target->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, b.rgba.data(), w * 4) != 0)
            throw std::runtime_error(sdl::ErrorText("cannot read the rendered pixels"));
        return b;
    }
    void Clear() {
        if (SDL_SetRenderDrawColor(target->renderer(), 0, 0, 0, 255) != 0 || SDL_RenderClear(target->renderer()) != 0)
            sdl::ReportDrawFailure("SDL_RenderClear");
    }

    static bool IsSoftware(SDL_Renderer* r) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) != 0) return true;
        return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    std::unique_ptr<RenderTarget> target;
    FontSet fonts;
    bool software;
    SpriteCache sprites;
    TextCache texts;
    SdlRenderSurface surface;
    WorldPainter painter;
    std::vector<Camera*> cameras;          // reused every frame
    std::vector<ScreenDrawer*> drawers;    // in registration order
    std::vector<ScreenDrawer*> drawOrder;  // this frame's walk
    bool rendered = false;
    SDL_Texture* offscreen = nullptr;  // RenderCameraToImage's target, kept for the next call
    int offscreenW = 0, offscreenH = 0;
};

namespace {
bool Covers(const Rect& viewport) {
    return viewport.x <= 0 && viewport.y <= 0 && viewport.x + viewport.width >= 1 && viewport.y + viewport.height >= 1;
}

void CheckSize(const RendererOptions& o) {
    if (o.width < 1 || o.height < 1)
        throw std::runtime_error("renderer size " + std::to_string(o.width) + " x " + std::to_string(o.height) + " is not usable");
}
}  // namespace

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateWindowed(const RendererOptions& options) {
    CheckSize(options);
    auto target = std::make_unique<WindowTarget>(options.width, options.height);
    return std::unique_ptr<Renderer>(new Renderer(std::make_unique<Impl>(std::move(target), options)));
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(const RendererOptions& options) {
    CheckSize(options);
    auto target = std::make_unique<SurfaceTarget>(options.width, options.height);
    return std::unique_ptr<Renderer>(new Renderer(std::make_unique<Impl>(std::move(target), options)));
}

Renderer* Renderer::instance() {
    Engine* e = Engine::current();
    return e ? e->module<Renderer>() : nullptr;
}

int Renderer::logicalWidth() const { return impl_->target->width(); }
int Renderer::logicalHeight() const { return impl_->target->height(); }
bool Renderer::headless() const { return impl_->target->headless(); }
RenderSurface& Renderer::surface() { return impl_->surface; }

void Renderer::ToggleFullscreen() { impl_->target->ToggleFullscreen(); }

std::u32string Renderer::MissingGlyphs(std::u32string_view codePoints, std::string* fontFile) {
    std::u32string missing;
    for (char32_t c : codePoints)
        if (!impl_->fonts.HasGlyph(c) && missing.find(c) == std::u32string::npos) missing.push_back(c);
    if (fontFile) *fontFile = impl_->fonts.file();
    return missing;
}

RendererStats Renderer::stats() const {
    return {impl_->sprites.rasterisations(), impl_->texts.renders(), impl_->texts.size()};
}

void Renderer::Render() {
    Impl& m = *impl_;
    const int w = m.target->width(), h = m.target->height();
    m.target->BindFrame();
    m.cameras = DrawRegistry::instance().cameras();
    std::sort(m.cameras.begin(), m.cameras.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->creationOrder() < b->creationOrder();
    });
    // The letterbox black, unless the first camera fills the whole frame anyway.
    const bool covered = !m.cameras.empty() && m.cameras.front()->clearFlags == CameraClearFlags::SolidColor &&
                         Covers(m.cameras.front()->viewport);
    if (!covered) m.Clear();
    m.painter.Prepare();
    for (Camera* c : m.cameras) m.painter.Paint(*c, w, h);

    // Drawers may add or remove drawers while drawing: walk a copy, skip any removed meanwhile.
    m.drawOrder = m.drawers;
    std::stable_sort(m.drawOrder.begin(), m.drawOrder.end(),
                     [](const ScreenDrawer* a, const ScreenDrawer* b) { return a->screenOrder() < b->screenOrder(); });
    for (ScreenDrawer* d : m.drawOrder)
        if (std::find(m.drawers.begin(), m.drawers.end(), d) != m.drawers.end()) d->DrawScreen(m.surface);

    m.target->Present();
    m.rendered = true;
}

Bitmap Renderer::ReadPixels() {
    Impl& m = *impl_;
    if (!m.rendered) return Bitmap::Blank(m.target->width(), m.target->height());
    m.target->BindFrame();
    return m.ReadBound(m.target->width(), m.target->height());
}

Result<void> Renderer::SaveScreenshot(const std::filesystem::path& file) {
    try {
        return SavePng(ReadPixels(), file);
    } catch (const std::runtime_error& e) {
        return Error{e.what()};
    }
}

Bitmap Renderer::RenderCameraToImage(Camera& camera, int width, int height) {
    Impl& m = *impl_;
    if (width < 1 || height < 1) return {};
    SDL_Renderer* r = m.target->renderer();
    if (!m.offscreen || m.offscreenW != width || m.offscreenH != height) {
        if (m.offscreen) SDL_DestroyTexture(m.offscreen);
        m.offscreen = SDL_CreateTexture(r, m.target->textureFormat(), SDL_TEXTUREACCESS_TARGET, width, height);
        m.offscreenW = m.offscreen ? width : 0;
        m.offscreenH = m.offscreen ? height : 0;
        if (!m.offscreen)
            sdl::ThrowError("cannot make an off-screen image of " + std::to_string(width) + " x " + std::to_string(height));
    }
    if (SDL_SetRenderTarget(r, m.offscreen) != 0) sdl::ThrowError("cannot draw into the off-screen image");
    Bitmap out;
    try {
        m.Clear();
        m.painter.Prepare();
        m.painter.Paint(camera, width, height);
        out = m.ReadBound(width, height);
    } catch (...) {
        m.target->BindFrame();
        throw;
    }
    m.target->BindFrame();
    return out;
}

void Renderer::AddScreenDrawer(ScreenDrawer* drawer) {
    if (drawer && std::find(impl_->drawers.begin(), impl_->drawers.end(), drawer) == impl_->drawers.end())
        impl_->drawers.push_back(drawer);
}

void Renderer::RemoveScreenDrawer(ScreenDrawer* drawer) {
    auto& d = impl_->drawers;
    d.erase(std::remove(d.begin(), d.end(), drawer), d.end());
}

Vector2 Renderer::WindowToLogical(float windowX, float windowY) const {
    return impl_->target->WindowToLogical(windowX, windowY);
}

}  // namespace bs
