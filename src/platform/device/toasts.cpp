#include "platform/device/toasts.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/drawing/drawing.h"

namespace bs {

Toasts::~Toasts() {
    // The engine takes modules down one by one: a renderer it still lists is alive.
    Engine* e = Engine::current();
    if (renderer_ && e && e->module<Renderer>() == renderer_) renderer_->RemoveScreenDrawer(this);
}

Toasts* Toasts::instance() {
    Engine* e = Engine::current();
    return e ? e->module<Toasts>() : nullptr;
}

void Toasts::Show(const std::string& text, float seconds) {
    Log::Info("toast: " + text);
    Toasts* t = instance();
    if (!t) return;
    t->shown.push_back(text);
    t->current_ = text;
    t->until_ = Engine::instance().unscaledTime() + seconds;
}

void Toasts::Connect() {
    if (renderer_) return;
    renderer_ = Renderer::instance();
    if (renderer_) renderer_->AddScreenDrawer(this);
}

void Toasts::BeginFrame() {
    Connect();
    if (!current_.empty() && Engine::instance().unscaledTime() >= until_) current_.clear();
}

namespace {
TextStyle ToastStyle(const RenderSurface& surface) {
    TextStyle style;
    style.size = std::max(14.0f, static_cast<float>(surface.height()) / 40);
    return style;
}
}  // namespace

// Long texts (a file path) wrap at any character so the box stays on screen; done once per toast.
void Toasts::Wrap(RenderSurface& surface, float width) {
    wrapped_ = current_;
    lines_.clear();
    const TextStyle style = ToastStyle(surface);
    std::string line;
    for (size_t i = 0; i < current_.size();) {
        size_t len = 1;
        const auto c = static_cast<unsigned char>(current_[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        std::string next = line + current_.substr(i, len);
        if (!line.empty() && surface.MeasureText(next, style).x > width) {
            lines_.push_back(line);
            line = current_.substr(i, len);
        } else {
            line = std::move(next);
        }
        i += len;
    }
    if (!line.empty()) lines_.push_back(line);
}

void Toasts::DrawScreen(RenderSurface& surface) {
    if (current_.empty()) return;
    const float w = static_cast<float>(surface.width()), h = static_cast<float>(surface.height());
    const TextStyle style = ToastStyle(surface);
    if (wrapped_ != current_) Wrap(surface, w * 0.9f - 2 * style.size);
    const float lineHeight = style.size * 1.3f;
    const float boxH = lineHeight * static_cast<float>(lines_.size()) + style.size;
    float boxW = 0;
    for (const auto& l : lines_) boxW = std::max(boxW, surface.MeasureText(l, style).x);
    boxW += 2 * style.size;
    const Rect box{(w - boxW) / 2, h * 0.82f - boxH / 2, boxW, boxH};
    surface.FillRect(box, {0.05f, 0.05f, 0.08f, 0.85f});
    for (size_t i = 0; i < lines_.size(); ++i) {
        Rect r{box.x + style.size, box.y + style.size / 2 + lineHeight * static_cast<float>(i), boxW - 2 * style.size,
               lineHeight};
        surface.DrawText(lines_[i], style, r, {1, 1, 1, 1});
    }
}

}  // namespace bs
