#include "platform/desktop_host/drawn_host_presenter.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/drawing.h"
#include "platform/i18n/strings.h"

namespace bs {

namespace {
// Registered, so the start-up checks every table holds them.
const StringKey kKeys[] = {StringKey{"host.ad"}, StringKey{"host.addToDesktop"}, StringKey{"host.close"}, StringKey{"host.moreGames"}, StringKey{"host.myGames"}, StringKey{"host.panelGame"}, StringKey{"host.panelGame2"}, StringKey{"host.recent"}, StringKey{"host.rewardEarned"}, StringKey{"host.rewardIn"}, StringKey{"host.sidebar"}, StringKey{"host.tryNow"}, StringKey{"host.videoTitle"}};

// The host's own words come from the game's tables too, so its overlays follow the language.
std::string T(std::string_view key) { return Strings::Text(key); }

std::string RewardIn(const std::string& seconds) {
    if (Strings* strings = Strings::instance()) return strings->Format("host.rewardIn", {{"seconds", seconds}});
    return seconds;
}
}  // namespace
namespace {

const Color kWhite{1, 1, 1, 1};
const TextStyle kToastStyle{26, TextAnchor::MiddleCenter, false};

std::string Seconds(float s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, s)))); }

}  // namespace

DrawnHostPresenter::~DrawnHostPresenter() {
    // The engine takes modules down one by one: a renderer it still lists is alive.
    Engine* e = Engine::current();
    if (renderer_ && e && e->module<Renderer>() == renderer_) renderer_->RemoveScreenDrawer(this);
}

void DrawnHostPresenter::Present(const SimulatedHost& host) {
    host_ = &host;
    if (renderer_) return;
    renderer_ = Renderer::instance();
    if (renderer_) renderer_->AddScreenDrawer(this);
}

void DrawnHostPresenter::DrawScreen(RenderSurface& s) {
    if (!host_) return;
    if (std::optional<HostPanelView> panel = host_->panel()) DrawPanel(s, *panel);
    if (std::optional<HostOverlayView> o = host_->overlay()) {
        switch (o->kind) {
            case HostOverlayView::Kind::rewardedVideo: DrawVideo(s, *o); break;
            case HostOverlayView::Kind::interstitial: DrawInterstitial(s, *o); break;
            case HostOverlayView::Kind::sidebar: DrawSidebar(s); break;
        }
    }
    DrawToasts(s);
}

void DrawnHostPresenter::DrawVideo(RenderSurface& s, const HostOverlayView& o) {
    float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    s.FillRect(Rect{0, 0, w, h}, Color{0.04f, 0.04f, 0.07f, 1});
    // The "video": bands sliding across a screen-wide frame, so motion shows that it plays.
    Rect frame{0, h * 0.25f, w, h * 0.45f};
    s.FillRect(frame, Color{0.12f, 0.18f, 0.32f, 1});
    float shift = std::fmod(o.elapsed * 120.0f, 90.0f);
    for (float x = -90 + shift; x < w; x += 90)
        s.FillRect(Rect{std::max(0.0f, x), frame.y, std::min(45.0f, w - std::max(0.0f, x)), frame.height},
                   Color{0.2f, 0.3f, 0.55f, 1});
    TextStyle big{44, TextAnchor::MiddleCenter, true};
    s.DrawText(T("host.videoTitle"), big, Rect{0, frame.y + frame.height / 2 - 40, w, 80}, kWhite);
    // Progress along the bottom of the frame.
    float progress = o.length > 0 ? std::min(1.0f, o.elapsed / o.length) : 1.0f;
    s.FillRect(Rect{0, frame.y + frame.height - 8, w, 8}, Color{0.1f, 0.1f, 0.15f, 1});
    s.FillRect(Rect{0, frame.y + frame.height - 8, w * progress, 8}, Color{1.0f, 0.75f, 0.2f, 1});

    TextStyle label{26, TextAnchor::MiddleLeft, false};
    s.DrawText(T("host.ad"), label, Rect{24, 24, 100, 52}, Color{0.8f, 0.8f, 0.85f, 1});
    float left = o.length - o.elapsed;
    std::string status = left > 0 ? RewardIn(Seconds(left)) : T("host.rewardEarned");
    TextStyle statusStyle{30, TextAnchor::MiddleCenter, true};
    s.DrawText(status, statusStyle, Rect{0, h * 0.78f, w, 60},
               left > 0 ? kWhite : Color{1.0f, 0.8f, 0.25f, 1});

    Rect close = host_->CloseButtonRect(o.kind);
    s.FillRect(close, Color{0.25f, 0.25f, 0.3f, 0.95f});
    s.DrawText(T("host.close"), TextStyle{26, TextAnchor::MiddleCenter, false}, close, kWhite);
}

