#pragma once
// Where a Renderer's frames go: a window (sdl/window_target) or memory (headless/surface_target).
#include <cstdint>

#include "platform/base/math.h"

struct SDL_Renderer;

namespace bs {

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    /// The SDL renderer everything is drawn with.
    virtual SDL_Renderer* renderer() const = 0;
    /// SDL pixel format textures should have to blit fastest onto the frame.
    virtual uint32_t textureFormat() const = 0;
    /// Logical size of the frame in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool headless() const = 0;
    /// Points drawing at the frame (after drawing into some other texture).
    virtual void BindFrame() = 0;
    /// Finishes the frame: shows it in the window, or just executes the queued drawing.
    virtual void Present() = 0;
    /// Normalised window coordinates (origin top-left) to logical pixels (origin top-left).
    virtual Vector2 WindowToLogical(float x, float y) const = 0;
    /// Switches between a window and the whole screen; nothing without a window.
    virtual void ToggleFullscreen() {}
};

}  // namespace bs
