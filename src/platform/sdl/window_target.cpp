#include "platform/sdl/window_target.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings Xlib's declarations where SDL has its X11 driver

#include <algorithm>
#include <stdexcept>

#include "platform/base/log.h"
#include "platform/sdl/sdl_error.h"

namespace bs {

namespace {
#ifdef __EMSCRIPTEN__
// WebGL's own byte order, which the SVG rasteriser's pixels have too: the frame and the sprites
// are then drawn with one shader program, and the first frame compiles one fewer.
constexpr uint32_t kFormat = SDL_PIXELFORMAT_ABGR8888;
#else
constexpr uint32_t kFormat = SDL_PIXELFORMAT_ARGB8888;
#endif

[[noreturn]] void NoDisplay(const std::string& what) {
    throw std::runtime_error("no display: " + sdl::ErrorText(what) + " (run with --headless to play without a window)");
}

// SDL asks the window manager for full screen and from then on takes the window for the size it
// asked. With no window manager to do it, X leaves the window as it was, and the frame would be
// drawn for a screen-sized window into the old one, cropped. So the window system is asked for
// the window's real size, and the window is given `want` where that differs; SDL hears of the
// change as of any other.
void MatchWindowSystem(SDL_Window* window, const SDL_Rect& want) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (want.w <= 0 || want.h <= 0) return;  // no size known to go back to
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    XWindowAttributes real;
    if (XGetWindowAttributes(display, info.info.x11.window, &real) == 0) return;
    if (real.width == want.w && real.height == want.h) return;
    Log::Info("the window system left the window at " + std::to_string(real.width) + " x " +
              std::to_string(real.height) + "; sizing it to " + std::to_string(want.w) + " x " + std::to_string(want.h));
    XMoveResizeWindow(display, info.info.x11.window, want.x, want.y, static_cast<unsigned>(want.w),
                      static_cast<unsigned>(want.h));
    XRaiseWindow(display, info.info.x11.window);
    XSync(display, False);
#else
    (void)window;
    (void)want;
#endif
}
}  // namespace

WindowTarget::WindowTarget(int width, int height) : width_(width), height_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) NoDisplay("SDL video could not start");
    videoStarted_ = true;
    try {
        // With no display SDL falls back to drivers that show nothing; only take them when asked.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
        if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
            SDL_SetError("only SDL's \"%s\" video driver is available", driver);
            NoDisplay("no screen to open a window on");
        }
        // Open at the logical size, shrunk to fit a smaller screen.
        int ww = width, wh = height;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const float fit = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / static_cast<float>(width),
                                        0.95f * static_cast<float>(usable.h) / static_cast<float>(height)});
            ww = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
            wh = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
        }
        window_ = SDL_CreateWindow("brickshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) NoDisplay("the window could not open");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            Log::Warning(sdl::ErrorText("no accelerated renderer, drawing in software"));
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer_) sdl::ThrowError("cannot make a renderer for the window");
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer_, &info) == 0) Log::Info(std::string("renderer: ") + info.name);
        if (SDL_RenderSetLogicalSize(renderer_, width, height) != 0) sdl::ThrowError("cannot letterbox the window");
        frame_ = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!frame_) sdl::ThrowError("cannot make the off-screen frame");
        if (SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear) != 0) sdl::ThrowError("cannot set the frame's scaling");
        BindFrame();
    } catch (...) {
        Release();
        throw;
    }
}

WindowTarget::~WindowTarget() { Release(); }

void WindowTarget::Release() {
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    frame_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
}

uint32_t WindowTarget::textureFormat() const { return kFormat; }

void WindowTarget::BindFrame() {
    if (SDL_SetRenderTarget(renderer_, frame_) != 0) sdl::ReportDrawFailure("SDL_SetRenderTarget");
}

void WindowTarget::Present() {
    // Black bars around the letterboxed frame.
    if (SDL_SetRenderTarget(renderer_, nullptr) != 0 || SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(renderer_) != 0 || SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) != 0)
        sdl::ReportDrawFailure("presenting the frame");
    SDL_RenderPresent(renderer_);
}

Vector2 WindowTarget::WindowToLogical(float x, float y) const {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        sdl::ReportDrawFailure("SDL_GetRendererOutputSize");
        return {x * static_cast<float>(width_), y * static_cast<float>(height_)};
    }
    const auto fw = static_cast<float>(ow), fh = static_cast<float>(oh);
    const auto lw = static_cast<float>(width_), lh = static_cast<float>(height_);
    const float scale = std::min(fw / lw, fh / lh);
    const float barX = (fw - lw * scale) * 0.5f, barY = (fh - lh * scale) * 0.5f;
    return {(x * fw - barX) / scale, (y * fh - barY) / scale};
}

void WindowTarget::ToggleFullscreen() {
    // The desktop's own size: no mode change, and the letterbox keeps the portrait frame.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_Rect want = windowed_;
    if (!full) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &want) != 0) {
            Log::Warning(sdl::ErrorText("cannot read the screen's size"));
            return;
        }
    }
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(sdl::ErrorText("cannot switch full screen"));
        return;
    }
    MatchWindowSystem(window_, want);
}

}  // namespace bs