void DrawnHostPresenter::DrawInterstitial(RenderSurface& s, const HostOverlayView& o) {
    float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    s.FillRect(Rect{0, 0, w, h}, Color{0, 0, 0, 0.7f});
    Rect card{w / 2 - 210, h / 2 - 310, 420, 620};
    s.FillRect(card, Color{0.96f, 0.95f, 0.92f, 1});
    Rect art{card.x + 20, card.y + 80, card.width - 40, 360};
    s.FillRect(art, Color{0.95f, 0.55f, 0.2f, 1});
    for (int i = 0; i < 4; ++i)
        s.FillRect(Rect{art.x + 30 + i * 90.0f, art.y + 220 - i * 40.0f, 70, 70}, Color{0.3f, 0.6f, 0.95f, 1});
    Color ink{0.15f, 0.15f, 0.2f, 1};
    s.DrawText(T("host.ad"), TextStyle{24, TextAnchor::MiddleLeft, false}, Rect{card.x + 20, card.y + 14, 100, 52}, ink);
    s.DrawText(T("host.panelGame"), TextStyle{40, TextAnchor::MiddleCenter, true},
               Rect{card.x, art.y + art.height + 20, card.width, 60}, ink);
    s.DrawText(T("host.tryNow"), TextStyle{30, TextAnchor::MiddleCenter, false},
               Rect{card.x, art.y + art.height + 90, card.width, 50}, Color{0.9f, 0.4f, 0.1f, 1});
    Rect close = host_->CloseButtonRect(o.kind);
    bool closable = o.elapsed >= o.length;
    s.FillRect(close, closable ? Color{0.3f, 0.3f, 0.35f, 1} : Color{0.75f, 0.75f, 0.78f, 1});
    s.DrawText(closable ? "×" : Seconds(o.length - o.elapsed), TextStyle{32, TextAnchor::MiddleCenter, true}, close,
               kWhite);
}

void DrawnHostPresenter::DrawSidebar(RenderSurface& s) {
    float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    s.FillRect(Rect{0, 0, w, h}, Color{0, 0, 0, 0.5f});
    Rect sheet{w * 0.25f, 0, w * 0.75f, h};
    s.FillRect(sheet, Color{0.97f, 0.97f, 0.98f, 1});
    Color ink{0.15f, 0.15f, 0.2f, 1};
    s.DrawText(T("host.sidebar"), TextStyle{36, TextAnchor::MiddleLeft, true}, Rect{sheet.x + 24, 24, 240, 52}, ink);
    const std::string items[] = {T("host.recent"), T("host.myGames"), T("host.addToDesktop")};
    for (int i = 0; i < 3; ++i) {
        Rect row{sheet.x + 24, 120 + i * 90.0f, sheet.width - 48, 70};
        s.FillRect(row, Color{0.9f, 0.91f, 0.94f, 1});
        s.DrawText(items[i], TextStyle{28, TextAnchor::MiddleLeft, false}, Rect{row.x + 20, row.y, row.width, row.height},
                   ink);
    }
    Rect close = host_->CloseButtonRect(HostOverlayView::Kind::sidebar);
    s.FillRect(close, Color{0.3f, 0.3f, 0.35f, 1});
    s.DrawText(T("host.close"), TextStyle{26, TextAnchor::MiddleCenter, false}, close, kWhite);
}

