#include "platform/web/page_host_presenter.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/data/json.h"
#include "platform/host/simulated_host.h"
#include "platform/i18n/strings.h"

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

EM_JS(void, bs_page_panel, (const char* card), {
    try {
        window.brickshotHost.panel(JSON.parse(UTF8ToString(card)));
    } catch (e) {
        console.warn("brickshot: the page's game panel failed (" + e + ")");
    }
});

EM_JS(void, bs_page_toast_place, (float bottom), {
    try {
        window.brickshotHost.placeToasts(bottom);
    } catch (e) {
        console.warn("brickshot: the page's toast placing failed (" + e + ")");
    }
});

Json RectJson(const Rect& r) { return Json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

// The card as the page draws it: the same places, icons and caption as the drawn one.
std::string PanelJson(const std::optional<HostPanelView>& panel) {
    if (!panel) return "null";
    Json tiles = Json::array();
    for (const HostPanelTile& t : panel->tiles) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", static_cast<int>(t.color.r * 255 + 0.5f),
                      static_cast<int>(t.color.g * 255 + 0.5f), static_cast<int>(t.color.b * 255 + 0.5f));
        tiles.push_back(Json{{"name", t.name}, {"glyph", t.glyph}, {"color", colour}, {"rect", RectJson(t.rect)}});
    }
    return ToCompactText(Json{{"card", RectJson(panel->card)},
                              {"icons", RectJson(panel->icons)},
                              {"caption", RectJson(panel->caption)},
                              {"closeMark", RectJson(panel->closeMark)},
                              {"count", static_cast<int>(panel->count)},
                              {"tiles", tiles},
                              {"text", panel->captionText}});
}

EM_JS(void, bs_page_texts, (const char* json, const char* language), {
    try {
        window.brickshotHost.setTexts(UTF8ToString(json), UTF8ToString(language));
    } catch (e) {
        console.warn("brickshot: the page's texts failed (" + e + ")");
    }
});

// The page's title, in the language shown.
const StringKey kTitle{"game.title"};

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
                if (key.starts_with("host.") || key.starts_with("page.") || key == kTitle.key()) texts[key] = text;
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
    std::vector<size_t> games;
    games.swap(openGameRequests_);
    for (size_t index : games) host.OpenPanelGame(index);
}

void PageHostPresenter::Present(const SimulatedHost& host) {
    SendTexts();
    Shown now;
    if (std::optional<HostOverlayView> view = host.overlay()) {
        now.kind = static_cast<int>(view->kind);
        now.seconds = static_cast<int>(std::ceil(view->secondsLeft));
        now.closable = view->closable;
    }
    const std::optional<HostPanelView> panel = host.panel();
    if (panel) {
        now.panel = true;
        now.panelLeft = panel->card.x;
        now.panelTop = panel->card.y;
    }
    now.toastBottom = host.toastBottom();
    now.textsRevision = textsRevision_;
    if (now == shown_) return;
    if (now.kind != shown_.kind || now.seconds != shown_.seconds || now.closable != shown_.closable)
        bs_page_overlay(now.kind, now.seconds, now.closable ? 1 : 0);
    if (now.panel != shown_.panel || now.panelLeft != shown_.panelLeft || now.panelTop != shown_.panelTop ||
        (now.panel && now.textsRevision != shown_.textsRevision))
        bs_page_panel(PanelJson(panel).c_str());
    if (now.toastBottom != shown_.toastBottom) bs_page_toast_place(now.toastBottom);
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

/// The page's icon of the card's game `index`.
EMSCRIPTEN_KEEPALIVE void brickshot_host_open_game(int index) {
    if (bs::PageHostPresenter* page = bs::RunningPresenter(); page && index >= 0)
        page->RequestOpenGame(static_cast<size_t>(index));
}

}  // extern "C"
