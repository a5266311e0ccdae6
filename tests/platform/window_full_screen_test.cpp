// Full screen in a real X server with no window manager, where nobody but the program sizes the
// window: the picture fills the screen, letterboxed, and the window comes back as it was.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sdl/window_target.h"
#include "scoped_env.h"

extern char** environ;

namespace bs::test {
namespace {

// An Xvfb of its own on a display number the server picks, gone with the object.
class VirtualScreen {
public:
    VirtualScreen(int width, int height) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::string program = BRICKSHOT_XVFB;
        std::vector<char*> argv = {program.data(), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                                   const_cast<char*>("-screen"), const_cast<char*>("0"), screen.data(),
                                   const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            pid_ = -1;
            ::close(fds[0]);
            return;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualScreen() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    /// ":N", or empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// What the X server says of the window and the screen, apart from what SDL believes.
class XView {
public:
    explicit XView(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
            display_ = info.info.x11.display;
            window_ = info.info.x11.window;
        }
    }
    bool valid() const { return display_ != nullptr; }
    SDL_Rect WindowRect() const {
        XWindowAttributes a;
        XGetWindowAttributes(display_, window_, &a);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y, a.width, a.height};
    }
    // The screen's pixel at (x, y) as 0xRRGGBB.
    unsigned long ScreenPixel(int x, int y) const {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return ~0ul;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return pixel;
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

TEST(WindowFullScreen, FillsTheScreenAndComesBackWithoutAWindowManager) {
    VirtualScreen screen(800, 600);
    ASSERT_FALSE(screen.display().empty()) << "cannot start " << BRICKSHOT_XVFB;
    ScopedEnv display("DISPLAY", screen.display().c_str());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");

    WindowTarget target(540, 960);
    SDL_Window* window = SDL_RenderGetWindow(target.renderer());
    XView x(window);
    ASSERT_TRUE(x.valid());
    // A red frame, letterboxed into the window; SDL hears of the window's changes as it polls.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            target.BindFrame();
            SDL_SetRenderDrawColor(target.renderer(), 255, 0, 0, 255);
            SDL_RenderClear(target.renderer());
            target.Present();
            SDL_PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    frames(5);
    const SDL_Rect windowed = x.WindowRect();
    EXPECT_LT(windowed.h, 600) << "the window fits the screen";

    target.ToggleFullscreen();
    frames(5);
    const SDL_Rect full = x.WindowRect();
    EXPECT_EQ(full.x, 0);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.w, 800);
    EXPECT_EQ(full.h, 600);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target.renderer(), &w, &h);
    EXPECT_EQ(w, full.w) << "SDL draws for the size the window has";
    EXPECT_EQ(h, full.h);
    // The frame stands in the middle of the screen, 337 pixels wide, with bars beside it.
    EXPECT_EQ(x.ScreenPixel(400, 300), 0xff0000ul);
    EXPECT_EQ(x.ScreenPixel(240, 590), 0xff0000ul);
    EXPECT_EQ(x.ScreenPixel(20, 300), 0x000000ul);
    EXPECT_EQ(x.ScreenPixel(780, 20), 0x000000ul);
    const Vector2 middle = target.WindowToLogical(0.5f, 0.5f);
    EXPECT_NEAR(middle.x, 270, 1);
    EXPECT_NEAR(middle.y, 480, 1);

    target.ToggleFullscreen();
    frames(5);
    const SDL_Rect back = x.WindowRect();
    EXPECT_EQ(back.x, windowed.x);
    EXPECT_EQ(back.y, windowed.y);
    EXPECT_EQ(back.w, windowed.w);
    EXPECT_EQ(back.h, windowed.h);
    SDL_GetRendererOutputSize(target.renderer(), &w, &h);
    EXPECT_EQ(w, windowed.w);
    EXPECT_EQ(h, windowed.h);
}

}  // namespace
}  // namespace bs::test
