#pragma once
// Frames drawn by SDL's software renderer into a surface in memory: no display, no SDL video.
#include "platform/sdl/render_target.h"

struct SDL_Surface;

namespace bs {

class SurfaceTarget : public RenderTarget {
public:
    /// Throws std::runtime_error with SDL's text when the surface or renderer fails.
    SurfaceTarget(int width, int height);
    ~SurfaceTarget() override;
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;

    SDL_Renderer* renderer() const override { return renderer_; }
    uint32_t textureFormat() const override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool headless() const override { return true; }
    void BindFrame() override;
    void Present() override;
    Vector2 WindowToLogical(float x, float y) const override;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace bs
