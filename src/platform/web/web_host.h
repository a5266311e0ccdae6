#pragma once
// The host of the browser build: the desktop host's rules (ads, their timers and callbacks,
// toasts, the game panel, the sidebar, HTTP, launch options) with the page drawing them as its
// own elements above the canvas instead of the game drawing them into it. The page's close
// buttons are taken at the host's frame step, so every callback still runs at its fixed point.
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_host/desktop_host.h"

namespace bs {

class WebHost : public DesktopHost {
public:
    using DesktopHost::DesktopHost;

    /// The running engine's web host, or null.
    static WebHost* instance();

    void ShowToast(const std::string& message) override;
    /// Takes the page's clicks, then the desktop host's step.
    void BeginFrame() override;
    /// After the desktop host's own step: shows the page what is on screen now.
    void Render() override;
    /// The page draws the host, so nothing is drawn into the canvas.
    void DrawScreen(RenderSurface&) override {}

    /// The page's close button of the overlay in front was clicked.
    void RequestClose() { closeRequested_ = true; }
    /// The page's close mark of the game panel card was clicked.
    void RequestPanelClose() { panelCloseRequested_ = true; }

private:
    struct Shown {
        int kind = -1;  // HostOverlayView::Kind, -1 for none
        int seconds = 0;
        bool closable = false;
        bool panel = false;
        float panelLeft = 0, panelTop = 0, panelWidth = 0, panelHeight = 0;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
    bool closeRequested_ = false, panelCloseRequested_ = false;
};

}  // namespace bs