void DrawnHostPresenter::DrawPanel(RenderSurface& s, const HostPanelView& p) {
    Rect c = p.card;
    s.FillRect(c, Color{1, 1, 1, 0.92f});
    Color ink{0.2f, 0.2f, 0.25f, 1};
    s.DrawText(T("host.moreGames"), TextStyle{20, TextAnchor::MiddleLeft, true}, Rect{c.x + 10, c.y + 4, c.width - 50, 28}, ink);
    s.DrawText("×", TextStyle{24, TextAnchor::MiddleCenter, true}, Rect{c.x + c.width - 36, c.y + 2, 32, 30}, ink);
    int perSide = p.count == GamePanelCount::nine ? 3 : p.count == GamePanelCount::four ? 2 : 1;
    float area = std::min(c.width - 20, c.height - 44);
    float tile = (area - (perSide - 1) * 6.0f) / static_cast<float>(perSide);
    static const Color kTiles[] = {{0.95f, 0.45f, 0.3f, 1}, {0.3f, 0.7f, 0.45f, 1}, {0.35f, 0.5f, 0.95f, 1},
                                   {0.95f, 0.75f, 0.25f, 1}, {0.65f, 0.4f, 0.85f, 1}};
    for (int r = 0; r < perSide; ++r)
        for (int q = 0; q < perSide; ++q)
            s.FillRect(Rect{c.x + 10 + q * (tile + 6), c.y + 36 + r * (tile + 6), tile, tile}, kTiles[(r * 3 + q) % 5]);
    if (perSide == 1)
        s.DrawText(T("host.panelGame2"), TextStyle{20, TextAnchor::MiddleLeft, false},
                   Rect{c.x + 20 + tile, c.y + 36, c.width - tile - 30, tile}, ink);
}

const std::vector<std::string>& DrawnHostPresenter::LinesOf(RenderSurface& s, const std::string& text, float width) {
    auto it = lines_.find(text);
    if (it != lines_.end()) return it->second;
    std::vector<std::string> lines;
    std::string line;
    auto add = [&](const std::string& piece) {
        std::string next = line + piece;
        if (!line.empty() && s.MeasureText(next, kToastStyle).x > width) {
            lines.push_back(line);
            line = piece;
        } else {
            line = std::move(next);
        }
    };
    auto charLength = [&](size_t i) -> size_t {
        const auto c = static_cast<unsigned char>(text[i]);
        return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    };
    for (size_t i = 0; i < text.size();) {
        // A Latin word with the spaces after it breaks as one piece; a Chinese character is a
        // piece of its own; a word wider than the line (a file's path) breaks anywhere.
        size_t end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 && text[end] != ' ') ++end;
        if (end == i) end = i + charLength(i);
        while (end < text.size() && text[end] == ' ') ++end;
        const std::string word = text.substr(i, end - i);
        if (s.MeasureText(word, kToastStyle).x <= width) add(word);
        else
            for (size_t k = 0; k < word.size(); k += charLength(i + k)) add(word.substr(k, charLength(i + k)));
        i = end;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines_.emplace(text, std::move(lines)).first->second;
}

void DrawnHostPresenter::DrawToasts(RenderSurface& s) {
    const std::vector<HostToastView> toasts = host_->toasts();
    std::erase_if(lines_, [&](const auto& entry) {
        return std::none_of(toasts.begin(), toasts.end(), [&](const HostToastView& t) { return t.text == entry.first; });
    });
    const float w = static_cast<float>(s.width()), h = static_cast<float>(s.height());
    const float widest = w - 40, padding = 48, lineHeight = kToastStyle.size * 1.3f;
    float bottom = h - 84;
    // Newest at the bottom, older ones stacked above it. A text too long for the screen (a file
    // path) is broken into lines, so the box stays on screen.
    for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
        const std::vector<std::string>& lines = LinesOf(s, it->text, widest - padding);
        float textWidth = 0;
        for (const std::string& line : lines) textWidth = std::max(textWidth, s.MeasureText(line, kToastStyle).x);
        const float tw = std::min(widest, textWidth + padding);
        const float th = 56 + lineHeight * static_cast<float>(lines.size() - 1);
        const float y = bottom - th;
        s.FillRect(Rect{(w - tw) / 2, y, tw, th}, Color{0.1f, 0.1f, 0.12f, 0.85f * it->opacity});
        for (size_t i = 0; i < lines.size(); ++i)
            s.DrawText(lines[i], kToastStyle, Rect{(w - tw) / 2, y + lineHeight * static_cast<float>(i), tw, 56},
                       Color{1, 1, 1, it->opacity});
        bottom = y - 10;
    }
}

}  // namespace bs
