#pragma once
// Short messages for the player drawn over everything near the bottom of the screen for a
// few seconds, as a host application shows them. Every toast is also logged and kept in
// `shown`, so headless runs and tests can see them.
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/drawing/render_surface.h"
#include "platform/scene/engine.h"

namespace bs {

class Renderer;

class Toasts : public EngineModule, public ScreenDrawer {
public:
    ~Toasts() override;
    /// The toast module of the running engine, or null.
    static Toasts* instance();
    /// Shows `text` from now on for `seconds` of real time, replacing a toast still showing.
    /// Without a toast module the text is only logged.
    static void Show(const std::string& text, float seconds = 3.0f);

    /// Every toast shown so far, oldest first.
    std::vector<std::string> shown;
    /// The toast on screen now; empty when none.
    const std::string& current() const { return current_; }

    void BeginFrame() override;
    void Render() override { Connect(); }
    int screenOrder() const override { return 1000; }
    void DrawScreen(RenderSurface& surface) override;

private:
    void Connect();
    void Wrap(RenderSurface& surface, float width);
    std::string current_;
    std::string wrapped_;              // the text `lines_` were made for
    std::vector<std::string> lines_;
    double until_ = 0;
    Renderer* renderer_ = nullptr;
};

}  // namespace bs
