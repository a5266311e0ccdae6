#include "platform/web/page_host_presenter.h"

#include "platform/data/json.h"
#include "platform/i18n/strings.h"

#include <emscripten.h>

#include <cmath>

#include "platform/host/simulated_host.h"

namespace bs {

namespace {

// Every call into the page is guarded: a page script that throws costs a console line, never
// the game.
EM_JS(void, bs_page_toast, (const char* text, float seconds), {
    try {
        window.brickshotHost.toast(UTF8ToString(text), seconds);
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

EM_JS(void, bs_page_texts, (const char* json, const char* language), {
    try {
        window.brickshotHost.setTexts(UTF8ToString(json), UTF8ToString(language));
    } catch (e) {
        console.warn("brickshot: the page's texts failed (" + e + ")");
    }
});

// The page's presenter, when the running host has one.
PageHostPresenter* RunningPresenter() {
    SimulatedHost* host = SimulatedHost::instance();
    return host ? dynamic_cast<PageHostPresenter*>(&host->presenter()) : nullptr;
}

}  // namespace

void PageHostPresenter::SendTexts() {
    Strings* strings = Strings::instance();
    if (!strings || (textsSent_ && strings->revision() == textsRevision_)) return;
    textsSent_ = true;
    textsRevision_ = strings->revision();
    // The words the page draws itself: the host's overlays and its own status line.
    Json texts = Json::object();
    for (const StringTable& t : strings->tables())
        if (t.language() == strings->language())
            for (const auto& [key, text] : t.entries())
                if (key.starts_with("host.") || key.starts_with("page.")) texts[key] = text;
    bs_page_texts(ToCompactText(texts).c_str(), strings->language().c_str());
}

void PageHostPresenter::ToastShown(const std::string& text, float seconds) { bs_page_toast(text.c_str(), seconds); }

void PageHostPresenter::BeginStep(SimulatedHost& host) {
    if (closeRequested_) {
        closeRequested_ = false;
        host.CloseOverlayByPlayer();
    }
    if (panelCloseRequested_) {
        panelCloseRequested_ = false;
        host.ClosePanel();
    }
}

void PageHostPresenter::Present(const SimulatedHost& host) {
    SendTexts();
    Shown now;
    if (std::optional<HostOverlayView> view = host.overlay()) {
        now.kind = static_cast<int>(view->kind);
        now.seconds = static_cast<int>(std::ceil(view->secondsLeft));
        now.closable = view->closable;
    }
    if (std::optional<HostPanelView> panel = host.panel()) {
        now.panel = true;
        now.panelLeft = panel->card.x;
        now.panelTop = panel->card.y;
        now.panelWidth = panel->card.width;
        now.panelHeight = panel->card.height;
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
    if (bs::PageHostPresenter* page = bs::RunningPresenter()) page->RequestClose();
}

/// The page's close mark of the game panel card.
EMSCRIPTEN_KEEPALIVE void brickshot_host_close_panel() {
    if (bs::PageHostPresenter* page = bs::RunningPresenter()) page->RequestPanelClose();
}

}  // extern "C"
