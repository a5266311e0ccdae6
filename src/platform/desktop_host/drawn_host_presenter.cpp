#include "platform/desktop_host/drawn_host_presenter.h"

#include <algorithm>
#include <cmath>

#include "platform/base/utf8.h"
#include "platform/drawing/drawing.h"
#include "platform/i18n/strings.h"

namespace bs {

namespace {
// Registered, so the start-up checks every table holds them.
const StringKey kKeys[] = {StringKey{"host.ad"}, StringKey{"host.addToDesktop"}, StringKey{"host.close"}, StringKey{"host.moreGames"}, StringKey{"host.myGames"}, StringKey{"host.panelGame"}, StringKey{"host.recent"}, StringKey{"host.rewardEarned"}, StringKey{"host.rewardIn"}, StringKey{"host.sidebar"}, StringKey{"host.tryNow"}, StringKey{"host.videoTitle"}};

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
    s.FillRect(Rect{p.card.x + 2, p.card.y + 3, p.card.width, p.card.height}, Color{0, 0, 0, 0.3f});  // shadow
    s.FillRect(p.card, Color{1, 1, 1, 0.95f});
    for (const HostPanelTile& tile : p.tiles) {
        s.FillRect(tile.rect, tile.color);
        s.DrawText(tile.glyph, TextStyle{tile.rect.width * 0.55f, TextAnchor::MiddleCenter, true}, tile.rect, kWhite);
    }
    // A caption wider than the card ("More games") goes on two lines, or smaller, inside it.
    const FittedText caption = FitText(p.captionText, Vector2{p.caption.width - 4, p.caption.height - 2}, 12, 6,
                                       [&](const std::string& line, float size) {
                                           return s.MeasureText(line, TextStyle{size, TextAnchor::MiddleCenter, true});
                                       });
    float y = p.caption.y + (p.caption.height - caption.lineHeight * static_cast<float>(caption.lines.size())) / 2;
    for (const std::string& line : caption.lines) {
        s.DrawText(line, TextStyle{caption.size, TextAnchor::MiddleCenter, true},
                   Rect{p.caption.x, y, p.caption.width, caption.lineHeight}, Color{0.2f, 0.2f, 0.25f, 1});
        y += caption.lineHeight;
    }
    s.FillRect(p.closeMark, Color{0.25f, 0.25f, 0.3f, 0.85f});
    s.DrawText("×", TextStyle{14, TextAnchor::MiddleCenter, true}, p.closeMark, kWhite);
}

namespace {
// The stretches of `text` between the places a line may break: after a space or a path
// separator, or between Chinese characters, never before a closing mark such as "，".
std::vector<std::string> BreakUnits(const std::string& text) {
    // Code points: a break may come before one when the one before it allows it.
    std::vector<std::string> points;
    for (size_t i = 0; i < text.size();) {
        const size_t len = Utf8SequenceLength(text[i]);
        points.push_back(text.substr(i, len));
        i += len;
    }
    auto wide = [](const std::string& p) { return p.size() >= 3; };  // CJK characters and marks
    auto closing = [](const std::string& p) {
        static const char* const kClosing[] = {"，", "。", "！", "？", "、", "：", "；", "）", "」", "』", "》"};
        for (const char* mark : kClosing)
            if (p == mark) return true;
        return false;
    };
    auto breakBefore = [&](size_t i) {
        if (i == 0 || i >= points.size()) return false;
        const std::string &before = points[i - 1], &at = points[i];
        if (closing(at)) return false;
        return before == " " || before == "/" || wide(before) || wide(at);
    };
    std::vector<std::string> units;
    size_t i = 0;
    while (i < points.size()) {
        std::string unit = points[i++];
        while (i < points.size() && !breakBefore(i)) unit += points[i++];
        units.push_back(std::move(unit));
    }
    return units;
}

void TrimTrailingSpaces(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}
}  // namespace

std::vector<std::string> DrawnHostPresenter::BreakLines(const std::string& text, float width,
                                                        const std::function<float(const std::string&)>& measure) {
    // The units laid out greedily.
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& unit : BreakUnits(text)) {
        if (line.empty() || measure(line + unit) <= width) {
            line += unit;
        } else {
            lines.push_back(line);
            line = unit;
        }
        // A unit wider than a whole line (a long file name) is broken where it must.
        while (measure(line) > width) {
            std::string head;
            size_t at = 0;
            while (at < line.size()) {
                const size_t len = Utf8SequenceLength(line[at]);
                if (!head.empty() && measure(head + line.substr(at, len)) > width) break;
                head += line.substr(at, len);
                at += len;
            }
            if (at >= line.size()) break;
            lines.push_back(head);
            line = line.substr(at);
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    for (std::string& l : lines) TrimTrailingSpaces(l);
    return lines;
}

DrawnHostPresenter::FittedText DrawnHostPresenter::FitText(
    const std::string& text, Vector2 box, float largest, float smallest,
    const std::function<Vector2(const std::string&, float)>& measure) {
    // The largest size at which these lines fit, checked at that size (glyphs do not scale
    // exactly with it).
    auto fit = [&](std::vector<std::string> lines) {
        const auto count = static_cast<float>(lines.size());
        auto extent = [&](float size) {
            Vector2 e;
            for (const std::string& line : lines) {
                const Vector2 m = measure(line, size);
                e = {std::max(e.x, m.x), std::max(e.y, m.y)};
            }
            return e;
        };
        const Vector2 atLargest = extent(largest);
        float size = largest;
        if (atLargest.x > box.x) size = largest * box.x / atLargest.x;
        if (atLargest.y * count > box.y) size = std::min(size, largest * box.y / (atLargest.y * count));
        size = std::max(size, smallest);
        Vector2 e = extent(size);
        while (size > smallest && (e.x > box.x || e.y * count > box.y)) {
            size = std::max(smallest, size - 0.25f);
            e = extent(size);
        }
        return FittedText{std::move(lines), size, e.y};
    };
    FittedText best = fit({text});
    // Two lines, broken where a line may break.
    const std::vector<std::string> units = BreakUnits(text);
    for (size_t at = 1; at < units.size(); ++at) {
        std::string first, second;
        for (size_t i = 0; i < units.size(); ++i) (i < at ? first : second) += units[i];
        TrimTrailingSpaces(first);
        TrimTrailingSpaces(second);
        FittedText two = fit({first, second});
        if (two.size > best.size) best = std::move(two);
    }
    return best;
}

const std::vector<std::string>& DrawnHostPresenter::LinesOf(RenderSurface& s, const std::string& text, float width) {
    auto it = lines_.find(text);
    if (it != lines_.end()) return it->second;
    std::vector<std::string> lines =
        BreakLines(text, width, [&](const std::string& t) { return s.MeasureText(t, kToastStyle).x; });
    return lines_.emplace(text, std::move(lines)).first->second;
}

void DrawnHostPresenter::DrawToasts(RenderSurface& s) {
    const std::vector<HostToastView> toasts = host_->toasts();
    std::erase_if(lines_, [&](const auto& entry) {
        return std::none_of(toasts.begin(), toasts.end(), [&](const HostToastView& t) { return t.text == entry.first; });
    });
    const float w = static_cast<float>(s.width());
    const float widest = w - 40, padding = 48, lineHeight = kToastStyle.size * 1.3f;
    float bottom = host_->toastBottom();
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
