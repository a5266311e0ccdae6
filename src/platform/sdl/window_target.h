#pragma once
// Frames drawn off-screen at the logical size, then letterboxed into a resizable window.
#include "platform/sdl/render_target.h"

#include <SDL_rect.h>

struct SDL_Texture;
struct SDL_Window;

namespace bs {

class WindowTarget : public RenderTarget {
public:
    /// Starts SDL video and opens the window; throws std::runtime_error saying there is no
    /// display (and to try --headless) when video or the window cannot start.
    WindowTarget(int width, int height);
    ~WindowTarget() override;
    WindowTarget(const WindowTarget&) = delete;
    WindowTarget& operator=(const WindowTarget&) = delete;

    SDL_Renderer* renderer() const override { return renderer_; }
    uint32_t textureFormat() const override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool headless() const override { return false; }
    void BindFrame() override;
    void Present() override;
    Vector2 WindowToLogical(float x, float y) const override;
    /// Switches between the window and the desktop's full screen. The window system is then
    /// asked for the window's real size, which it keeps as SDL takes it, with or without a
    /// window manager.
    void ToggleFullscreen() override;

private:
    void Release();

    int width_, height_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // the logical-size frame, read back for screenshots
    SDL_Rect windowed_{};           // the window's place and size before full screen
};

}  // namespace bs
