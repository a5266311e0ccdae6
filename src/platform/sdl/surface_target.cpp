#include "platform/sdl/surface_target.h"

#include <SDL.h>

#include <stdexcept>

#include "platform/sdl/sdl_error.h"

namespace bs {

namespace {
constexpr uint32_t kFormat = SDL_PIXELFORMAT_ARGB8888;
}

SurfaceTarget::SurfaceTarget(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
    if (!surface_) sdl::ThrowError("cannot make the headless frame of " + std::to_string(width) + " x " + std::to_string(height));
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        std::string text = sdl::ErrorText("cannot make the software renderer");
        SDL_FreeSurface(surface_);
        throw std::runtime_error(text);
    }
}

SurfaceTarget::~SurfaceTarget() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

uint32_t SurfaceTarget::textureFormat() const { return kFormat; }

void SurfaceTarget::BindFrame() {
    if (SDL_SetRenderTarget(renderer_, nullptr) != 0) sdl::ReportDrawFailure("SDL_SetRenderTarget");
}

void SurfaceTarget::Present() {
    // Runs the queued drawing now, so the frame's cost lands in the render step.
    if (SDL_RenderFlush(renderer_) != 0) sdl::ReportDrawFailure("SDL_RenderFlush");
}

Vector2 SurfaceTarget::WindowToLogical(float x, float y) const {
    return {x * static_cast<float>(width_), y * static_cast<float>(height_)};
}

}  // namespace bs
