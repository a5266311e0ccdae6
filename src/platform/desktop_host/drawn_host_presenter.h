#pragma once
// The simulated host shown as the desktop player meets it: its overlays, toasts and game panel
// card are drawn into the game's frame, above every canvas, and its buttons are hit where they
// are drawn (the host reads the pointer itself).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/drawing/render_surface.h"
#include "platform/host/host_presenter.h"
#include "platform/host/simulated_host.h"

namespace bs {

class Renderer;

class DrawnHostPresenter : public HostPresenter, public ScreenDrawer {
public:
    DrawnHostPresenter() = default;
    ~DrawnHostPresenter() override;
    DrawnHostPresenter(const DrawnHostPresenter&) = delete;
    DrawnHostPresenter& operator=(const DrawnHostPresenter&) = delete;

    /// Connects to the renderer the first time there is one.
    void Present(const SimulatedHost& host) override;

    /// Above every canvas.
    int screenOrder() const override { return 1000; }
    void DrawScreen(RenderSurface& surface) override;

    /// `text` in lines no wider than `width` by `measure`: broken after a space or a path
    /// separator, or between Chinese characters (never before a closing mark such as "，"); a
    /// word wider than a line alone is broken where it must.
    static std::vector<std::string> BreakLines(const std::string& text, float width,
                                               const std::function<float(const std::string&)>& measure);

    /// A text set to fit a small box: its lines, their glyph height and the height of a line.
    struct FittedText {
        std::vector<std::string> lines;
        float size = 0;
        float lineHeight = 0;
    };
    /// `text` in the largest size up to `largest` at which it fits `box` (width, height), on one
    /// line or on two broken after a space or between Chinese characters, whichever is larger;
    /// never below `smallest`. `measure` gives the size a line covers at a glyph height; lines
    /// stand the tallest of them apart.
    static FittedText FitText(const std::string& text, Vector2 box, float largest, float smallest,
                              const std::function<Vector2(const std::string&, float size)>& measure);

private:
    void DrawVideo(RenderSurface& s, const HostOverlayView& o);
    void DrawInterstitial(RenderSurface& s, const HostOverlayView& o);
    void DrawSidebar(RenderSurface& s);
    void DrawPanel(RenderSurface& s, const HostPanelView& p);
    void DrawToasts(RenderSurface& s);
    // The lines a toast is drawn in, kept while it is on screen.
    const std::vector<std::string>& LinesOf(RenderSurface& s, const std::string& text, float width);

    const SimulatedHost* host_ = nullptr;
    Renderer* renderer_ = nullptr;
    // Toast texts already broken into lines, for the toasts on screen.
    std::map<std::string, std::vector<std::string>> lines_;
};

}  // namespace bs
