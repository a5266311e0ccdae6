#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cmath>

#include "platform/base/log.h"

namespace bs {

namespace {

// Every call into the page is guarded: a page script that throws costs a console line, never
// the game.
EM_JS(void, bs_page_toast, (const char* text), {
    try {
        window.brickshotHost.toast(UTF8ToString(text));
    } catch (e) {
        console.warn("brickshot: the page's toast failed (" + e + ")");
    }
});

EM_JS(void, bs_page_overlay, (int kind, int seconds, int closable), {
    try {
        window.brickshotHost.overlay(kind, seconds, closable !== 0);
    } catch (e) {
        console.warn("brickshot: the page's ad overlay failed (" + e + ")");
    }
});

EM_JS(void, bs_page_panel, (int shown, float left, float top, float width, float height), {
    try {
        window.brickshotHost.panel(shown !== 0, left, top, width, height);
    } catch (e) {
        console.warn("brickshot: the page's game panel failed (" + e + ")");
    }
});

}  // namespace

WebHost* WebHost::instance() {
    Engine* e = Engine::current();
    return e ? e->module<WebHost>() : nullptr;
}

void WebHost::ShowToast(const std::string& message) {
    DesktopHost::ShowToast(message);
    bs_page_toast(message.c_str());
}

void WebHost::BeginFrame() {
    if (closeRequested_) {
        closeRequested_ = false;
        CloseOverlayByPlayer();
    }
    if (panelCloseRequested_) {
        panelCloseRequested_ = false;
        ClosePanel();
    }
    DesktopHost::BeginFrame();
}

void WebHost::Render() {
    DesktopHost::Render();
    Shown now;
    if (std::optional<HostOverlayView> view = overlay()) {
        now.kind = static_cast<int>(view->kind);
        now.seconds = static_cast<int>(std::ceil(view->secondsLeft));
        now.closable = view->closable;
    }
    if (std::optional<Rect> card = panelCard()) {
        now.panel = true;
        now.panelLeft = card->x;
        now.panelTop = card->y;
        now.panelWidth = card->width;
        now.panelHeight = card->height;
    }
    if (now == shown_) return;
    if (now.kind != shown_.kind || now.seconds != shown_.seconds || now.closable != shown_.closable)
        bs_page_overlay(now.kind, now.seconds, now.closable ? 1 : 0);
    if (now.panel != shown_.panel || now.panelLeft != shown_.panelLeft || now.panelTop != shown_.panelTop)
        bs_page_panel(now.panel ? 1 : 0, now.panelLeft, now.panelTop, now.panelWidth, now.panelHeight);
    shown_ = now;
}

}  // namespace bs

extern "C" {

/// The page's close button of the host overlay in front.
EMSCRIPTEN_KEEPALIVE void brickshot_host_close() {
    if (bs::WebHost* host = bs::WebHost::instance()) host->RequestClose();
}

/// The page's close mark of the game panel card.
EMSCRIPTEN_KEEPALIVE void brickshot_host_close_panel() {
    if (bs::WebHost* host = bs::WebHost::instance()) host->RequestPanelClose();
}

}  // extern "C"
